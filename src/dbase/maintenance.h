#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {

// What opening one table file found.
struct TableReport
{
    QString file;
    bool opened = false;
    quint32 records = 0;
    quint32 deleted = 0;
    QStringList problems;
};

// Opens every table file of the folder (after rolling back any command a
// crash cut short) and reports each one.
QList<TableReport> checkFolder(const QString& folder, QStringList* notes);

// Packs every table of the folder; stops at the first failure.
bool packFolder(const QString& folder, QStringList* packed, QString* error);

} // namespace dbase
