#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace platform {

// Who runs a copy of the program.
struct InstanceOwner
{
    QString user;
    QString machine;
    qint64 pid = 0;

    // The login and machine of this process.
    static InstanceOwner current();
    bool sameSession(const InstanceOwner& other) const
    {
        return user == other.user && machine == other.machine;
    }
};

// At most one copy of the program works on a program folder, whoever starts
// it. The copy that works holds a lock on a file in the folder (the
// operating system lets it go when the process ends, even by a crash) and
// writes there who it is. A later start by the same user on the same machine
// hands its command line over through a local socket only that user can
// reach; anyone else is told who has the folder open. Another program folder
// is guarded on its own.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The key of the program itself; tests use keys of their own.
    static QString programKey();
    // The file in the program folder that holds the lock.
    static constexpr auto kLockFileName = "Zavok2010.run";

    // owner: who this copy is (tests pose as another user).
    SingleInstance(const QString& key, const QString& folder,
                   const InstanceOwner& owner = InstanceOwner::current(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this copy now holds the folder and listens for later starts.
    // False when another copy holds it: holder() tells who.
    bool claim();
    const InstanceOwner& holder() const { return m_holder; }
    // Whether the copy that holds the folder is one this start may hand its
    // arguments to: the same user on the same machine.
    bool heldBySameSession() const { return m_owner.sameSession(m_holder); }
    // Gives the running copy the arguments; true once it has them.
    bool handOver(const QStringList& arguments);

Q_SIGNALS:
    // A later start handed over its arguments.
    void started(const QStringList& arguments);

private:
    void readConnection();
    void readHolder();

    QString m_folder;
    QString m_name;
    InstanceOwner m_owner;
    InstanceOwner m_holder;
    int m_fd = -1;
    QLocalServer* m_server = nullptr;
};

} // namespace platform
