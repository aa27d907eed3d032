/*
 * Reads and writes single values of an INI file held as raw byte lines. load splits the file into
 * lines, and the helpers decode a line as Windows-1250 only to recognise headers and key lines.
 * save joins the lines back with CRLF through QSaveFile. write and eraseSection each hold one
 * SettingsLock over their load, change and save, so the file cannot change between their read and
 * the rename. Lines are re-encoded only when they change, which is how untouched lines keep their
 * bytes.
 */
#include "store/ini_file.h"

#include "dbase/codepage.h"
#include "store/settings_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace store {

namespace {

void setError(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Whether the line is a "[section]" line, and its name.
bool isSectionLine(const QByteArray& line, QString* name = nullptr)
{
    const QString text =
        dbase::CodePage::windows1250().toUnicode(line.constData(), int(line.size())).trimmed();
    // Any line whose trimmed text starts with '[' and holds a ']' counts as a header. The name is
    // the trimmed text before the first ']', so "[ INDEX ] ; note" gives "INDEX" and anything
    // after the ']' is ignored.
    const qsizetype close = text.indexOf(u']');
    if (!text.startsWith(u'[') || close < 0) {
        return false;
    }
    if (name) {
        *name = text.mid(1, close - 1).trimmed();
    }
    return true;
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Splits a "key=value" line; false for any other line.
bool splitKeyLine(const QByteArray& line, QString* key, QString* value)
{
    const QString text = dbase::CodePage::windows1250().toUnicode(line.constData(), int(line.size()));
    const qsizetype equals = text.indexOf(u'=');
    // A commented "; KEY=1" and a header such as "[A=B]" are not key lines even though they hold
    // '='. The key is cut at the first '=', so "IDVOL = 12" gives key "IDVOL" and value "12",
    // while "=5" is refused for its empty key.
    if (equals < 0 || isComment(text.trimmed()) || isSectionLine(line)) {
        return false;
    }
    *key = text.left(equals).trimmed();
    *value = text.mid(equals + 1).trimmed();
    return !key->isEmpty();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first "[section]" line of that name, or -1.
qsizetype findSection(const QList<QByteArray>& lines, const QString& section)
{
    // Only the first section of a name is found, so keys under a repeated header further down are
    // neither read nor updated.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionLine(lines.at(i), &name) && sameName(name, section)) {
            return i;
        }
    }
    return -1;
}

// Index just past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const QList<QByteArray>& lines, qsizetype header)
{
    qsizetype end = header + 1;
    // Blank lines and comments up to the next header belong to the section, and the last section
    // runs to the end of the file.
    while (end < lines.size() && !isSectionLine(lines.at(end))) {
        ++end;
    }
    return end;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

bool IniFile::read(const QString& section, const QString& key, QString* value, bool* found,
                   QString* error) const
{
    if (found) {
        *found = false;
    }
    // Cleared before loading, so after a failed load, a missing section or a missing key the
    // caller sees an empty value. The value pointer must not be null.
    value->clear();
    QList<QByteArray> lines;
    if (!load(&lines, error)) {
        return false;
    }
    const qsizetype header = findSection(lines, section.trimmed());
    // A missing file or section is not an error: the call returns true with *found left false.
    if (header < 0) {
        return true;
    }
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        QString lineKey;
        QString lineValue;
        // The first matching key of the section wins, and later duplicates are ignored.
        if (splitKeyLine(lines.at(i), &lineKey, &lineValue) && sameName(lineKey, key.trimmed())) {
            *value = lineValue;
            if (found) {
                *found = true;
            }
            return true;
        }
    }
    return true;
}

QString IniFile::damage() const
{
    QFile file(m_path);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("Nu pot citi ") + QDir::toNativeSeparators(m_path);
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return QStringLiteral("Nu pot citi ") + QDir::toNativeSeparators(m_path);
    }
    // Text has no control characters but tabs and line ends.
    const auto binary = std::find_if(content.begin(), content.end(), [](char c) {
        return uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
    });
    // One such byte anywhere is enough to report the file as damaged. Bytes from 0x20 up, whatever
    // their encoding, all pass.
    if (binary != content.end()) {
        return QDir::toNativeSeparators(m_path) + QStringLiteral(" este deteriorat");
    }
    return {};
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    QString result;
    bool found = false;
    // A read error and a missing key look the same here; callers that must tell them apart use
    // read.
    if (!read(section, key, &result, &found) || !found) {
        return defaultValue;
    }
    return result;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value, QString* error)
{
    const QString sectionText = section.trimmed();
    const QString keyText = key.trimmed();
    // Anything that would read back as another line, section or key is refused
    // rather than written into the file.
    if (sectionText.isEmpty() || sectionText.contains(u']') || hasLineBreak(sectionText) ||
        keyText.isEmpty() || keyText.contains(u'=') || keyText.startsWith(u'[') || isComment(keyText) ||
        hasLineBreak(keyText) || hasLineBreak(value)) {
        setError(error, QStringLiteral("Cheie incorecta: [") + section + QStringLiteral("] ") + key);
        return false;
    }
    // Read, change and rename under the lock: a write that read the file
    // before another machine's and renamed after it would undo that one.
    const SettingsLock lock(m_path);
    // The lock is released when it leaves scope, after the save, on every return path below.
    if (!lock.isLocked()) {
        setError(error, lock.error());
        return false;
    }
    QList<QByteArray> lines;
    if (!load(&lines, error)) {
        return false;
    }
    const QByteArray encodedValue = dbase::CodePage::windows1250().fromUnicode(value);
    const qsizetype header = findSection(lines, sectionText);
    // An unknown section is appended at the end of the file with its one key, with no blank line
    // before it.
    if (header < 0) {
        lines.append('[' + dbase::CodePage::windows1250().fromUnicode(sectionText) + ']');
        lines.append(dbase::CodePage::windows1250().fromUnicode(keyText) + '=' + encodedValue);
        return save(lines, error);
    }
    const qsizetype end = sectionEnd(lines, header);
    // lastFilled starts at the header, so a section with no filled line gets the new key straight
    // after its header. With the header at 3, "A=1" at 4, a blank at 5 and the next header at 6,
    // it ends at 4 and the key goes in at 5.
    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        QString lineKey;
        QString lineValue;
        if (splitKeyLine(lines.at(i), &lineKey, &lineValue) && sameName(lineKey, keyText)) {
            const QByteArray& line = lines.at(i);
            // Everything up to and including the stored '=' is kept, so the key's own spelling and
            // spacing stay: "IdVol = 5" set to "6" becomes "IdVol =6".
            const QByteArray updated = line.left(line.indexOf('=') + 1) + encodedValue;
            // An unchanged value means the file is not written at all.
            if (updated == line) {
                return true;
            }
            lines[i] = updated;
            return save(lines, error);
        }
        // Comments count as filled lines, so a key added after a trailing comment goes below that
        // comment.
        if (!lines.at(i).trimmed().isEmpty()) {
            lastFilled = i;
        }
    }
    // New keys go after the section's last line, before the blank lines that
    // part it from the next section.
    lines.insert(lastFilled + 1, dbase::CodePage::windows1250().fromUnicode(keyText) + '=' + encodedValue);
    return save(lines, error);
}

