#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace reg {

// Where a household (register position) stands: its volume's locality, type
// and number, and its position number.
struct PositionInfo
{
    qint64 idid = 0;
    qint64 idvol = 0;
    QString locality;
    int type = 0;
    int volume = 0;
    int position = 0;
    QString siruta;

    // ", loc." locality " TIP " type " vol." volume " poz." position: how a
    // line of change history names the household.
    QString logSuffix() const;
};

// False with a message when the household or its volume is missing (another
// machine may have deleted it) or the engine fails.
bool LoadPositionInfo(dbase::Database& db, qint64 idid, PositionInfo* info, QString* error = nullptr);

} // namespace reg
