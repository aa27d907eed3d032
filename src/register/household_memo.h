#pragma once

#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace reg {

// The lines of the register window's members memo for a household and
// year: "2. POPESCU I. MARIA", in row order. Reading stops quietly at an
// error, keeping the lines read so far.
QStringList MemberNameLines(dbase::Database& db, qint64 idid, int year);

} // namespace reg
