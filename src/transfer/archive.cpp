/*
 * Writes and reads an archive made of a little-endian 32-bit entry count followed by entries. Each
 * entry holds a 32-bit name length, the name in Windows-1250, the 32-bit inflated size and a zlib
 * stream. writeArchive compresses the files into scratch files on worker threads, while the
 * calling thread appends them in order. Reader walks the entries in order through one input window
 * and inflates each stream into an optional sink. listArchive runs the reader with no sink to
 * check the archive, and unpackArchive runs listArchive first and then reads the archive again,
 * writing each entry into the folder.
 */
#include "transfer/archive.h"

#include "dbase/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>
#include <zlib.h>

namespace transfer {

namespace {

// One size for the read chunks, the deflate buffers and the reader's input and output windows.
constexpr int BufferSize = 256 * 1024;
// Name lengths above 255 bytes, or of 0, are rejected when reading.
constexpr int MaxNameLength = 255;
// Deflate never shrinks data by more than about 1032 to 1.
constexpr qint64 MaxRatio = 1100;

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// A name passes only with no separator, colon or NUL and when it is not "." or "..", so joining it
// to a folder cannot point outside that folder.
bool plainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') && !name.contains(QChar(0));
}

// Compresses one file into a scratch file; returns false with a message.
bool deflateFile(const QString& source, const QString& scratch, QString* error)
{
    QFile in(source);
    QFile out(scratch);
    if (!in.open(QIODevice::ReadOnly)) {
        return fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
    }
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return fail(error, QStringLiteral("%1: %2").arg(scratch, out.errorString()));
    }
    // A zeroed z_stream leaves zalloc, zfree and opaque null, which zlib takes as its default
    // allocator; 9 is the highest compression level.
    z_stream z = {};
    if (deflateInit(&z, 9) != Z_OK) {
        return fail(error, QStringLiteral("zlib nu porneste"));
    }
    std::vector<char> inBuffer(BufferSize);
    std::vector<char> outBuffer(BufferSize);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        const qint64 n = in.read(inBuffer.data(), BufferSize);
        if (n < 0) {
            ok = fail(error, QStringLiteral("%1: %2").arg(source, in.errorString()));
            break;
        }
        // Z_FINISH is chosen once the read reaches end of file; an empty file is read once with n
        // = 0 and still yields a complete stream.
        flush = in.atEnd() ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(inBuffer.data());
        z.avail_in = uInt(n);
        // deflate is called again as long as it fills the whole output buffer, since a full buffer
        // may leave output pending for this input.
        do {
            z.next_out = reinterpret_cast<Bytef*>(outBuffer.data());
            z.avail_out = BufferSize;
            deflate(&z, flush);
            const qint64 have = BufferSize - z.avail_out;
            if (out.write(outBuffer.data(), have) != have) {
                ok = fail(error, QStringLiteral("%1: %2").arg(scratch, out.errorString()));
                break;
            }
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    // Only the Qt buffer is flushed; the scratch file is read back by appendFile in the same run.
    return ok && out.flush();
}

bool appendFile(QFile& target, const QString& path, QString* error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return fail(error, in.errorString());
    }
    // Copies the whole file in BufferSize chunks; a read of 0 bytes is the end and returns true.
    std::vector<char> buffer(BufferSize);
    for (;;) {
        const qint64 n = in.read(buffer.data(), BufferSize);
        if (n < 0) {
            return fail(error, in.errorString());
        }
        if (n == 0) {
            return true;
        }
        if (target.write(buffer.data(), n) != n) {
            return fail(error, QStringLiteral("%1: %2").arg(target.fileName(), target.errorString()));
        }
    }
}

QByteArray int32(qint64 value)
{
    // The value is cast to qint32 and stored as 4 little-endian bytes, the form Reader::readInt
    // reads back.
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(qint32(value), bytes.data());
    return bytes;
}

// Reads the archive entry by entry; the sink receives the inflated bytes of
// each entry (nullptr sink: only check).
class Reader
{
public:
    explicit Reader(const QString& path) : m_file(path) {}

