#pragma once

#include <QDate>
#include <QString>

namespace reg {

// The personal numeric code (CNP): S YY MM DD JJ NNN C, where S gives sex and
// century, JJ the county and C the control digit.

// Whether the text is a correct code: 13 digits, first digit 1, 2, 5, 6, 7, 8
// or 9, a real birth date and the control digit of key 279146358279. An empty
// text counts as correct only with acceptEmpty. The county is not checked, so
// new counties (70) pass.
bool GetCorect(const QString& cnp, bool acceptEmpty = false);

// The birth date written in the code, or a null date when the code is too
// short or the date impossible. The first digit gives the century: 1 and 2
// the 1900s, 3 and 4 the 1800s, 5 and 6 the 2000s, as the code is issued
// (GetCorect refuses 3 and 4; while such a code is typed, the date shown is
// still the one it writes). Residents of foreign citizenship (7, 8, 9) have
// no century digit: theirs is the latest century that does not put the date
// after `today`.
QDate GetNascutLa(const QString& cnp, const QDate& today = QDate::currentDate());

// "masculin" for an odd first digit, "feminin" otherwise, empty for an
// empty text.
QString GetSex(const QString& cnp);

} // namespace reg
