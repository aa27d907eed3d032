#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <pugixml.hpp>
#include <vector>

namespace sheets {

// The cell formats of a workbook (xl/styles.xml), as far as cell values
// need them: which formats show dates, and a date format for a cell that
// receives a date.
class StyleSheet
{
public:
    // A workbook without styles has only the default format.
    bool load(const QByteArray& xml, QString* error);

    bool isDateStyle(int style) const;
    // The style for a date in a cell of style `style`: the same one when it
    // already shows dates, else a copy of it with the format dd.mm.yyyy.
    int dateStyle(int style);

    bool isChanged() const { return m_changed; }
    QByteArray serialize() const;

private:
    QString formatCode(int id) const;

    pugi::xml_document m_doc;
    std::vector<int> m_styleFormats; // number format id of each cell style
    std::map<int, QString> m_formats;
    std::map<int, int> m_dateStyles;
    bool m_changed = false;
};

// Whether a number format shows a date or time: the built-in ones by id,
// the others by their code ("dd.mm.yyyy", "[h]:mm"; not "0.00 \"m\"").
bool isDateFormat(int id, const QString& code);

} // namespace sheets