bool IniFile::eraseSection(const QString& section, QString* error)
{
    // The lock is taken even when no such section exists, so this can fail on the lock although
    // nothing would change.
    const SettingsLock lock(m_path);
    if (!lock.isLocked()) {
        setError(error, lock.error());
        return false;
    }
    QList<QByteArray> lines;
    if (!load(&lines, error)) {
        return false;
    }
    bool erased = false;
    // Each removal shifts the later lines, so the search starts again from the top until no header
    // of that name is left.
    for (qsizetype header; (header = findSection(lines, section.trimmed())) >= 0;) {
        lines.remove(header, sectionEnd(lines, header) - header);
        erased = true;
    }
    // When nothing was found, nothing is saved and the call succeeds.
    return !erased || save(lines, error);
}

bool IniFile::load(QList<QByteArray>* lines, QString* error) const
{
    // A missing file loads as no lines and succeeds, which lets the first write create it.
    lines->clear();
    QFile file(m_path);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Nu pot citi ") + m_path);
        return false;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Nu pot citi ") + m_path);
        return false;
    }
    // An empty file gives no lines, the same as a missing one.
    if (content.isEmpty()) {
        return true;
    }
    *lines = content.split('\n');
    // "a\r\nb\r\n" splits into "a\r", "b\r" and "". The empty piece after the final newline is
    // dropped and each '\r' chopped, leaving "a" and "b"; a last line without a newline is kept.
    if (content.endsWith('\n')) {
        lines->removeLast();
    }
    for (QByteArray& line : *lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return true;
}

bool IniFile::removeAbandonedCopies(QString* error)
{
    // With no file there is nothing to clean, and no lock is taken.
    if (!QFileInfo::exists(m_path)) {
        return true;
    }
    const SettingsLock lock(m_path);
    if (!lock.isLocked()) {
        setError(error, lock.error());
        return false;
    }
    removeCopies();
    return true;
}

// The temporary files of QSaveFile are the file's name and six letters or
// digits; only the holder of the lock writes one.
void IniFile::removeCopies() const
{
    const QFileInfo info(m_path);
    // The glob's '?' matches any character, so this then requires exactly a dot and six ASCII
    // letters or digits after the file name: "x.ini.a1B2c3" is removed, "x.ini.old-01" is not.
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir folder(info.absolutePath());
    for (const QString& name :
         folder.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden)) {
        if (suffix.match(QStringView(name).mid(info.fileName().size())).hasMatch()) {
            QFile::remove(folder.filePath(name));
        }
    }
}

bool IniFile::save(const QList<QByteArray>& lines, QString* error) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("Nu pot crea ") + folder);
        return false;
    }
    // save runs only from write and eraseSection, both under the lock, so no copy removed here
    // belongs to a writer still running.
    removeCopies();
    QByteArray content;
    for (const QByteArray& line : lines) {
        // Every line, the last included, ends with CRLF.
        content += line + "\r\n";
    }
    QSaveFile file(m_path);
    // A short write counts as a failure. Without commit, QSaveFile drops its temporary file, so
    // the old file stays whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        setError(error, QStringLiteral("Nu pot scrie ") + m_path);
        return false;
    }
    return true;
}

} // namespace store
