#pragma once

// Small BIFF8/BIFF5 workbook streams written record by record, for layouts
// and damage that no writer produces on request.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace biffbuild {

inline QByteArray u8(int value)
{
    return QByteArray(1, char(value));
}

inline QByteArray u16(int value)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(value), b);
    return QByteArray(b, 2);
}

inline QByteArray u32(quint32 value)
{
    char b[4];
    qToLittleEndian<quint32>(value, b);
    return QByteArray(b, 4);
}

inline QByteArray f64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    qToLittleEndian<quint64>(bits, b);
    return QByteArray(b, 8);
}

inline QByteArray record(int type, const QByteArray& data)
{
    return u16(type) + u16(int(data.size())) + data;
}

// Characters as BIFF8 stores them: one byte each when all fit Latin-1.
inline QByteArray chars(const QString& text, bool wide)
{
    if (!wide) {
        return text.toLatin1();
    }
    QByteArray out;
    for (QChar c : text) {
        out += u16(c.unicode());
    }
    return out;
}

inline bool needsWide(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF) {
            return true;
        }
    }
    return false;
}

// XLUnicodeString: 16-bit length, flags, characters.
inline QByteArray string16(const QString& text)
{
    const bool wide = needsWide(text);
    return u16(int(text.size())) + u8(wide ? 1 : 0) + chars(text, wide);
}

inline QByteArray string8(const QString& text)
{
    const bool wide = needsWide(text);
    return u8(int(text.size())) + u8(wide ? 1 : 0) + chars(text, wide);
}

inline QByteArray bof(int kind, int version = 0x0600)
{
    return record(0x0809, u16(version) + u16(kind) + QByteArray(version == 0x0600 ? 12 : 4, '\0'));
}

inline QByteArray eof()
{
    return record(0x000A, {});
}

inline QByteArray cell(int type, int row, int column, int xf, const QByteArray& rest)
{
    return record(type, u16(row) + u16(column) + u16(xf) + rest);
}

inline QByteArray number(int row, int column, double value, int xf = 0)
{
    return cell(0x0203, row, column, xf, f64(value));
}

inline QByteArray labelSst(int row, int column, quint32 index)
{
    return cell(0x00FD, row, column, 0, u32(index));
}

inline QByteArray window1(int activeTab)
{
    return record(0x003D, QByteArray(10, '\0') + u16(activeTab) + u16(0) + u16(1) + u16(600));
}

inline QByteArray format(int index, const QString& code)
{
    return record(0x041E, u16(index) + string16(code));
}

inline QByteArray xf(int formatIndex)
{
    return record(0x00E0, u16(0) + u16(formatIndex) + QByteArray(16, '\0'));
}

struct Sheet
{
    QByteArray name;  // the name field of BOUNDSHEET: string8() in BIFF8
    QByteArray cells; // records between the sheet's BOF and EOF
    int kind = 0x0010;
};

// A workbook stream: BOF, the given globals, one BOUNDSHEET per sheet (at
// the sheet's real offset), EOF, then the sheets.
struct Book
{
    QByteArray globals;
    QList<Sheet> sheets;
    int version = 0x0600;

    QByteArray stream() const
    {
        qsizetype offset = bof(0x0005, version).size() + globals.size() + eof().size();
        for (const Sheet& s : sheets) {
            offset += 4 + 6 + s.name.size();
        }
        QByteArray out = bof(0x0005, version) + globals;
        QByteArray body;
        for (const Sheet& s : sheets) {
            out += record(0x0085, u32(quint32(offset + body.size())) + u16(0) + s.name);
            body += bof(s.kind, version) + s.cells + eof();
        }
        return out + eof() + body;
    }
};

// Points the index-th BOUNDSHEET of a stream at another offset.
inline void setSheetOffset(QByteArray* stream, int index, quint32 offset)
{
    qsizetype pos = 0;
    while (pos + 4 <= stream->size()) {
        const auto* p = reinterpret_cast<const uchar*>(stream->constData()) + pos;
        const int type = qFromLittleEndian<quint16>(p);
        const int length = qFromLittleEndian<quint16>(p + 2);
        if (type == 0x0085 && index-- == 0) {
            qToLittleEndian<quint32>(offset, stream->data() + pos + 4);
            return;
        }
        pos += 4 + length;
    }
}

} // namespace biffbuild
