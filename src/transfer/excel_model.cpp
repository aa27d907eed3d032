/*
 * Describes the sheets of the import's model workbook by position and column kind, and turns one
 * data row into checked, normalized texts. ReadModelRow reads the row's cells and skips a row
 * whose cells are all empty. It then checks each column with readCell, which relies on
 * parseNumber, parseDate and numberText. The first refused column yields a message built from
 * RowErrorPrefix and the sheet's header row. WriteEmptyModel copies the template stored among the
 * program's Qt resources.
 */
#include "transfer/excel_model.h"

#include "register/positions.h"
#include "sheets/workbook_reader.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace transfer {

namespace {

using K = ColumnKind;

// The key columns that name a household on every chapter sheet.
const QList<ColumnKind> kHouseholdKeys{K::TextRequired, K::RegisterType, K::NumberRequired,
                                       K::NumberRequired};

// The widest numeric column of the register holds 12 digits. A larger number
// is refused where it is read: converted to whole square metres or added up
// it would no longer be the number the clerk typed.
constexpr double kNumberLimit = 1e12;

QList<ColumnKind> repeated(ColumnKind kind, int count)
{
    return QList<ColumnKind>(count, kind);
}

// A number as a clerk types it, with "." or ",".
bool parseNumber(const sheets::CellValue& cell, double* value)
{
    // A numeric cell is taken as stored; NaN or an infinity is refused.
    if (cell.kind == sheets::CellValue::Number) {
        *value = cell.number;
        return std::isfinite(*value);
    }
    if (cell.kind != sheets::CellValue::Text) {
        return false;
    }
    QString text = cell.text.trimmed();
    // Only a comma becomes a point, so "12,5" reads as 12.5, while "1.234,5" becomes "1.234.5" and
    // is refused.
    text.replace(u',', u'.');
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value);
}

QString numberText(double value)
{
    // Whole values print without a point ("12", not "12.0"); the others keep up to 15 significant
    // digits, as in "12.5".
    if (std::floor(value) == value && std::fabs(value) < 1e15) {
        return QString::number(qint64(value));
    }
    return QString::number(value, 'g', 15);
}

QDate parseDate(const sheets::CellValue& cell)
{
    // A numeric cell is read as a count of days from the base day below, any fraction of a day
    // dropped; serials below 1 or at 2958466 and above give no date.
    if (cell.kind == sheets::CellValue::Number) {
        if (cell.number >= 1 && cell.number < 2958466) {
            return QDate(1899, 12, 30).addDays(qint64(std::floor(cell.number)));
        }
        return {};
    }
    const QString text = cell.text.trimmed();
    // A text tries the four formats in order and keeps the first that gives a valid date; any
    // other text gives no date.
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
                                  QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid()) {
            return date;
        }
    }
    return {};
}

// The value kept for a cell of the kind; false when the cell fails it.
bool readCell(const sheets::CellValue& cell, ColumnKind kind, QString* value)
{
    const QString text = cell.toText().trimmed();
    switch (kind) {
    case K::Text:
        *value = text;
        return true;
    case K::TextRequired:
        *value = text;
        return !text.isEmpty();
    case K::Year:
        *value = text;
        // Besides naming a register year, the text must be written exactly as that whole number: a
        // leading zero or a decimal part is refused.
        return reg::RegisterYears().contains(text.toInt()) && text == QString::number(text.toInt());
    case K::Date: {
        const QDate date = parseDate(cell);
        *value = date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        // An unreadable date is kept as empty, never refused.
        return true;
    }
    // A negative or unreadable number is kept as "0" and passes; only one at or above kNumberLimit
    // fails.
    case K::Number: {
        double number = 0;
        *value = parseNumber(cell, &number) && number >= 0 ? numberText(number) : QStringLiteral("0");
        // Too large (an infinity too) is refused, not kept as 0.
        return number < kNumberLimit;
    }
    case K::NumberRequired: {
        double number = 0;
        // Unlike Number, an empty, unreadable or negative cell is refused here.
        if (!parseNumber(cell, &number) || number < 0 || number >= kNumberLimit) {
            return false;
        }
        *value = numberText(number);
        return true;
    }
    case K::RegisterType: {
        double number = 0;
        // 2.5, 0 or 5 are refused; 3 is kept as "3".
        if (!parseNumber(cell, &number) || number != std::floor(number) || number < 1 || number > 4) {
            return false;
        }
        *value = numberText(number);
        return true;
    }
    }
    // Reached only for a value outside the enumeration.
    return false;
}

} // namespace

QStringList ModelSheetNames()
{
    // The 23 names in workbook order: VOLUME is sheet 1, CAP2A sheet 4 and CAP11 sheet 21, the
    // positions the layouts below use.
    return {QStringLiteral("VOLUME"), QStringLiteral("IDENTIFICARE"), QStringLiteral("CAP1"),
            QStringLiteral("CAP2A"),  QStringLiteral("CAP2B"),        QStringLiteral("CAP2C"),
            QStringLiteral("CAP3"),   QStringLiteral("CAP4A"),        QStringLiteral("CAP4B"),
            QStringLiteral("CAP4C"),  QStringLiteral("CAP5A"),        QStringLiteral("CAP5B"),
            QStringLiteral("CAP5C"),  QStringLiteral("CAP5D"),        QStringLiteral("CAP6"),
            QStringLiteral("CAP7"),   QStringLiteral("CAP8"),         QStringLiteral("CAP9"),
            QStringLiteral("CAP10A"), QStringLiteral("CAP10B"),       QStringLiteral("CAP11"),
            QStringLiteral("CAP12"),  QStringLiteral("CAP13")};
}

