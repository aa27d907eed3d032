#pragma once

#include <QString>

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

} // namespace reg
