#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace transfer {

// A name as the old program kept it in one field ("POPESCU I. ION"),
// split into the register's surname, initial and given names.
struct SplitName
{
    QString surname;
    QString initial;
    QString givenNames;

    // Surname, " " initial "." when there is one, " " given names.
    QString full() const;
};

// The surname is the first word in upper case. In the rest, a "." within
// its first four characters ends the initial ("I. ION", "I.ION"); a "."
// further on with the first blank before the fourth character makes the
// first character the initial too ("I ION G."). The given names are the
// rest with capital initials.
SplitName SplitOldName(const QString& text);

// The register's land category (LandCategories, 1 ... 11) of an old
// category text; 1, arable land, for any text it does not name.
int OldCategoryCode(const QString& text);

// The old remarks tell of a deceased person ("decedat", "DECEDATA").
bool MentionsDeceased(const QString& remarks);

// A date the old program kept as text ("12.03.2005", "12/03/2005",
// "2005-03-12"); the empty date when it cannot be read.
QDate OldDate(const QString& text);

// The lines of an old remarks memo as the register's Cap.13 text: each line
// cleaned, then the records of at most 120 characters it is stored in.
QStringList OldRemarksPieces(const QString& memo);

} // namespace transfer
