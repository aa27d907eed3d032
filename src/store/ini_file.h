#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace store {

// One INI file ("[section]" and "key=value" lines), read and written one
// value per call: nothing is cached, so a value another machine wrote into a
// shared file is seen by the next read. Sections and keys are compared
// without regard to case. Lines this class does not change (comments, lines
// it cannot read, other sections) are written back byte for byte. On disk:
// Windows-1250 text with CRLF line ends.
class IniFile
{
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }

    // Looks a key up; *found tells whether it is there (a missing file has no
    // keys). False only when the file exists but cannot be read.
    bool read(const QString& section, const QString& key, QString* value, bool* found = nullptr,
              QString* error = nullptr) const;
    // Why the file cannot be taken for a settings file: it exists but cannot
    // be read, or it holds bytes no text file holds (a file a crash left full
    // of zeros). Empty when it is sound or missing.
    QString damage() const;
    // The key's value, or the default when it is missing or unreadable.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Sets a key, adding the section and the key when missing and creating
    // the file (and its folder) on first write. The file is replaced through a
    // temporary file in the same folder, so a crash never leaves it cut, and
    // under the file's SettingsLock, so no other writer's change is undone;
    // when the lock cannot be had in time nothing is written.
    bool write(const QString& section, const QString& key, const QString& value, QString* error = nullptr);
    // Removes every section of that name with all its lines.
    bool eraseSection(const QString& section, QString* error = nullptr);
    // Removes the temporary files of writers that died before renaming them
    // into place (under the lock, so none of a living writer). Each write does
    // it too; this is for an opening after a crash.
    bool removeAbandonedCopies(QString* error = nullptr);

private:
    bool load(QList<QByteArray>* lines, QString* error) const;
    bool save(const QList<QByteArray>& lines, QString* error) const;
    void removeCopies() const;

    QString m_path;
};

} // namespace store
