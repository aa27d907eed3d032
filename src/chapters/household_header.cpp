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
    // Two lookups by key rather than a join: each finds its record by its
    // index, and every save of an entry asks for the header.
    dbase::Query position =
        db.query(QStringLiteral("SELECT IDVOL, POZ, NUME1, NUME3, NUME4 FROM IDENTIFICARE WHERE IDID = ?"));
    position.bind(0, idid);
    if (!position.exec() || !position.next()) {
        if (error) {
            *error = position.lastError().isEmpty() ? QStringLiteral("Pozitia nu mai exista in registru.")
                                                    : position.lastError();
        }
        return false;
    }
    dbase::Query volume =
        db.query(QStringLiteral("SELECT LOCALIT, TIPRA, VOLUM FROM VOLUME WHERE IDVOL = ?"));
    volume.bind(0, position.value(0));
    if (!volume.exec()) {
        if (error) {
            *error = volume.lastError();
        }
        return false;
    }
    // A position whose volume is gone keeps an empty place, as before.
    const bool hasVolume = volume.next();
    header->locality = hasVolume ? volume.value(0).toString() : QString();
    header->type = hasVolume ? volume.value(1).toInt() : 0;
    header->volume = hasVolume ? volume.value(2).toLongLong() : 0;
    header->position = position.value(1).toLongLong();
    // Households are named by their head, legal entities and sub-units by
    // their own name.
    header->holder = position.value(header->type == 3 ? 3 : header->type == 4 ? 4 : 2).toString();
    return true;
}

} // namespace chapters
