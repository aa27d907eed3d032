/*
 * Feeds the typing aids of the identification dialogs: lists of the distinct values already
 * stored, per control, and the SIRUTA code already stored with a locality. Both read only
 * Identificare.
 */
#include "common/distinct_values.h"
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/identification.h"

namespace reg {

QHash<QString, QStringList> IdentificationSuggestions(dbase::Database& db, int type, QString* error)
{
    // control -> column of Identificare
    QList<std::pair<QString, QString>> lists;
    // Type 2 adds the domicile lists and type 4 adds the subunit floor. Any other type gets an
    // empty hash.
    if (type == 1 || type == 2) {
        lists = {{QStringLiteral("Strada1"), QStringLiteral("STRADA1")},
                 {QStringLiteral("Etaj1"), QStringLiteral("ETAJ1")}};
        if (type == 2) {
            lists += {{QStringLiteral("Loc2"), QStringLiteral("LOC2")},
                      {QStringLiteral("Strada2"), QStringLiteral("STRADA2")},
                      {QStringLiteral("Etaj2"), QStringLiteral("ETAJ2")}};
        }
    } else if (type == 3 || type == 4) {
        lists = {{QStringLiteral("Loc3"), QStringLiteral("LOC3")},
                 {QStringLiteral("Strada3"), QStringLiteral("STRADA3")},
                 {QStringLiteral("Etaj3"), QStringLiteral("ETAJ3")},
                 {QStringLiteral("EtajR"), QStringLiteral("ETAJR")}};
        if (type == 4) {
            lists += {QStringLiteral("Etaj4"), QStringLiteral("ETAJ4")};
        }
    }
    QHash<QString, QStringList> suggestions;
    for (const auto& [control, column] : lists) {
        // A failing list does not stop the others. `error` keeps the last failure, and the control
        // still gets whatever DistinctValues returned.
        QString failure;
        suggestions.insert(
            control, common::DistinctValues(db, QStringLiteral("IDENTIFICARE"), column, {}, {}, &failure));
        if (!failure.isEmpty() && error) {
            *error = failure;
        }
    }
    return suggestions;
}

QString LookupSiruta(dbase::Database& db, SirutaField field, const QString& locality, QString* error)
{
    const QString wanted = common::CleanText(locality);
    // A blank locality returns empty without a query and leaves `error` untouched.
    if (wanted.isEmpty()) {
        return {};
    }
    QString loc, siruta;
    switch (field) {
    case SirutaField::Domicile:
        loc = QStringLiteral("LOC2");
        siruta = QStringLiteral("SIRUTA2");
        break;
    case SirutaField::Unit:
        loc = QStringLiteral("LOC3");
        siruta = QStringLiteral("SIRUTA3");
        break;
    case SirutaField::Representative:
        loc = QStringLiteral("LOCR");
        siruta = QStringLiteral("SIRUTAR");
        break;
    }
    // The first pair of the locality in the order of the list the dialog
    // looks in.
    dbase::Query q = db.query(QStringLiteral("SELECT %2 FROM IDENTIFICARE WHERE %1 = ? GROUP BY %1, %2 "
                                             "ORDER BY %1, %2 LIMIT 1")
                                  .arg(loc, siruta));
    q.bind(0, wanted);
    // For a locality never used there is no row and the last error is empty, so the result is an
    // empty code with an empty error.
    if (!q.exec() || !q.next()) {
        if (error) {
            *error = q.lastError();
        }
        return {};
    }
    return q.value(0).toString();
}

} // namespace reg
