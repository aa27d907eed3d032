// The backup archive reader: the whole archive unpacked into an empty folder
// (which lists it first, checking every stream).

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
    QString error;
    transfer::unpackArchive(archive, scratch.emptyFolder(QStringLiteral("out")), {}, &error);
    return 0;
}
