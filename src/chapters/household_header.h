#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace chapters {

// How the lines of change history of the chapters name a household: its
// volume's locality, type and number, its position and its holder (the
// head, the legal entity or the sub-unit, by register type).
struct HouseholdHeader
{
    QString locality;
    int type = 0;
    qint64 volume = 0;
    qint64 position = 0;
    QString holder;

    // locality " TIP " type " Vol." volume " Poz." position
    QString place() const;
    // "Modificare la loc." place " : " holder
    QString changePrefix() const;
};

// False with a message when the household no longer exists (another machine
// may have deleted it) or the engine fails.
bool LoadHouseholdHeader(dbase::Database& db, qint64 idid, HouseholdHeader* header, QString* error = nullptr);

} // namespace chapters
