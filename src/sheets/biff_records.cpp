/*
 * Walks the records of a BIFF5/BIFF8 workbook stream and reads the fields inside them.
 * RecordReader steps from header to header and folds each run of CONTINUE records into the record
 * before it. RecordCursor then reads one such Record as one byte sequence, skipping the 4-byte
 * CONTINUE headers. Once a read runs past the last part, the cursor stays failed and returns zeros
 * or empty values.
 */
#include "sheets/biff_records.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace sheets::biff {

RecordReader::RecordReader(QByteArrayView stream, qsizetype offset) : m_stream(stream), m_pos(offset)
{
    // An offset outside the stream marks the reader damaged, so next() returns false at once.
    if (m_pos < 0 || m_pos > m_stream.size()) {
        m_damaged = true;
    }
}

bool RecordReader::header(qsizetype at, quint16* type, qsizetype* dataEnd)
{
    // A header is 4 bytes: the type and the data length, both little-endian 16-bit. At offset 100
    // with length 20, dataEnd is 124.
    if (at + 4 > m_stream.size()) {
        return false;
    }
    const auto* p = reinterpret_cast<const uchar*>(m_stream.data()) + at;
    *type = qFromLittleEndian<quint16>(p);
    *dataEnd = at + 4 + qFromLittleEndian<quint16>(p + 2);
    return *dataEnd <= m_stream.size();
}

bool RecordReader::next(Record* record)
{
    // Stopping exactly at the stream's end is a normal end and leaves damaged() false.
    if (m_damaged || m_pos == m_stream.size()) {
        return false;
    }
    quint16 type = 0;
    qsizetype dataEnd = 0;
    if (!header(m_pos, &type, &dataEnd)) {
        m_damaged = true;
        return false;
    }
    record->type = type;
    record->start = m_pos;
    record->dataEnd = dataEnd;
    record->end = dataEnd;
    // A bad header after the record is reported by the next call, not here.
    quint16 nextType = 0;
    qsizetype nextEnd = 0;
    // A CONTINUE met as a record of its own is not merged with later ones. The loop also stops
    // quietly at a header that does not fit, leaving it for the next call to report.
    while (type != Continue && header(record->end, &nextType, &nextEnd) && nextType == Continue) {
        record->end = nextEnd;
    }
    m_pos = record->end;
    return true;
}

RecordCursor::RecordCursor(QByteArrayView stream, const Record& record)
    : m_stream(stream), m_pos(record.start + 4), m_partEnd(record.dataEnd), m_end(record.end)
{
}

bool RecordCursor::atEnd() const
{
    // The cursor is at the end only when the current part is used up and no CONTINUE follows it.
    return m_pos >= m_partEnd && m_partEnd >= m_end;
}

bool RecordCursor::nextPart()
{
    if (m_partEnd >= m_end) {
        return false;
    }
    // The CONTINUE header's length is read without a bounds check; RecordReader checked each such
    // header before it was added to the record.
    const auto* p = reinterpret_cast<const uchar*>(m_stream.data()) + m_partEnd;
    m_pos = m_partEnd + 4;
    m_partEnd = m_pos + qFromLittleEndian<quint16>(p + 2);
    return true;
}

bool RecordCursor::read(uchar* out, qsizetype count)
{
    while (count > 0 && !m_failed) {
        // On reaching a part's end, the next CONTINUE header is skipped and reading goes on; with
        // none left the cursor fails.
        if (m_pos == m_partEnd) {
            if (!nextPart()) {
                m_failed = true;
            }
            continue;
        }
        const qsizetype n = std::min(count, m_partEnd - m_pos);
        if (out) {
            std::memcpy(out, m_stream.data() + m_pos, size_t(n));
            out += n;
        }
        m_pos += n;
        count -= n;
    }
    // After a failure the bytes not read are zero-filled. A call made when already failed zeroes
    // all of them, so u8, u16, u32 and f64 then return 0.
    if (m_failed && out) {
        std::memset(out, 0, size_t(count));
    }
    return !m_failed;
}

quint8 RecordCursor::u8()
{
    uchar b[1];
    read(b, 1);
    return b[0];
}

quint16 RecordCursor::u16()
{
    uchar b[2];
    read(b, 2);
    return qFromLittleEndian<quint16>(b);
}

quint32 RecordCursor::u32()
{
    uchar b[4];
    read(b, 4);
    return qFromLittleEndian<quint32>(b);
}

double RecordCursor::f64()
{
    uchar b[8];
    read(b, 8);
    const quint64 bits = qFromLittleEndian<quint64>(b);
    double value;
    // memcpy reinterprets the 64 bits as an IEEE double without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void RecordCursor::skip(qint64 count)
{
    // A negative count fails the cursor instead of moving it backwards.
    if (count < 0) {
        m_failed = true;
        return;
    }
    read(nullptr, count);
}

QByteArray RecordCursor::bytes(int count)
{
    // A negative count yields an empty array, and any failure returns an empty array rather than a
    // partial one.
    QByteArray out(std::max(count, 0), Qt::Uninitialized);
    if (!read(reinterpret_cast<uchar*>(out.data()), out.size())) {
        return {};
    }
    return out;
}

QString RecordCursor::chars(int count, bool wide)
{
    QString out;
    out.reserve(count);
    while (count > 0 && !m_failed) {
        if (m_pos == m_partEnd) {
            if (!nextPart()) {
                m_failed = true;
                break;
            }
            // Each CONTINUE the characters run into begins with a flag byte whose bit 0 switches
            // between one-byte and two-byte characters. An empty part has no flag byte.
            if (m_pos < m_partEnd) {
                wide = m_stream[m_pos++] & 1;
            }
            continue;
        }
        const auto* p = reinterpret_cast<const uchar*>(m_stream.data()) + m_pos;
        const qsizetype available = m_partEnd - m_pos;
        // In UTF-16 only whole characters are taken: with 5 bytes left, 2 characters are read and
        // 1 byte remains.
        const qsizetype n = std::min<qsizetype>(count, wide ? available / 2 : available);
        if (n == 0) {
            // Half a UTF-16 character before a CONTINUE: no writer splits one.
            m_pos = m_partEnd;
            continue;
        }
        for (qsizetype i = 0; i < n; ++i) {
            out.append(QChar(wide ? qFromLittleEndian<quint16>(p + 2 * i) : p[i]));
        }
        m_pos += wide ? 2 * n : n;
        count -= int(n);
    }
    // A failure returns an empty string, not the characters read before it.
    return m_failed ? QString() : out;
}

QString RecordCursor::string16()
{
    const int count = u16();
    // The flag byte follows the length, so its bit 0 chooses the width of the first characters.
    const bool wide = u8() & 1;
    return chars(count, wide);
}

QString RecordCursor::string8()
{
    const int count = u8();
    const bool wide = u8() & 1;
    return chars(count, wide);
}

} // namespace sheets::biff
