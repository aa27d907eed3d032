// The backup archive reader: the list of entries with every stream checked,
// then the whole archive unpacked into an empty folder.

#include "scratch.h"

#include "transfer/archive.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    if (!scratch.write(QStringLiteral("save.zvk"), fuzz::bytesOf(data, size))) {
        return 0;
    }
    const QString archive = scratch.path(QStringLiteral("save.zvk"));
    QList<transfer::ArchiveEntry> entries;
    QString error;
    transfer::listArchive(archive, &entries, &error);
    transfer::unpackArchive(archive, scratch.emptyFolder(QStringLiteral("out")), {}, &error);
    return 0;
}
