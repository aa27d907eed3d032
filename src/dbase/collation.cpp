/*
 * Provides a Romanian text order both to C++ callers and to SQL. CompareRomanian uses one collator
 * per thread and breaks the collator's ties by plain character comparison. registerCollations
 * installs the same comparison on a SQLite connection as a named collation.
 */
#include "dbase/collation.h"

#include <QLocale>
#include <algorithm>
#include <sqlite3.h>

namespace dbase {

namespace {

// One collator a thread: a QCollator must not be shared between threads.
const QCollator& collator()
{
    thread_local const QCollator romanian = RomanianCollator();
    return romanian;
}

// SQLite's callback. The texts arrive as UTF-8 with explicit lengths and no terminating zero, so
// they are converted with those sizes.
int compareUtf8(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    return CompareRomanian(QString::fromUtf8(static_cast<const char*>(a), sizeA),
                           QString::fromUtf8(static_cast<const char*>(b), sizeB));
}

} // namespace

QCollator RomanianCollator()
{
    QCollator romanian{QLocale(QLocale::Romanian, QLocale::Romania)};
    romanian.setCaseSensitivity(Qt::CaseSensitive);
    return romanian;
}

int CompareRomanian(const QString& a, const QString& b)
{
    const int order = collator().compare(a, b);
    // For example, two texts that differ only in a way the collator ignores still get a nonzero
    // result here.
    return order != 0 ? order : a.compare(b);
}

void SortRomanian(QStringList* texts)
{
    std::sort(texts->begin(), texts->end(),
              [](const QString& a, const QString& b) { return CompareRomanian(a, b) < 0; });
}

bool registerCollations(sqlite3* db)
{
    // SQLITE_UTF8 makes SQLite hand compareUtf8 UTF-8 bytes. The collation needs no user data and
    // no destructor.
    return sqlite3_create_collation_v2(db, RomanianCollation, SQLITE_UTF8, nullptr, compareUtf8, nullptr) ==
           SQLITE_OK;
}

} // namespace dbase
