#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace dbase {

// Texts the clerk reads in a list (localities, names, streets) sort in
// Romanian order: Ă and Â after A, Î after I, Ş after S, Ţ after T (with the
// comma-below letters beside their cedilla twins). Only the order of the
// lists changes; what is stored stays as it is.

// The SQL collation of the engine: "ORDER BY LOCALIT COLLATE ROMANIAN".
inline constexpr char RomanianCollation[] = "ROMANIAN";

// The collator of that order (for sort keys of long lists).
QCollator RomanianCollator();
// Below, at or above zero as `a` sorts before, with or after `b`. Texts the
// collator holds equal compare by their characters, so that the order is
// total and only equal texts compare equal.
int CompareRomanian(const QString& a, const QString& b);
// Sorts the texts in Romanian order.
void SortRomanian(QStringList* texts);

// Registers the collation on an engine connection.
bool registerCollations(sqlite3* db);

} // namespace dbase