    bool open(QString* error)
    {
        if (!m_file.open(QIODevice::ReadOnly)) {
            return fail(error, QStringLiteral("Salvarea %1 nu se poate citi: %2")
                                   .arg(m_file.fileName(), m_file.errorString()));
        }
        // The size is taken once at open; the count check and the size-ratio check both measure
        // against it.
        m_size = m_file.size();
        return true;
    }

    // Reads and checks every entry header and stream; fills entries.
    bool readAll(QList<ArchiveEntry>* entries, const std::function<QFile*(const ArchiveEntry&)>& sink,
                 const Progress& progress, QString* error)
    {
        qint32 count = 0;
        if (!readInt(&count)) {
            return fail(error, QStringLiteral("salvarea este goala sau taiata"));
        }
        // Each entry takes at least 4 + 1 + 4 bytes and an 8-byte stream.
        if (count < 0 || qint64(count) * 17 > m_size - 4) {
            return fail(
                error,
                QStringLiteral("salvarea declara %1 fisiere, mai multe decat poate cuprinde").arg(count));
        }
        for (qint32 i = 0; i < count; ++i) {
            ArchiveEntry entry;
            if (!readHeader(&entry, error)) {
                return false;
            }
            // With a sink, each entry's output file comes from it, and a null return stops the
            // read before this entry is inflated.
            QFile* out = sink ? sink(entry) : nullptr;
            if (sink && !out) {
                return fail(error, QStringLiteral("%1 nu se poate scrie").arg(entry.name));
            }
            if (!inflateEntry(entry, out, error)) {
                return false;
            }
            entries->append(entry);
            if (progress) {
                // Progress is called after each entry with the number done and the total.
                progress(i + 1, count);
            }
        }
        return true;
    }

private:
    bool readInt(qint32* value)
    {
        char bytes[4];
        if (!fill(bytes, 4)) {
            return false;
        }
        *value = qFromLittleEndian<qint32>(bytes);
        return true;
    }

    // The unread part of the input window, refilled from the file when empty.
    // The window never exceeds the file, so a small archive costs a small buffer.
    bool refill()
    {
        if (m_inBegin < m_inEnd) {
            return true;
        }
        if (m_in.empty()) {
            // The window is allocated once, between 1 byte and BufferSize, e.g. 3000 bytes for a
            // 3000-byte archive.
            m_in.resize(size_t(std::clamp<qint64>(m_size, 1, BufferSize)));
        }
        const qint64 n = m_file.read(m_in.data(), qint64(m_in.size()));
        m_inBegin = 0;
        // A failed read (n < 0) is treated like end of file: the window stays empty and refill
        // returns false.
        m_inEnd = std::max<qint64>(n, 0);
        return m_inEnd > 0;
    }

    // Copies exactly length bytes across as many refills as needed; false when the file ends
    // first.
    bool fill(char* into, qint64 length)
    {
        while (length > 0) {
            if (!refill()) {
                return false;
            }
            const qint64 n = std::min(length, m_inEnd - m_inBegin);
            memcpy(into, m_in.data() + m_inBegin, size_t(n));
            m_inBegin += n;
            into += n;
            length -= n;
        }
        return true;
    }

    // Bytes still to be read from the file plus the unread part of the window, since the file
    // position already lies past the window.
    qint64 remaining() const { return m_size - m_file.pos() + (m_inEnd - m_inBegin); }

    bool readHeader(ArchiveEntry* entry, QString* error)
    {
        qint32 length = 0;
        if (!readInt(&length) || length <= 0 || length > MaxNameLength) {
            return fail(error, QStringLiteral("salvarea are un nume de fisier gresit"));
        }
        QByteArray name(length, '\0');
        if (!fill(name.data(), length)) {
            return fail(error, QStringLiteral("salvarea este taiata"));
        }
        // The name is decoded from Windows-1250; the raw bytes are checked for NUL and the decoded
        // text by plainFileName.
        entry->name = dbase::CodePage::windows1250().toUnicode(name.constData(), length);
        if (name.contains('\0') || !plainFileName(entry->name)) {
            return fail(error, QStringLiteral("salvarea contine un nume nepermis: %1").arg(entry->name));
        }
        qint32 size = 0;
        if (!readInt(&size) || size < 0) {
            return fail(error, QStringLiteral("salvarea este taiata"));
        }
        // The declared size may be at most MaxRatio times the bytes left, e.g. 10 bytes left allow
        // up to 11,000; larger claims fail before inflating, and the product fits in qint64.
        if (qint64(size) > remaining() * MaxRatio) {
            return fail(
                error, QStringLiteral("%1: marimea declarata nu se potriveste cu salvarea").arg(entry->name));
        }
        entry->size = size;
        return true;
    }

