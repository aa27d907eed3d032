/*
 * Reads a household's record of one year from a chapter table into a map keyed by upper-case
 * column names. It also reads fields as integers or trimmed text, cuts row labels before " COD"
 * and " CAP.", maps land category codes to names and formats the act of a parcel.
 */
#include "documents/chapter_text.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/schema.h"

#include <QDate>

namespace documents::detail {

bool ReadYearRecord(ChapterReading& r, const QString& table, QVariantMap* record, bool* found, QString* error)
{
    // Only the table name is formatted into the SQL; the household and year are bound as values.
    dbase::Query q = r.db.query(QStringLiteral("SELECT * FROM %1 WHERE IDID = ? AND ANUL = ?").arg(table));
    q.bindAll({r.idid, r.year});
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    // The map is cleared even when no row exists, so whole() then gives 0 and text() an empty
    // string.
    record->clear();
    *found = q.next();
    if (*found) {
        for (int c = 0; c < q.columnCount(); ++c) {
            // Columns are stored in upper case, so lookups such as "ACT" work whatever case the
            // driver reports.
            record->insert(q.columnName(c).toUpper(), q.value(c));
        }
    }
    return true;
}

qint64 whole(const QVariantMap& record, const QString& field)
{
    return record.value(field).toLongLong();
}

QString text(const QVariantMap& record, const QString& field)
{
    return record.value(field).toString().trimmed();
}

namespace {

QString cutBefore(QString label, const QString& marker)
{
    // The marker is searched in an upper-case copy but the original is cut: "Teren cod 10" finds "
    // COD" at 5 and gives "Teren".
    const qsizetype at = label.toUpper().indexOf(marker);
    return at < 0 ? label : label.left(at);
}

} // namespace

QString plainLabel(const QString& label)
{
    return cutBefore(cutBefore(label, QStringLiteral(" COD")), QStringLiteral(" CAP.")).trimmed();
}

QString sentenceLabel(const QString& label)
{
    return common::SentenceCase(plainLabel(label));
}

QString shortLabel(const QString& label)
{
    return cutBefore(label, QStringLiteral(" CAP.")).trimmed();
}

QString LandCategory(qint64 code)
{
    const QStringList names = store::landCategories();
    // Codes are 1-based; 0 or a code past the list gives an empty string.
    return code >= 1 && code <= names.size() ? names.at(int(code - 1)) : QString();
}

QString ActText(const QVariantMap& parcel)
{
    const QString act = text(parcel, QStringLiteral("ACT"));
    const QString number = text(parcel, QStringLiteral("NRACT"));
    const QDate issued = QDate::fromString(parcel.value(QStringLiteral("DATAELIB")).toString(), Qt::ISODate);
    // With ACT "Titlu", NRACT "12" and date 2001-03-05 the result is "Titlu nr.12/05.03.2001".
    // With neither number nor date, the trailing space is trimmed away.
    QString result = act + u' ';
    if (!number.isEmpty()) {
        result += QStringLiteral("nr.") + number;
    }
    if (issued.isValid() && issued > QDate(1950, 1, 1)) {
        result += u'/' + issued.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return result.trimmed();
}

} // namespace documents::detail
