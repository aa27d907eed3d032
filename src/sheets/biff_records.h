#pragma once

#include <QByteArrayView>
#include <QString>

// The record layer of BIFF5/BIFF8 workbook streams: records, the CONTINUE
// records that carry the rest of a long one, and the fields inside them.
namespace sheets::biff {

enum RecordType : quint16
{
    Formula = 0x0006,
    Eof = 0x000A,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    RString = 0x00D6,
    Xf = 0x00E0,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Rk = 0x027E,
    Format = 0x041E,
    Bof = 0x0809,
};

// A record with the CONTINUE records after it. Positions are offsets in the
// stream; every CONTINUE header between dataEnd and end has been checked.
struct Record
{
    quint16 type = 0;
    qsizetype start = 0;   // the record's header
    qsizetype dataEnd = 0; // end of the record's own data
    qsizetype end = 0;     // after the last CONTINUE

    qsizetype length() const { return dataEnd - start - 4; }
};

class RecordReader
{
public:
    RecordReader(QByteArrayView stream, qsizetype offset);

    // False at the end of the stream, or when a record header is cut off or
    // its length runs past the end (then damaged() is true).
    bool next(Record* record);
    bool damaged() const { return m_damaged; }
    qsizetype position() const { return m_pos; }

private:
    bool header(qsizetype at, quint16* type, qsizetype* dataEnd);

    QByteArrayView m_stream;
    qsizetype m_pos;
    bool m_damaged = false;
};

// Reads the fields of one record in order. Fixed fields run on across a
// CONTINUE header as if it were not there; the characters of a string take
// the flag byte at the start of each CONTINUE into account. Reading past the
// end gives zeros and sets ok() to false for good.
class RecordCursor
{
public:
    RecordCursor(QByteArrayView stream, const Record& record);

    bool ok() const { return !m_failed; }
    bool atEnd() const;

    quint8 u8();
    quint16 u16();
    quint32 u32();
    double f64();
    void skip(qint64 count);
    QByteArray bytes(int count);
    // Characters of a BIFF8 string: one byte each (Latin-1, "compressed") or
    // UTF-16; a CONTINUE the characters run into starts with a byte whose bit 0
    // says which for the rest.
    QString chars(int count, bool wide);
    // A BIFF8 string with a 16-bit (XLUnicodeString) or 8-bit length.
    QString string16();
    QString string8();

private:
    bool read(uchar* out, qsizetype count);
    bool nextPart();

    QByteArrayView m_stream;
    qsizetype m_pos;
    qsizetype m_partEnd;
    qsizetype m_end;
    bool m_failed = false;
};

} // namespace sheets::biff
