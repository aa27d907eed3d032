#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace platform {

// One copy of the program per user session. The first copy listens on a
// local socket named after the key and the user; a later start finds it,
// hands over its command line and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The key of the program itself; tests use keys of their own.
    static QString programKey();

    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy: it now listens for later starts.
    // False when another copy runs.
    bool claim();
    // Gives the running copy the arguments; true once it has them.
    bool handOver(const QStringList& arguments);

Q_SIGNALS:
    // A later start handed over its arguments.
    void started(const QStringList& arguments);

private:
    void readConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace platform
