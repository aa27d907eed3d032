#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace reg {

// A person's full name as the register writes it (NUME1, NUMER, NUMEAF):
// surname, " " initial "." when there is an initial, " " given names.
QString ComposeFullName(const QString& surname, const QString& initial, const QString& givenNames);

// A birth date as page 3 shows it (DATANAF): "dd.MM.yyyy", or "-" for the
// empty date. Day numbers 9 and below count as empty too, since older data
// stores "no date" as day 0 of the calendar (30.12.1899).
QString BirthDateText(const QDate& date);

// The list "Grad de rudenie" in its order; COD 1 is the head of household,
// 2 the spouse.
const QStringList& KinshipList();
inline constexpr int HeadCode = 1;
inline constexpr int SpouseCode = 2;
inline constexpr int UnrelatedCode = 5;
// COD of a relationship text, 1 to 5; 0 for a text not in the list.
int KinshipCode(const QString& text);

} // namespace reg
