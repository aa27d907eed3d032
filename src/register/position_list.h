#pragma once

#include "register/command.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace dbase {
class Database;
}

namespace reg {

// The positions of one volume as the register window lists them: every
// column of Identificare, the volume's LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE
// and POZSTART, and two computed columns:
// - NUMEAF, the holder's name: NUME1 for types 1 and 2, NUME3 for type 3,
//   NUME4 for type 4, empty for any other type;
// - ADRESAAF, the address: each non-blank part as its prefix, the value and
//   a blank ("str.MORII nr.12"), trimmed and cut to 90 characters.
// Parameters: locality, type, volume. Ordered by position.
QString PositionListSql();

// The SQL expressions of the two computed columns over Identificare `I` and
// Volume `V`.
QString HolderNameSql();
QString HolderAddressSql();

// The rows of the positions list: column names (upper case) and the values
// of each row.
struct PositionRows
{
    QStringList columns;
    QList<QVariantList> rows;
};

// The positions of one volume, ordered by position; none for a volume that
// does not exist (a type or volume of 0).
bool ReadPositionList(dbase::Database& db, const VolumeKey& volume, PositionRows* out,
                      QString* error = nullptr);
// One position as the list shows it; no row when it does not exist.
bool ReadPositionRow(dbase::Database& db, qint64 idid, PositionRows* out, QString* error = nullptr);

} // namespace reg
