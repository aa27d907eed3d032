#include "chapters/household_header.h"

#include "dbase/database.h"
#include "dbase/query.h"

namespace chapters {

QString HouseholdHeader::place() const
{
    return locality + QStringLiteral(" TIP ") + QString::number(type) + QStringLiteral(" Vol.") +
           QString::number(volume) + QStringLiteral(" Poz.") + QString::number(position);
}

QString HouseholdHeader::changePrefix() const
{
    return QStringLiteral("Modificare la loc.") + place() + QStringLiteral(" : ") + holder;
}

bool LoadHouseholdHeader(dbase::Database& db, qint64 idid, HouseholdHeader* header, QString* error)
{
    dbase::Query query = db.query(
        QStringLiteral("SELECT V.LOCALIT, V.TIPRA, V.VOLUM, I.POZ, I.NUME1, I.NUME3, I.NUME4 "
                       "FROM IDENTIFICARE I LEFT JOIN VOLUME V ON V.IDVOL = I.IDVOL WHERE I.IDID = ?"));
    query.bind(0, idid);
    if (!query.exec() || !query.next()) {
        if (error) {
            *error = query.lastError().isEmpty() ? QStringLiteral("Pozitia nu mai exista in registru.")
                                                 : query.lastError();
        }
        return false;
    }
    header->locality = query.value(0).toString();
    header->type = query.value(1).toInt();
    header->volume = query.value(2).toLongLong();
    header->position = query.value(3).toLongLong();
    // Households are named by their head, legal entities and sub-units by
    // their own name.
    header->holder = query.value(header->type == 3 ? 5 : header->type == 4 ? 6 : 4).toString();
    return true;
}

} // namespace chapters
