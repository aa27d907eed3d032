/*
 * Reads the workbook stream of a .xls file into memory through libgsf's OLE2 reader.
 * readWorkbookStream opens the file and checks its signature to pick the message when the compound
 * file will not open. It then looks for a "Workbook" stream, then "Book", and copies the stream in
 * 64 KiB chunks. Each failure returns false with a message for the user in `error`. GsfPtr
 * releases the libgsf objects when a function returns.
 */
#include "sheets/ole_stream.h"

#include <QFile>
#include <cstring>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>
#include <memory>
#include <mutex>

namespace sheets {

namespace {

struct Unref
{
    // Lets unique_ptr own a GObject reference and drop it with g_object_unref.
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GsfPtr = std::unique_ptr<T, Unref>;

// The child whose name matches, in any case: writers differ in case.
GsfPtr<GsfInput> childNamed(GsfInfile* ole, const char* name)
{
    // A linear scan of the top-level children; returns null when no name matches.
    const int count = gsf_infile_num_children(ole);
    for (int i = 0; i < count; ++i) {
        const char* child = gsf_infile_name_by_index(ole, i);
        if (child && QString::fromUtf8(child).compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return GsfPtr<GsfInput>(gsf_infile_child_by_index(ole, i));
        }
    }
    return {};
}

} // namespace

bool readWorkbookStream(const QString& path, QByteArray* stream, QString* error, qint64 maxSize)
{
    static std::once_flag initialized;
    // gsf_init runs once per process, even when the first calls come from several threads at once.
    std::call_once(initialized, [] { gsf_init(); });

    GError* gerror = nullptr;
    // encodeName passes the path in the file system's encoding.
    GsfPtr<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), &gerror));
    if (!file) {
        *error = QStringLiteral("Fisierul nu se poate deschide (%1).")
                     .arg(QString::fromUtf8(gerror ? gerror->message : ""));
        g_clear_error(&gerror);
        return false;
    }
    // The OLE2 signature tells a damaged .xls from a file of another kind.
    static const guint8 signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // A file shorter than the signature gives null here and counts as not OLE2.
    const guint8* head = gsf_input_read(file.get(), sizeof signature, nullptr);
    const bool isOle = head && std::memcmp(head, signature, sizeof signature) == 0;
    // The signature check advanced the input, so it is rewound before the OLE2 reader starts.
    gsf_input_seek(file.get(), 0, G_SEEK_SET);
    GsfPtr<GsfInfile> ole(gsf_infile_msole_new(file.get(), &gerror));
    // The library's error is dropped; the message is chosen from the signature check instead.
    g_clear_error(&gerror);
    if (!ole) {
        *error = isOle ? QStringLiteral("Fisierul Excel este deteriorat: structura lui nu se poate citi.")
                       : QStringLiteral("Fisierul nu este un fisier Excel (.xls).");
        return false;
    }
    GsfPtr<GsfInput> book = childNamed(ole.get(), "Workbook");
    if (!book) {
        book = childNamed(ole.get(), "Book");
    }
    if (!book) {
        // An encrypted .xlsx travels in an OLE2 file as well.
        *error = childNamed(ole.get(), "EncryptedPackage")
                     ? QStringLiteral("Fisierul este protejat cu parola.")
                     : QStringLiteral("Fisierul nu este un fisier Excel (.xls).");
        return false;
    }
    const gsf_off_t size = gsf_input_size(book.get());
    // The size is checked before resize, so an oversized stream is never allocated.
    if (size > maxSize) {
        *error = QStringLiteral("Fisierul Excel este prea mare pentru a fi citit.");
        return false;
    }
    stream->resize(qsizetype(size));
    constexpr qsizetype chunk = 1 << 16;
    for (qsizetype done = 0; done < stream->size(); done += chunk) {
        const qsizetype n = std::min(chunk, stream->size() - done);
        // A short read returns null. The buffer is then cleared, so the caller never gets a
        // partial stream.
        if (!gsf_input_read(book.get(), size_t(n), reinterpret_cast<guint8*>(stream->data()) + done)) {
            stream->clear();
            *error = QStringLiteral("Fisierul Excel este deteriorat: nu se poate citi tot.");
            return false;
        }
    }
    return true;
}

} // namespace sheets