ModelSheet VolumeSheet()
{
    // Seven columns, names in row 1, data from row 2.
    return {1,
            1,
            2,
            {K::TextRequired, K::TextRequired, K::TextRequired, K::RegisterType, K::Text, K::NumberRequired,
             K::NumberRequired}};
}

ModelSheet IdentificationSheet()
{
    // 54 columns: the four keys, a number in column E, then 49 texts in F ... BB, one per
    // IdentificationModelFields name; names in row 2, data from row 3.
    return {2, 2, 3, kHouseholdKeys + QList<ColumnKind>{K::Number} + repeated(K::Text, 49)};
}

ModelSheet MembersSheet()
{
    // 15 columns, A ... O; the import reads them by index, such as 4 for the row number, 8 for the
    // CNP, 10 for the kinship code and 14 for the deceased mark.
    return {3, 1, 2,
            kHouseholdKeys + QList<ColumnKind>{K::NumberRequired, K::Text, K::Text, K::Text, K::Text,
                                               K::Number, K::NumberRequired, K::TextRequired, K::Date,
                                               K::Text, K::Text}};
}

ModelSheet LandSheet()
{
    // 59 columns: the keys, the year, then three numbers (total, here, elsewhere) for each of the
    // 18 land codes; data from row 3.
    return {4, 1, 3, kHouseholdKeys + QList<ColumnKind>{K::Year} + repeated(K::Number, 18 * 3)};
}

ModelSheet BuildingsSheet()
{
    // 24 columns: the keys, the year and 19 numbers.
    return {21, 1, 2, kHouseholdKeys + QList<ColumnKind>{K::Year} + repeated(K::Number, 19)};
}

QStringList IdentificationModelFields()
{
    // Splitting on single spaces gives the 49 names in the order of the columns from F on; the
    // identification statement binds them in that order.
    return QStringLiteral(
               "STRADA1 NR1 BLOC1 SCARA1 ETAJ1 APART1 CODEXPL1 NUI1 CNP1 JUD2 LOC2 SIRUTA2 STRADA2 NR2 "
               "BLOC2 SCARA2 ETAJ2 APART2 NUME3 JUD3 LOC3 SIRUTA3 STRADA3 NR3 BLOC3 SCARA3 ETAJ3 APART3 "
               "NUMER LOCR SIRUTAR STRADAR NRR BLOCR SCARAR ETAJR APARTR NUIR CUIR NUME4 JUD4 LOC4 "
               "STRADA4 NR4 BLOC4 SCARA4 ETAJ4 APART4 CODEXPL4")
        .split(u' ');
}

QString RowErrorPrefix(const sheets::WorkbookReader& book, int sheet, int row)
{
    // sheet is 1-based; a position past the workbook's last sheet gives an empty name.
    return QStringLiteral("Eroare la Foaia de lucru ") + book.sheetNames().value(sheet - 1) +
           QStringLiteral(" Linia ") + QString::number(row);
}

RowRead ReadModelRow(const sheets::WorkbookReader& book, const ModelSheet& layout, int row,
                     QStringList* values, QString* error)
{
    values->clear();
    QList<sheets::CellValue> cells;
    cells.reserve(layout.kinds.size());
    // Only the columns the layout has are read, so cells to their right never make a row
    // non-blank.
    bool blank = true;
    for (int column = 1; column <= layout.kinds.size(); ++column) {
        cells << book.cell(layout.sheet, row, column);
        if (!cells.last().toText().trimmed().isEmpty()) {
            blank = false;
        }
    }
    if (blank) {
        return RowRead::Blank;
    }
    // The values are checked first, the texts that must be given after: a
    // row holding only a wrong type names the type's column.
    *values = QStringList(layout.kinds.size());
    for (const bool texts : {false, true}) {
        for (int i = 0; i < layout.kinds.size(); ++i) {
            // The first pass checks every kind but TextRequired, the second only TextRequired.
            if ((layout.kinds.at(i) == ColumnKind::TextRequired) != texts) {
                continue;
            }
            QString value;
            if (!readCell(cells.at(i), layout.kinds.at(i), &value)) {
                if (error) {
                    // The column name comes from the header row at column i + 1, columns being
                    // 1-based.
                    const QString header =
                        book.cell(layout.sheet, layout.headerRow, i + 1).toText().trimmed();
                    *error = RowErrorPrefix(book, layout.sheet, row) + QStringLiteral(", Coloana ") + header +
                             QStringLiteral(" !");
                }
                // On refusal values ends empty, never partly filled.
                values->clear();
                return RowRead::Refused;
            }
            (*values)[i] = value;
        }
    }
    return RowRead::Read;
}

bool WriteEmptyModel(const QString& path, QString* error)
{
    QFile in(QStringLiteral(":/templates/") + QString::fromLatin1(kModelFileName));
    // QSaveFile replaces path only on commit, so a failed copy leaves a file already there as it
    // was.
    QSaveFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = QStringLiteral("Nu pot scrie %1").arg(path);
        }
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        if (error) {
            *error = QStringLiteral("Nu pot scrie %1").arg(path);
        }
        return false;
    }
    return true;
}

} // namespace transfer
