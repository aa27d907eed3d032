// The RTF template reader: a council's template split into header and body,
// and every body line filled with keys, repeated keys among them.

#include "common/rtf_keys.h"
#include "common/rtf_template.h"
#include "common/rtf_value.h"
#include "scratch.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    common::RtfTemplate parts;
    if (!common::splitRtfTemplate(text, &parts)) {
        return 0;
    }
    common::RtfKeys keys;
    keys.add("[Titular]", common::rtfValue(QStringLiteral("Popescu {Ion} \\par Ştefan")));
    keys.add("[Membru]", "Ana");
    keys.add("[Membru]", "Ion");
    keys.add("[NrAdev]", "");
    keys.add("[TITULAR]", "dublura");
    keys.add("[", "paranteza");
    for (const QByteArray& line : std::as_const(parts.bodyLines)) {
        keys.fill(line);
    }
    for (const QByteArray& line : std::as_const(parts.headerLines)) {
        common::upperCase1250(line);
    }
    return 0;
}
