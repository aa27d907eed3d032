#pragma once

#include "register_generator.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace bench {

// What a cached register holds and how it was made.
struct RegisterInfo
{
    qint64 rows = 0;
    bool generated = false; // by this run
    double seconds = 0;     // generation, both writers
    double oursSeconds = 0;
    double anchorSeconds = 0;
};

// A generated register kept between runs: the dBase folder and the native
// SQLite file, under a folder named by the household count, the seed and the
// generator version, so a changed generator never reuses old data.
class RegisterCache
{
public:
    RegisterCache(const QString& base, const GeneratorOptions& options);

    QString root() const { return m_root; }
    QString folder() const;
    QString anchorFile() const;

    // Reads a complete register left by an earlier run.
    bool load(RegisterInfo* info) const;
    // Generates the register afresh.
    bool build(RegisterGenerator& generator, RegisterInfo* info, QString* error);

    // A copy the measures may change, so the cached register stays as generated.
    bool makeWorkCopy(QString* folder, QString* anchorFile, QString* error);
    // Puts the work copy back as generated, so that each group of measures
    // starts from the same register: only the files changed since the copy
    // are copied again, and files added meanwhile are removed. Neither
    // database may be open. *copied is the number of files copied again.
    bool restoreWorkCopy(int* copied, QString* error);
    void removeWorkCopy() const;

private:
    // A file of the work copy as it was copied.
    struct Copied
    {
        QString source;
        qint64 size = 0;
        QDateTime modified;
    };

    QString markerFile() const;
    QString workRoot() const;
    bool copyFile(const QString& source, const QString& target, QString* error);

    QString m_root;
    QHash<QString, Copied> m_copied; // by path in the work copy
};

// Total size in bytes of the files of a folder.
qint64 folderSize(const QString& folder);

} // namespace bench
