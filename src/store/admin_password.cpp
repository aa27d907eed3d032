#include "store/admin_password.h"

#include "dbase/codepage.h"
#include "store/ini_file.h"

#include <sodium.h>

namespace store {

namespace {

const QString kSection = QStringLiteral("INIT");
const QString kKey = QStringLiteral("WIN");

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The generator of older versions: seed := seed * 134775813 + 1, and a draw
// in 0 ... range-1 is the high half of seed * range.
class LegacyRandom
{
public:
    explicit LegacyRandom(quint32 seed) : m_seed(seed) {}

    int draw(int range)
    {
        m_seed = m_seed * 134775813u + 1u;
        return int((quint64(m_seed) * quint32(range)) >> 32);
    }

private:
    quint32 m_seed;
};

// INIT.WIN; false when the file exists but cannot be read or is damaged (a
// damaged file would read as one without a password).
bool readStored(const SettingsLocation& where, QString* stored, QString* problem = nullptr)
{
    const IniFile file(where.settingsFile());
    QString damage = file.damage();
    if (damage.isEmpty() && !file.read(kSection, kKey, stored)) {
        damage = QStringLiteral("Nu pot citi ") + where.settingsFile();
    }
    if (problem) {
        *problem = damage;
    }
    return damage.isEmpty();
}

} // namespace

QByteArray CodeazaBytes(const QByteArray& password)
{
    quint32 seed = 0;
    for (const char c : password) {
        seed += quint8(c);
    }
    LegacyRandom random(seed);
    QByteArray text = password;
    const int inserts = random.draw(30) + 6;
    for (int n = 0; n < inserts; ++n) {
        // The position is drawn before the character.
        const int at = random.draw(int(text.size()));
        const char c = char(random.draw(150) + 32);
        text.insert(at, c);
    }
    const int swaps = random.draw(50) + 50;
    text.prepend(' ');
    for (int n = 0; n < swaps; ++n) {
        const int length = int(text.size());
        const int a = random.draw(length - 2) + 1;
        const int b = random.draw(length - 2) + 1;
        // The first character is the temporary and keeps the last value moved.
        text[0] = text[a];
        text[a] = text[b];
        text[b] = text[0];
    }
    return text;
}

QString CodeazaStr(const QString& password)
{
    const dbase::CodePage& ansi = dbase::CodePage::windows1250();
    const QByteArray bytes = CodeazaBytes(ansi.fromUnicode(password));
    return ansi.toUnicode(bytes.constData(), int(bytes.size()));
}

QString HashAdminPassword(const QString& password)
{
    if (!sodiumReady()) {
        return {};
    }
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};
    }
    return QString::fromLatin1(hash);
}

bool IsAdminPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

PasswordState AdminPasswordState(const SettingsLocation& where, QString* problem)
{
    QString stored;
    if (!readStored(where, &stored, problem)) {
        return PasswordState::Unreadable;
    }
    return stored.isEmpty() ? PasswordState::None : PasswordState::Set;
}

bool AdminPasswordSet(const SettingsLocation& where)
{
    return AdminPasswordState(where) != PasswordState::None;
}

bool CheckAdminPassword(const SettingsLocation& where, const QString& typed)
{
    QString stored;
    if (!readStored(where, &stored)) {
        return false;
    }
    if (stored.isEmpty()) {
        return true;
    }
    if (IsAdminPasswordHash(stored)) {
        if (!sodiumReady()) {
            return false;
        }
        const QByteArray hash = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        if (crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) != 0) {
            return false;
        }
        // A hash made with weaker limits than today's is made again.
        if (crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            MemoPass(where, typed);
        }
        return true;
    }
    // The settings file trims its values, so a blank at either end of the
    // scrambled text does not count.
    if (CodeazaStr(typed).trimmed() != stored) {
        return false;
    }
    MemoPass(where, typed);
    return true;
}

bool MemoPass(const SettingsLocation& where, const QString& password, QString* error)
{
    QString value;
    if (!password.isEmpty()) {
        value = HashAdminPassword(password);
        if (value.isEmpty()) {
            return fail(error, QStringLiteral("Parola nu a putut fi criptata (memorie insuficienta)."));
        }
    }
    return IniFile(where.settingsFile()).write(kSection, kKey, value, error);
}

} // namespace store
