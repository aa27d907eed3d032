#pragma once

#include "dbase/dbf_table.h"

#include <QFile>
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
// Journals and the files they are written in before they get their name.
bool isJournalFile(const QString& fileName);

// A journal as its writer holds it. It is locked before it has any content,
// written under a name nobody reads, and only then renamed into place and
// flushed with its name; the lock is kept until the file is gone. Whoever
// can take the lock of a journal knows that its writer has died, and a
// journal under its own name is always whole, but after a power loss that
// came before its flush, when no table was touched yet.
class JournalFile
{
public:
    explicit JournalFile(const QString& path);
    // A journal not yet in place is removed; one in place stays, for the
    // recovery of a transaction that could not be undone.
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    QString path() const { return m_path; }
    bool write(const FolderJournal& journal, QString* error);
    bool publish(QString* error);
    // Removes the journal while still holding it: the commit point.
    void remove();

private:
    QString m_path;
    QString m_tempPath;
    QFile m_file;
    bool m_published = false;
};

// Puts a table's file back as the journal saw it: length, header, the
// changed records and the bytes that followed the last record.
bool restoreTable(int fd, const TableJournal& journal, QString* error);

// Whether a journal of a command that was cut short names the table: the
// table is then half written and must be put back before anyone writes it.
// Meant for the holder of the table's write lock, who knows that no living
// writer can have such a journal.
bool journalNamesTable(const QString& folder, const QString& fileName);

// Puts back every table of the folder that a cut-short transaction left half
// written, and removes the work files of commands and packs that died. The
// journals and files of writers still at work are left alone, and so is a
// journal whose tables cannot be locked within lockWaitMs: it is reported in
// error and kept for later. notes receives one line per table put back.
bool recoverFolder(const QString& folder, QStringList* notes, QString* error, int lockWaitMs = 15000);

// The lock a pack or restructure holds on its new file while it writes it,
// so that recovery can tell a running one from a dead one.
constexpr qint64 WorkFileLockByte = 0;

} // namespace dbase
