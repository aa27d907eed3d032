#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace dbase {

// The lock that keeps the statements reading a folder from seeing half of a
// commit: a statement shares it while it reads, a commit holds it alone
// while it writes its tables and removes its journal. It lives in an empty
// hidden file beside the tables (".zavok-commit.lck").
//
// A commit that has to wait first closes the gate (a second byte of the
// file): statements starting after that wait for the commit, so readers
// coming one after another cannot keep a writer out.
//
// While it holds the lock alone, a commit writes the name of its journal in
// the file before its first table and takes it out after its journal is
// gone. A reader who then holds the lock and finds a name whose journal is
// still there knows that its writer died between its tables: they must be
// put back before anyone reads them.
class CommitLock
{
public:
    explicit CommitLock(const QString& folder);
    CommitLock(const CommitLock&) = delete;
    CommitLock& operator=(const CommitLock&) = delete;

    static QString fileName();

    enum class State
    {
        Unlocked,
        Shared,
        Exclusive
    };
    State state() const { return m_state; }

    // A folder where the lock file can be neither made nor opened is read
    // without it: nobody can commit there.
    bool lockShared(int timeoutMs);
    // Taken from Shared too: the shared hold is let go before waiting, so two
    // readers turning writers never wait for each other.
    bool lockExclusive(int timeoutMs, QString* error);
    void unlock();

    // With the lock held alone: the journal of the commit about to write
    // its tables, and its removal once that journal is gone. Names whose
    // journals are gone are dropped on the way.
    bool markApplying(const QString& journalName, QString* error);
    void unmarkApplying(const QString& journalName);
    // With the lock shared: whether a commit died while writing its tables.
    bool interruptedCommit();

private:
    bool openFile(bool forWriting);
    QStringList applying(qint64 size);
    bool writeApplying(const QStringList& names);

    QString m_folder;
    QFile m_file;
    bool m_writable = false;
    State m_state = State::Unlocked;
    // The file's size when the shared lock was taken.
    qint64 m_heldSize = 0;
};

} // namespace dbase