    bool inflateEntry(const ArchiveEntry& entry, QFile* out, QString* error)
    {
        z_stream z = {};
        if (inflateInit(&z) != Z_OK) {
            return fail(error, QStringLiteral("zlib nu porneste"));
        }
        // One output buffer per reader, no larger than the biggest entry needs
        // (one byte over the declared size shows an entry that runs over).
        const size_t want = size_t(std::clamp<qint64>(qint64(entry.size) + 1, 4096, BufferSize));
        if (m_out.size() < want) {
            m_out.resize(want);
        }
        const uInt outSize = uInt(m_out.size());
        qint64 produced = 0;
        int rc = Z_OK;
        bool ok = true;
        // Each pass needs unread input, so an archive that ends before the stream does is reported
        // as cut short.
        while (rc != Z_STREAM_END) {
            if (!refill()) {
                ok = fail(error, QStringLiteral("%1: salvarea este taiata").arg(entry.name));
                break;
            }
            z.next_in = reinterpret_cast<Bytef*>(m_in.data() + m_inBegin);
            z.avail_in = uInt(m_inEnd - m_inBegin);
            z.next_out = reinterpret_cast<Bytef*>(m_out.data());
            z.avail_out = outSize;
            rc = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible with the current buffers; the next
            // pass refills the input and tries again.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                ok = fail(error, QStringLiteral("%1: datele sunt deteriorate").arg(entry.name));
                break;
            }
            const qint64 have = qint64(outSize - z.avail_out);
            produced += have;
            // The check runs before writing, so the sink never receives more than the declared
            // size.
            if (produced > entry.size) {
                ok = fail(error, QStringLiteral("%1: are mai multi octeti decat declara").arg(entry.name));
                break;
            }
            if (out && out->write(m_out.data(), have) != have) {
                ok = fail(error, QStringLiteral("%1: %2").arg(entry.name, out->errorString()));
                break;
            }
            // What the stream did not consume stays: the next entry starts there.
            m_inBegin = m_inEnd - qint64(z.avail_in);
        }
        inflateEnd(&z);
        // A stream that ends early fails here with both counts, e.g. 90 bytes instead of 100.
        if (ok && produced != entry.size) {
            ok = fail(error, QStringLiteral("%1: are %2 octeti in loc de %3")
                                 .arg(entry.name)
                                 .arg(produced)
                                 .arg(entry.size));
        }
        return ok;
    }

    QFile m_file;
    qint64 m_size = 0;
    std::vector<char> m_in;
    // The unread input is m_in[m_inBegin, m_inEnd); it carries over from one entry to the next.
    qint64 m_inBegin = 0;
    qint64 m_inEnd = 0;
    // Shared by all entries of the reader and only ever grows.
    std::vector<char> m_out;
};

} // namespace

