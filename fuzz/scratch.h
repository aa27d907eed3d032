#pragma once

// A folder of its own for the files a harness writes, in memory where the
// machine has /dev/shm, removed when the run ends.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

class Scratch
{
public:
    Scratch() : m_dir(base() + QStringLiteral("/zavok-fuzz-XXXXXX")) {}

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Replaces the file by exactly these bytes.
    bool write(const QString& name, QByteArrayView bytes) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes.data(), bytes.size()) == bytes.size();
    }

    void remove(const QString& name) const { QFile::remove(path(name)); }

    // An empty sub-folder, emptied again at each call.
    QString emptyFolder(const QString& name) const
    {
        QDir folder(path(name));
        folder.removeRecursively();
        QDir(m_dir.path()).mkpath(name);
        return folder.path();
    }

private:
    static QString base()
    {
        return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    }

    QTemporaryDir m_dir;
};

inline QByteArrayView bytesOf(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz
