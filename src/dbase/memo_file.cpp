/*
 * Reads the memo texts of a table from its .dbt or .fpt file. open finds the file, checks its
 * 512-byte header and picks the kind and the block size. Any problem is kept in m_problem, so
 * every later read fails with the same message. read turns a block number into a byte offset and,
 * by kind, reads either a length-prefixed FoxPro memo, a dBase IV memo with its 8-byte header, or
 * text up to the 0x1A end mark. Every offset is checked against the file size taken at open.
 */
#include "dbase/memo_file.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace dbase {

namespace {

// No memo of a register is anywhere near this; a longer one is damage.
constexpr qint64 MaxMemoBytes = 16 * 1024 * 1024;
// Every kind starts with a header of this size; memos lie after it.
constexpr qint64 HeaderBytes = 512;
// Size of each piece read while scanning for the end mark.
constexpr qint64 ScanChunkBytes = 64 * 1024;
constexpr char EndMark = 0x1A;

// Table version bytes for which locate and open look for an .fpt file instead of a .dbt.
bool isFoxProTable(quint8 version)
{
    return version == 0xF5 || version == 0x30 || version == 0x31 || version == 0xFB;
}

} // namespace

QString MemoFile::locate(const QString& tablePath, quint8 tableVersion)
{
    const QFileInfo info(tablePath);
    // The stem is completeBaseName, so a table named a.b.dbf looks for a.b.dbt or a.b.fpt.
    const QString wanted = info.completeBaseName() +
                           (isFoxProTable(tableVersion) ? QStringLiteral(".fpt") : QStringLiteral(".dbt"));
    // The folder is listed and names are compared without regard to case, so the file is found
    // whatever case it has on disk. The first match in listing order wins, and the result is empty
    // when nothing matches.
    const QStringList entries = info.dir().entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
            return info.dir().filePath(entry);
        }
    }
    return {};
}

bool MemoFile::fail(const QString& what, QString* error) const
{
    if (error) {
        *error = QStringLiteral("fisierul memo %1: %2").arg(m_name, what);
    }
    return false;
}

bool MemoFile::open(const QString& tablePath, quint8 tableVersion, QString* error)
{
    const QString path = locate(tablePath, tableVersion);
    const QFileInfo table(tablePath);
    // The name is set even when no file was found, so the messages can name the file that was
    // expected.
    m_name = path.isEmpty()
                 ? table.completeBaseName() +
                       (isFoxProTable(tableVersion) ? QStringLiteral(".fpt") : QStringLiteral(".dbt"))
                 : QFileInfo(path).fileName();
    // State from an earlier open is cleared, so a reopened object keeps no old problem or end-mark
    // limit.
    m_problem.clear();
    m_noEndMarkFrom = -1;
    // A failed open stores its message in m_problem, which read() returns from then on, and also
    // hands it to the caller.
    auto broken = [&](const QString& what) {
        fail(what, &m_problem);
        if (error) {
            *error = m_problem;
        }
        return false;
    };
    if (path.isEmpty()) {
        return broken(QStringLiteral("lipseste"));
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        return broken(QStringLiteral("nu se poate deschide (%1)").arg(m_file.errorString()));
    }
    m_size = m_file.size();
    if (m_size == 0) {
        return broken(QStringLiteral("este gol"));
    }
    if (m_size < HeaderBytes) {
        return broken(QStringLiteral("este taiat: are %1 octeti, mai putin decat antetul de %2")
                          .arg(m_size)
                          .arg(HeaderBytes));
    }
    const QByteArray head = m_file.read(HeaderBytes);
    if (head.size() != HeaderBytes) {
        return broken(QStringLiteral("antetul nu se poate citi (%1)").arg(m_file.errorString()));
    }
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    // FoxPro keeps the block size big-endian at byte 6. A zero there is read as 64.
    if (path.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive)) {
        m_kind = Kind::FoxPro;
        m_blockSize = qFromBigEndian<quint16>(b + 6);
        if (m_blockSize == 0) {
            m_blockSize = 64;
        }
    } else if (tableVersion == 0x8B || tableVersion == 0x8E || tableVersion == 0xCB) {
        m_kind = Kind::DBase4;
        m_blockSize = qFromLittleEndian<quint16>(b + 20);
        if (m_blockSize == 0) {
            m_blockSize = 512;
        }
    } else {
        m_kind = Kind::DBase3;
        m_blockSize = 512;
    }
    return true;
}

// Succeeds only when exactly length bytes are read at offset. A short read leaves out empty.
bool MemoFile::readAt(qint64 offset, qint64 length, QByteArray* out, QString* error) const
{
    out->resize(length);
    if (!m_file.seek(offset) || m_file.read(out->data(), length) != length) {
        out->clear();
        return fail(
            QStringLiteral("citirea de la octetul %1 a esuat (%2)").arg(offset).arg(m_file.errorString()),
            error);
    }
    return true;
}

bool MemoFile::read(quint32 block, QByteArray* out, QString* error) const
{
    out->clear();
    if (!m_problem.isEmpty()) {
        if (error) {
            *error = m_problem;
        }
        return false;
    }
    // Block 0 means the record has no memo. The result is empty and is not an error.
    if (block == 0) {
        return true;
    }
    // Block 3 with 512-byte blocks starts at 1536. Block 1 with 64-byte FoxPro blocks starts at
    // 64, which lies inside the header and is rejected.
    const qint64 start = qint64(block) * m_blockSize;
    if (start < HeaderBytes) {
        return fail(QStringLiteral("blocul %1 cade in antetul fisierului").arg(block), error);
    }
    if (start >= m_size) {
        return fail(QStringLiteral("blocul %1 este dincolo de sfarsitul fisierului (%2 octeti)")
                        .arg(block)
                        .arg(m_size),
                    error);
    }
    auto pastEnd = [&](qint64 length) {
        return fail(QStringLiteral("memoul de la blocul %1 are %2 octeti si trece de sfarsitul fisierului "
                                   "(%3 octeti)")
                        .arg(block)
                        .arg(length)
                        .arg(m_size),
                    error);
    };
    QByteArray head;
    if (m_kind == Kind::FoxPro) {
        if (start + 8 > m_size) {
            return pastEnd(8);
        }
        if (!readAt(start, 8, &head, error)) {
            return false;
        }
        // Bytes 4 to 7 of a FoxPro memo hold the big-endian length of the text after its 8-byte
        // header. The past-end check comes before the size limit, so a length that runs past the
        // file is reported as such.
        const qint64 length = qFromBigEndian<quint32>(head.constData() + 4);
        if (start + 8 + length > m_size) {
            return pastEnd(length);
        }
        if (length > MaxMemoBytes) {
            return fail(
                QStringLiteral("memoul de la blocul %1 are %2 octeti, prea mult").arg(block).arg(length),
                error);
        }
        return readAt(start + 8, length, out, error);
    }
    // Only a block that starts with FF FF 08 00 carries a length. Without that marker, or when
    // fewer than 8 bytes remain, the memo is scanned for its end mark as in dBase III.
    if (m_kind == Kind::DBase4 && start + 8 <= m_size) {
        if (!readAt(start, 8, &head, error)) {
            return false;
        }
        if (uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFF && head[2] == 0x08 && head[3] == 0) {
            // The length counts the eight bytes of the memo's own header.
            const qint64 length = qFromLittleEndian<quint32>(head.constData() + 4);
            if (length < 8) {
                return fail(
                    QStringLiteral("memoul de la blocul %1 are lungimea gresita %2").arg(block).arg(length),
                    error);
            }
            // A length of 108 at offset 1024 needs a file of at least 1132 bytes, and the text is
            // the 100 bytes after the header.
            if (start + length > m_size) {
                return pastEnd(length);
            }
            if (length - 8 > MaxMemoBytes) {
                return fail(QStringLiteral("memoul de la blocul %1 are %2 octeti, prea mult")
                                .arg(block)
                                .arg(length - 8),
                            error);
            }
            return readAt(start + 8, length - 8, out, error);
        }
    }
    return readToEndMark(start, block, out, error);
}

bool MemoFile::readToEndMark(qint64 start, quint32 block, QByteArray* out, QString* error) const
{
    auto noMark = [&] {
        return fail(QStringLiteral("memoul de la blocul %1 nu are marcajul de sfarsit").arg(block), error);
    };
    // A memo that starts in the tail already known to hold no end mark fails at once, without
    // reading.
    if (m_noEndMarkFrom >= 0 && start >= m_noEndMarkFrom) {
        return noMark();
    }
    // The scan stops where the mark-free tail begins, since no mark can lie past it.
    const qint64 end = m_noEndMarkFrom >= 0 ? m_noEndMarkFrom : m_size;
    QByteArray chunk;
    qint64 pos = start;
    while (pos < end) {
        if (!readAt(pos, std::min(ScanChunkBytes, end - pos), &chunk, error)) {
            out->clear();
            return false;
        }
        const void* mark = std::memchr(chunk.constData(), EndMark, size_t(chunk.size()));
        // The bytes of this chunk that belong to the memo: those before the mark, or the whole
        // chunk when it has no mark.
        const qint64 taken = mark ? static_cast<const char*>(mark) - chunk.constData() : chunk.size();
        // Past the limit the scan goes on only to learn where the text ends.
        if (pos - start + taken > MaxMemoBytes) {
            out->clear();
        } else {
            out->append(chunk.constData(), taken);
        }
        if (mark) {
            if (pos - start + taken > MaxMemoBytes) {
                return fail(QStringLiteral("memoul de la blocul %1 are %2 octeti, prea mult")
                                .arg(block)
                                .arg(pos - start + taken),
                            error);
            }
            return true;
        }
        pos += chunk.size();
    }
    out->clear();
    // No mark runs from here to the end of the file. Storing start lowers the limit, so later
    // scans stop here and memos starting at or after it fail without a read.
    m_noEndMarkFrom = start;
    return noMark();
}

} // namespace dbase