bool writeArchive(const QStringList& files, const QString& target, const QString& scratchDir,
                  const Progress& progress, QString* error)
{
    // The result is not checked; a folder that cannot be made shows up as a failure to open the
    // scratch file.
    QDir().mkpath(scratchDir);
    const int total = int(files.size());
    // The process id plus the address of the file list keeps scratch names apart between processes
    // and between calls on lists alive at the same time.
    const QString tag =
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(quintptr(&files), 0, 16);
    auto scratchOf = [&](int i) {
        return QDir(scratchDir).filePath(QStringLiteral("zvk-%1-%2.tmp").arg(tag).arg(i));
    };

    // Workers compress ahead; this thread appends the entries in order.
    std::mutex mutex;
    std::condition_variable changed;
    // state and problems are written by workers and read by this thread only under mutex.
    std::vector<int> state(size_t(total), 0); // 0 waiting, 1 done, -1 failed
    std::vector<QString> problems(static_cast<size_t>(total));
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        // next++ hands each index to exactly one worker; stop is checked before taking another
        // index, so a worker finishes its current file and then quits.
        for (int i = next++; i < total && !stop; i = next++) {
            QString problem;
            const bool ok = deflateFile(files.at(i), scratchOf(i), &problem);
            std::lock_guard<std::mutex> lock(mutex);
            state[size_t(i)] = ok ? 1 : -1;
            problems[size_t(i)] = problem;
            changed.notify_all();
        }
    };
    const int workers = std::max(2, int(std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    // At least two workers, but never more than the number of files, and one when there are none.
    for (int w = 0; w < std::min(workers, std::max(total, 1)); ++w) {
        threads.emplace_back(work);
    }

    bool ok = true;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ok = fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));
    } else {
        // The count goes first, so an empty list gives a 4-byte archive.
        out.write(int32(total));
    }
    for (int i = 0; ok && i < total; ++i) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Waits for this file only; later files may already be done, so compression runs ahead
            // of writing.
            changed.wait(lock, [&] { return state[size_t(i)] != 0; });
            if (state[size_t(i)] < 0) {
                ok = fail(error, problems[size_t(i)]);
                break;
            }
        }
        const QFileInfo info(files.at(i));
        // The size field is 32 bits, so a file over qint32's maximum cannot be stored.
        if (info.size() > std::numeric_limits<qint32>::max()) {
            ok = fail(error, QStringLiteral("%1 este prea mare pentru o salvare").arg(info.fileName()));
            break;
        }
        const QByteArray name = dbase::CodePage::windows1250().fromUnicode(info.fileName());
        // Header is name length, name, size: 8 bytes plus the name.
        if (out.write(int32(name.size()) + name + int32(info.size())) != 8 + name.size() ||
            !appendFile(out, scratchOf(i), error)) {
            ok = ok && fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));
        }
        // Each scratch file is deleted as soon as it is appended, whether or not the append
        // worked.
        QFile::remove(scratchOf(i));
        if (progress) {
            progress(i + 1, total);
        }
    }
    // After stop the workers finish at most their current file; the join waits for that, and only
    // then are any remaining scratch files removed.
    stop = true;
    for (std::thread& t : threads) {
        t.join();
    }
    for (int i = 0; i < total; ++i) {
        QFile::remove(scratchOf(i));
    }
    if (ok && !out.flush()) {
        ok = fail(error, QStringLiteral("%1: %2").arg(target, out.errorString()));
    }
    out.close();
    if (!ok) {
        // On any failure the target is deleted, so no partial archive is left behind.
        QFile::remove(target);
    }
    return ok;
}

bool unpackArchive(const QString& archive, const QString& folder, const Progress& progress, QString* error)
{
    // The names are all checked before the first file is written.
    QList<ArchiveEntry> entries;
    if (!listArchive(archive, &entries, error)) {
        return false;
    }
    // A fresh reader starts the second pass from the beginning of the file.
    Reader reader(archive);
    if (!reader.open(error)) {
        return false;
    }
    // Holds the output file of the current entry; make_unique for the next entry destroys the
    // previous QFile, and the last one goes when unpackArchive returns.
    std::unique_ptr<QFile> current;
    entries.clear();
    return reader.readAll(
        &entries,
        [&](const ArchiveEntry& entry) -> QFile* {
            // An existing file of the same name in the folder is truncated and overwritten.
            current = std::make_unique<QFile>(QDir(folder).filePath(entry.name));
            return current->open(QIODevice::WriteOnly | QIODevice::Truncate) ? current.get() : nullptr;
        },
        progress, error);
}

bool listArchive(const QString& archive, QList<ArchiveEntry>* entries, QString* error)
{
    Reader reader(archive);
    // Without a sink or progress the reader only inflates and checks every entry, filling entries
    // with names and sizes.
    return reader.open(error) && reader.readAll(entries, {}, {}, error);
}

} // namespace transfer
