/*
 * Reads where one register position stands by joining its identification row to its volume, and
 * formats that place for lines of change history.
 */
#include "register/household_lookup.h"

#include "dbase/database.h"
#include "dbase/query.h"

namespace reg {

QString PositionInfo::logSuffix() const
{
    // With locality "X", type 2, volume 5 and position 17 this gives ", loc.X TIP 2 vol.5 poz.17".
    return QStringLiteral(", loc.%1 TIP %2 vol.%3 poz.%4").arg(locality).arg(type).arg(volume).arg(position);
}

bool LoadPositionInfo(dbase::Database& db, qint64 idid, PositionInfo* info, QString* error)
{
    dbase::Query query =
        db.query(QStringLiteral("SELECT I.IDVOL, V.LOCALIT, V.TIPRA, V.VOLUM, I.POZ, V.SIRUTA "
                                "FROM IDENTIFICARE I JOIN VOLUME V ON V.IDVOL = I.IDVOL "
                                "WHERE I.IDID = ?"));
    query.bind(0, idid);
    if (!query.exec()) {
        if (error) {
            *error = query.lastError();
        }
        return false;
    }
    // No row means the position or its volume is gone. When the engine did report an error, its
    // text is used instead of the generic message.
    if (!query.next()) {
        if (error) {
            *error = query.lastError().isEmpty() ? QStringLiteral("Pozitia nu mai exista in registru.")
                                                 : query.lastError();
        }
        return false;
    }
    // The fields are filled only after a row was read, so a failed call leaves `info` as it was.
    info->idid = idid;
    info->idvol = query.value(0).toLongLong();
    info->locality = query.value(1).toString();
    info->type = query.value(2).toInt();
    info->volume = query.value(3).toInt();
    info->position = query.value(4).toInt();
    info->siruta = query.value(5).toString();
    return true;
}

} // namespace reg
