#include "store/identifiers.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "store/settings_lock.h"

namespace store {

namespace {

const QString IndexSection = QStringLiteral("INDEX");

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

qint64 readCounter(const SettingsLocation& where, const QString& key)
{
    const qint64 value = ReadSettingNumber(where, IndexSection, key) / 10000;
    return value <= 0 ? 1 : value;
}

} // namespace

qint64 NextId(const SettingsLocation& where, const QString& key, QString* error)
{
    // Read and raised under one lock, so no two machines get the same number.
    const SettingsLock lock(where.settingsFile());
    if (!lock.isLocked()) {
        fail(error, lock.error());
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
    // The write holds the settings lock and fails when it cannot have it.
    return WriteSettingNumber(where, IndexSection, key, value * 10000, error);
}

bool WriteIndexText(const SettingsLocation& where, const QString& key, const QString& text, QString* error)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        return fail(error, QStringLiteral("\"%1\" nu este un numar").arg(text));
    }
    return SetNextId(where, key, value, error);
}

bool ResetIdCounters(dbase::Database& db, const SettingsLocation& where, QString* error)
{
    // The tables are read under the lock too: a key stored by a machine that
    // took its number before the recount counts, and no machine takes one
    // between the reading and the writing.
    const SettingsLock lock(where.settingsFile());
    if (!lock.isLocked()) {
        return fail(error, lock.error());
    }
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
            return fail(error, query.lastError());
        }
        // An empty table reads as 0; a table that cannot be read sets nothing.
        const QVariant max = query.next() ? query.value(0) : QVariant();
        if (!query.lastError().isEmpty()) {
            return fail(error, query.lastError());
        }
        if (!SetNextId(where, key, max.toLongLong() + 1, error)) {
            return false;
        }
    }
    return true;
}

} // namespace store
