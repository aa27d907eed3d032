#pragma once

#include "dbase/dbf_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {

// The rollback journal of one folder for one transaction: the before-images
// of every table the transaction changes there. It is written and flushed
// before the first table is touched and removed once the transaction is
// committed, so a journal found later means a command was cut short.
//
// A transaction that writes two folders keeps one journal in each; the
// first is the primary, and the others name it: their transaction committed
// exactly when the primary is gone.
struct FolderJournal
{
    QString primaryPath;
    QStringList secondaryPaths;
    QList<TableJournal> tables;
};

QByteArray serializeJournal(const FolderJournal& journal);
// False when the bytes are not a whole journal (cut short while it was being
// written, before any table was touched).
bool parseJournal(const QByteArray& bytes, FolderJournal* journal);

QString newJournalPath(const QString& folder);
bool isJournalFile(const QString& fileName);

// Puts back every table of the folder that a cut-short transaction left half
// written. Journals of transactions still running in another process are
// left alone. notes receives one line per table put back.
bool recoverFolder(const QString& folder, QStringList* notes, QString* error);

} // namespace dbase
