#pragma once

// Writes dBase files byte by byte, independently of the engine, for tables
// of other programs: other versions, code pages, memo files and damage.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace raw {

struct Column
{
    QByteArray name;
    char type;
    int width;
    int decimals = 0;
};

// Records are given as their field texts, already padded to the widths;
// a leading '*' in the first text is not used: pass deleted separately.
inline QByteArray table(quint8 version, const QList<Column>& columns, const QList<QByteArray>& records,
                        quint8 languageDriver = 0, const QList<int>& deleted = {})
{
    int recordLength = 1;
    for (const Column& c : columns) {
        recordLength += c.width;
    }
    const int headerLength = 32 + 32 * int(columns.size()) + 1;
    QByteArray out(headerLength, '\0');
    auto* b = reinterpret_cast<uchar*>(out.data());
    b[0] = version;
    b[1] = 111;
    b[2] = 3;
    b[3] = 4;
    qToLittleEndian<quint32>(quint32(records.size()), b + 4);
    qToLittleEndian<quint16>(quint16(headerLength), b + 8);
    qToLittleEndian<quint16>(quint16(recordLength), b + 10);
    b[29] = languageDriver;
    int pos = 32;
    for (const Column& c : columns) {
        memcpy(b + pos, c.name.constData(), size_t(c.name.size()));
        b[pos + 11] = uchar(c.type);
        b[pos + 16] = uchar(c.width);
        b[pos + 17] = uchar(c.decimals);
        pos += 32;
    }
    b[pos] = 0x0D;
    for (int i = 0; i < records.size(); ++i) {
        out.append(deleted.contains(i) ? '*' : ' ');
        out.append(records.at(i));
    }
    out.append('\x1A');
    return out;
}

// Memo files holding one text at the first block after their header: block
// 1 of a dBase file, block 8 of a FoxPro file of 64-byte blocks.
inline QByteArray memoDbase3(const QByteArray& text)
{
    // The text ends at 0x1A 0x1A.
    QByteArray out(512, '\0');
    qToLittleEndian<quint32>(3, out.data());
    QByteArray memo = text + "\x1A\x1A";
    memo.append(QByteArray(512 - memo.size() % 512, '\0'));
    return out + memo;
}

inline QByteArray memoDbase4(const QByteArray& text)
{
    QByteArray out(512, '\0');
    qToLittleEndian<quint16>(512, out.data() + 20);
    QByteArray block("\xFF\xFF\x08\x00", 4);
    block.append(QByteArray(4, '\0'));
    qToLittleEndian<quint32>(quint32(text.size() + 8), block.data() + 4);
    block.append(text);
    block.append(QByteArray(512 - block.size() % 512, '\0'));
    return out + block;
}

inline QByteArray memoFoxPro(const QByteArray& text)
{
    QByteArray out(512, '\0');
    qToBigEndian<quint32>(2, out.data());
    qToBigEndian<quint16>(64, out.data() + 6);
    QByteArray block(8, '\0');
    qToBigEndian<quint32>(1, block.data());
    qToBigEndian<quint32>(quint32(text.size()), block.data() + 4);
    return out + block + text;
}

} // namespace raw
