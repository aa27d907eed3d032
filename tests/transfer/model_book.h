#pragma once

// Model workbooks for the import's tests: the program's empty model, filled
// cell by cell and saved as .xlsx.

#include "sheets/xlsx_workbook.h"
#include "store/settings.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QVariant>

namespace model {

class Book
{
public:
    explicit Book(const QString& path) : m_path(path)
    {
        QFile::remove(path);
        QFile::copy(QStringLiteral(":/templates/Model2010.xlsx"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_ok = m_book.open(path, nullptr);
    }

    // Values from column `first` on: numbers as numbers, anything else as
    // text, an invalid QVariant leaves the cell as it is.
    void put(int sheet, int row, const QVariantList& values, int first = 1)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            if (!value.isValid()) {
                continue;
            }
            if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double ||
                value.typeId() == QMetaType::LongLong) {
                m_book.setNumber(sheet, row, first + i, value.toDouble());
            } else if (value.toString().isEmpty()) {
                m_book.clearValue(sheet, row, first + i);
            } else {
                m_book.setText(sheet, row, first + i, value.toString());
            }
        }
    }

    bool save() { return m_ok && m_book.save(m_path, nullptr); }
    QString path() const { return m_path; }

private:
    QString m_path;
    sheets::XlsxWorkbook m_book;
    bool m_ok = false;
};

// One volume (ARINI, type 1, volume 1) with two households: position 1 of
// the Popescu family (a head with a valid code, a wife, a son) with land and a
// building, position 2 without members; a blank row on every sheet read.
inline void fillStandard(Book& book)
{
    book.put(1, 2, {"Comuna Arini", "4567", "Arini", 1, "12345", 1, 100});
    book.put(1, 4, {"Comuna Arini", "4567", "Deal", 2, "", 4, 20}); // gets no position: dropped
    book.put(2, 3, {"Arini", 1, 1, 1, 55, "Ulmilor", "12", "", "", "", "", "AB12", "", "1800101221144"});
    book.put(2, 5, {"arini", 1, 1, 2, "", "Teilor"});
    book.put(2, 5, {"Brasov", "Codlea"}, 15); // JUD2, LOC2
    book.put(3, 2,
             {"Arini", 1, 1, 1, 1, "popescu", "i", "ion vasile", "1800101221144", 2, 1, "tata", "05.05.1950",
              "primar", "nu"});
    book.put(3, 3, {"Arini", 1, 1, 1, 2, "Popescu", "", "maria", "", 2, 2, "sotie", "03.04.1982", "", ""});
    book.put(3, 5, {"Arini", 1, 1, 1, 3, "Popescu", "", "dan", "123", 1, 4, "nepot", "", "", "da"});
    QVariantList land{"Arini", 1, 1, 1, 2011};
    for (int code = 1; code <= 18; ++code) {
        land << 0 << 0 << 0;
    }
    land[5] = 1.5; // 01: 1.5 ha, all in the locality
    land[6] = 1.5;
    land[5 + 8 * 3] = 0.25; // 09: 0.25 ha, 0.2 in the locality
    land[6 + 8 * 3] = 0.2;
    land[7 + 8 * 3] = 0.05;
    book.put(4, 3, land);
    book.put(21, 2, {"Arini", 1, 1, 1, 2010, 85.5, 2, 1975});
}

} // namespace model
