#include "store/identifiers.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "platform/file_ops.h"

#include <QDir>
#include <QFile>

namespace store {

namespace {

const QString IndexSection = QStringLiteral("INDEX");
constexpr int CounterLockWaitMs = 15000;

// Serialises the counters between processes: a file of its own, because the
// settings file is replaced whole at every write.
class CounterLock
{
public:
    explicit CounterLock(const SettingsLocation& where)
        : m_file(QDir(where.dataDir).filePath(QStringLiteral("Zavok2010.lck")))
    {
        m_locked =
            m_file.open(QIODevice::ReadWrite) &&
            platform::lockRange(m_file.handle(), 0, 1, platform::LockKind::Exclusive, CounterLockWaitMs);
    }
    ~CounterLock()
    {
        if (m_locked) {
            platform::unlockRange(m_file.handle(), 0, 1);
        }
    }
    bool isLocked() const { return m_locked; }

private:
    QFile m_file;
    bool m_locked = false;
};

qint64 readCounter(const SettingsLocation& where, const QString& key)
{
    const qint64 value = ReadSettingNumber(where, IndexSection, key) / 10000;
    return value <= 0 ? 1 : value;
}

} // namespace

qint64 NextId(const SettingsLocation& where, const QString& key, QString* error)
{
    CounterLock lock(where);
    if (!lock.isLocked()) {
        if (error) {
            *error =
                QStringLiteral("Contorul %1 este folosit de alt calculator; incercati din nou.").arg(key);
        }
        return 0;
    }
    const qint64 id = readCounter(where, key);
    if (!WriteSettingNumber(where, IndexSection, key, (id + 1) * 10000, error)) {
        return 0;
    }
    return id;
}

QString NextIdText(const SettingsLocation& where, const QString& key, QString* error)
{
    const qint64 id = NextId(where, key, error);
    return id > 0 ? QString::number(id) : QString();
}

qint64 PeekId(const SettingsLocation& where, const QString& key)
{
    return readCounter(where, key);
}

QString PeekIdText(const SettingsLocation& where, const QString& key)
{
    return QString::number(PeekId(where, key));
}

bool SetNextId(const SettingsLocation& where, const QString& key, qint64 value, QString* error)
{
    CounterLock lock(where);
    return WriteSettingNumber(where, IndexSection, key, value * 10000, error);
}

bool WriteIndexText(const SettingsLocation& where, const QString& key, const QString& text, QString* error)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        if (error) {
            *error = QStringLiteral("\"%1\" nu este un numar").arg(text);
        }
        return false;
    }
    return SetNextId(where, key, value, error);
}

bool ResetIdCounters(dbase::Database& db, const SettingsLocation& where, QString* error)
{
    static const struct
    {
        const char* key;
        const char* table;
    } counters[] = {{"IDVOL", "VOLUME"}, {"IDID", "IDENTIFICARE"}, {"IDADEV", "ADEVERINTE"}};
    for (const auto& c : counters) {
        const QString key = QString::fromLatin1(c.key);
        dbase::Query query =
            db.query(QStringLiteral("SELECT MAX(%1) AS MAX1 FROM %2").arg(key, QLatin1String(c.table)));
        if (!query.exec()) {
            if (error) {
                *error = query.lastError();
            }
            return false;
        }
        // An empty table reads as 0.
        const QVariant max = query.next() ? query.value(0) : QVariant();
        if (!SetNextId(where, key, max.toLongLong() + 1, error)) {
            return false;
        }
    }
    return true;
}

} // namespace store
