#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace reg {

// The head of a household in a year (for legal entities, the legal
// representative) is its first member coded "1"; row 1 only when no member
// is coded "1". A head replaced through the members page leaves the former
// one in row 1 as "neinrudit", and from then on the new head is the one the
// checks protect and the identification row is named after.

// The head's row as an SQL expression over two parameters, IDID and ANUL.
QString HeadRowSql();
// The same for the household and year named by two columns of the
// statement ("C.IDID", "C.ANUL").
QString HeadRowSql(const QString& ididColumn, const QString& yearColumn);

struct HouseholdHead
{
    int row = 1;           // the head's row; 1 for a household without members
    bool exists = false;   // whether that row is there
    bool deceased = false; // DECEDAT "DA"

    bool alive() const { return exists && !deceased; }
};

// The head of the household in the year.
bool ReadHead(dbase::Database& db, qint64 idid, int year, HouseholdHead* head, QString* error = nullptr);

} // namespace reg
