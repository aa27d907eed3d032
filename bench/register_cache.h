#pragma once

#include "register_generator.h"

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
    bool makeWorkCopy(QString* folder, QString* anchorFile, QString* error) const;
    void removeWorkCopy() const;

private:
    QString markerFile() const;
    QString workRoot() const;

    QString m_root;
};

// Total size in bytes of the files of a folder.
qint64 folderSize(const QString& folder);

} // namespace bench
