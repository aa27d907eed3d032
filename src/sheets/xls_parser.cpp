/*
 * Reads a BIFF5 or BIFF8 .xls workbook stream into an XlsBook. Parser first walks the globals
 * substream for the code page, the 1904 date mode, the active tab, the sheet list, the shared
 * strings and the FORMAT and XF records; XlsFormats is finished at the globals' EOF. It then reads
 * each sheet's substream in stream order, turning value records and formula results into cells.
 * m_biff8 decides how strings are read, m_formulaText hands a formula's text on to the STRING
 * record after it, and one cell count is capped across all sheets. Any failure stops the read with
 * a message in *error.
 */
#include "sheets/xls_parser.h"

#include "sheets/biff_records.h"
#include "sheets/xls_formats.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace sheets {

namespace {

using biff::Record;
using biff::RecordCursor;
using biff::RecordReader;

// BOF version words accepted, and the substream kinds the BOF may name.
constexpr quint16 Biff8Version = 0x0600;
constexpr quint16 Biff5Version = 0x0500;
constexpr quint16 GlobalsKind = 0x0005;
constexpr quint16 WorksheetKind = 0x0010;
constexpr quint16 MacroSheetKind = 0x0040;
// Days between the 1904 date system of old Mac workbooks and the 1900 one.
constexpr int Days1904 = 1462;

// Wraps a description of the damage in the common damaged-file sentence.
QString damaged(const QString& what)
{
    return QStringLiteral("Fisierul Excel este deteriorat: %1.").arg(what);
}

// Turns a BIFF error byte into its error text; any code not listed reads as #N/A.
QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default: // 0x2A, and codes no writer uses
        return QStringLiteral("#N/A");
    }
}

// RK packs a number in 32 bits. With bit 1 set, the top 30 bits are a signed integer; otherwise
// they are the top bits of a double whose low 32 bits are zero. Bit 0 set divides the value by
// 100. Example: 0x0F has both bits set, so 15 >> 2 gives 3, then 0.03.
double rkValue(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        // The cast to signed makes the shift keep the integer's sign.
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

// Byte strings of BIFF5 are in the workbook's code page; councils' files
// without one are Windows-1250.
QStringDecoder decoderFor(int codePage)
{
    // Code page 0 and any value not matched below stay windows-1250, and a name Qt cannot decode
    // also falls back to it.
    QByteArray name = "windows-1250";
    if (codePage == 367) {
        name = "US-ASCII";
    } else if (codePage == 10000 || codePage == 32768) {
        name = "macintosh";
    } else if (codePage == 32769) {
        name = "windows-1252";
    } else if (codePage == 874 || (codePage >= 1250 && codePage <= 1258)) {
        name = "windows-" + QByteArray::number(codePage);
    } else if (codePage > 0 && codePage < 1200) {
        name = "cp" + QByteArray::number(codePage);
    }
    QStringDecoder decoder(name.constData());
    return decoder.isValid() ? std::move(decoder) : QStringDecoder("windows-1250");
}

// A sheet listed by BOUNDSHEET: its name and the stream offset of its BOF.
struct SheetEntry
{
    QString name;
    qsizetype offset = 0;
};

// Holds the state shared by the globals and the sheets; one run per stream.
class Parser
{
public:
    explicit Parser(QByteArrayView stream) : m_stream(stream) {}

    bool run(XlsBook* book, QString* error);

private:
    bool readGlobals(QString* error);
    bool readSharedStrings(const Record& record);
    bool readSheet(const SheetEntry& entry, XlsSheet* sheet, qsizetype* end, QString* error);
    bool readCell(const Record& record, XlsSheet* sheet, QString* error);
    void addCell(XlsSheet* sheet, int row, int column, const CellValue& value);
    CellValue number(double value, int xf) const;
    QString byteString(const QByteArray& bytes);
    // Text of LABEL and STRING records: a BIFF8 string, or BIFF5 bytes.
    QString text16(RecordCursor& cursor);

    QByteArrayView m_stream;
    bool m_biff8 = true;
    // With no CODEPAGE record, decoderFor(0) matches no branch and gives windows-1250.
    QStringDecoder m_decoder = decoderFor(0);
    bool m_1904 = false;
    // Only the first WINDOW1 record sets the active tab.
    bool m_window1Seen = false;
    int m_activeTab = 0;
    // Position just after the globals' EOF; no sheet may start before it.
    qsizetype m_globalsEnd = 0;
    std::vector<SheetEntry> m_entries;
    std::vector<QString> m_strings;
    XlsFormats m_formats;
    // Counts the cells of all sheets together and is never reset between sheets.
    qsizetype m_cellCount = 0;
    bool m_tooManyCells = false;
    bool m_formulaText = false; // the last cell is a formula whose text follows
};

QString Parser::byteString(const QByteArray& bytes)
{
    // Resetting keeps a byte sequence cut off at the end of one string from affecting the next.
    m_decoder.resetState();
    return m_decoder.decode(bytes);
}

QString Parser::text16(RecordCursor& cursor)
{
    // BIFF5 text is a u16 byte count followed by the bytes.
    return m_biff8 ? cursor.string16() : byteString(cursor.bytes(cursor.u16()));
}

bool Parser::run(XlsBook* book, QString* error)
{
    if (!readGlobals(error)) {
        return false;
    }
    if (m_entries.empty()) {
        *error = damaged(QStringLiteral("nu are nicio foaie"));
        return false;
    }
    // Sheets are read in stream order and none may start inside the part read
    // before it: offsets pointing back or at each other cannot make the work
    // grow past one pass over the stream.
    std::vector<size_t> order(m_entries.size());
    // The sort is stable, so entries with equal offsets keep table order; the second of two equal
    // offsets then fails the check below.
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return m_entries[a].offset < m_entries[b].offset; });
    // Sheets are added in table order, so book indices match m_entries even though they are read
    // in offset order.
    book->sheets.clear();
    for (const SheetEntry& entry : m_entries) {
        book->sheets.emplace_back(entry.name);
    }
    // Example: offsets 5000 and 3000 read entry 1 first; entry 0 passes only if entry 1 ended at
    // or before 5000.
    qsizetype readUpTo = m_globalsEnd;
    for (size_t index : order) {
        const SheetEntry& entry = m_entries[index];
        if (entry.offset < readUpTo) {
            *error = damaged(QStringLiteral("foaia %1 nu incepe unde arata cuprinsul").arg(entry.name));
            return false;
        }
        if (!readSheet(entry, &book->sheets[index], &readUpTo, error)) {
            return false;
        }
    }
    const int count = int(m_entries.size());
    // activeSheet is 1-based; a tab past the last sheet gives 1.
    book->activeSheet = m_activeTab < count ? m_activeTab + 1 : 1;
    return true;
}

bool Parser::readGlobals(QString* error)
{
    RecordReader reader(m_stream, 0);
    Record record;
    if (!reader.next(&record) || record.type != biff::Bof) {
        *error = QStringLiteral("Fisierul nu este un fisier Excel (.xls).");
        return false;
    }
    RecordCursor bof(m_stream, record);
    const quint16 version = bof.u16();
    const quint16 kind = bof.u16();
    if ((version != Biff8Version && version != Biff5Version) || kind != GlobalsKind) {
        *error = QStringLiteral("Fisierul este intr-o versiune de Excel care nu se poate citi; "
                                "salvati-l ca \"Excel 97-2003\".");
        return false;
    }
    // Every later string read depends on this flag.
    m_biff8 = version == Biff8Version;

    while (reader.next(&record)) {
        RecordCursor c(m_stream, record);
        switch (record.type) {
        case biff::FilePass:
            *error = QStringLiteral("Fisierul este protejat cu parola.");
            return false;
        case biff::CodePage:
            m_decoder = decoderFor(c.u16());
            break;
        case biff::DateMode:
            m_1904 = c.u16() == 1;
            break;
        case biff::Window1:
            if (!m_window1Seen) {
                m_window1Seen = true;
                // Ten bytes are skipped to reach the active tab.
                c.skip(10);
                m_activeTab = c.u16();
            }
            break;
        case biff::BoundSheet: {
            SheetEntry entry;
            entry.offset = c.u32();
            // Two bytes are skipped between the offset and the name.
            c.skip(2);
            entry.name = m_biff8 ? c.string8() : byteString(c.bytes(c.u8()));
            m_entries.push_back(std::move(entry));
            break;
        }
        case biff::Sst:
            // SST is read only in BIFF8; BIFF5 cells carry their own text.
            if (m_biff8 && !readSharedStrings(record)) {
                *error = damaged(QStringLiteral("tabela de texte este incompleta"));
                return false;
            }
            break;
        case biff::Format: {
            const int index = c.u16();
            const QString code = m_biff8 ? c.string16() : byteString(c.bytes(c.u8()));
            m_formats.addFormat(index, code);
            break;
        }
        case biff::Xf:
            c.skip(2);
            m_formats.addXf(c.u16());
            break;
        case biff::Eof:
            m_globalsEnd = reader.position();
            // The formats are finished here, before any sheet asks isDateXf.
            m_formats.finish();
            return true;
        default:
            break;
        }
        // A record whose reads failed is reported with its type in four hex digits and its start
        // position.
        if (!c.ok()) {
            *error = damaged(QStringLiteral("inregistrarea %1 de la pozitia %2 este incompleta")
                                 .arg(record.type, 4, 16, QLatin1Char('0'))
                                 .arg(record.start));
            return false;
        }
    }
    *error = damaged(QStringLiteral("se termina inainte de sfarsitul cuprinsului"));
    // The stream ended before the globals' EOF.
    return false;
}

bool Parser::readSharedStrings(const Record& record)
{
    RecordCursor c(m_stream, record);
    c.u32(); // uses of the strings in cells
    const quint32 count = c.u32();
    // Every string takes at least three bytes: a count the records cannot hold
    // reserves no more than they can.
    m_strings.reserve(std::min<size_t>(count, size_t(record.end - record.start) / 3));
    // The loop stops at count or at the record's end. Fewer strings than count is not an error
    // here, but a LABELSST pointing past them is.
    for (quint32 i = 0; i < count && !c.atEnd(); ++i) {
        const int length = c.u16();
        const quint8 flags = c.u8();
        // Flag 0x08 adds a run count and 0x04 a phonetic block size, each read before the
        // characters.
        const int runs = flags & 0x08 ? c.u16() : 0;
        const qint64 phonetic = flags & 0x04 ? qint64(qint32(c.u32())) : 0;
        // Flag bit 0x01 picks two-byte characters over one-byte ones.
        QString text = c.chars(length, flags & 0x01);
        // Formatting runs and the far-east phonetic block are not kept.
        c.skip(4 * qint64(runs));
        c.skip(phonetic);
        if (!c.ok()) {
            return false;
        }
        m_strings.push_back(std::move(text));
    }
    return c.ok();
}

// Reads one sheet from its BOF to the matching EOF and reports in *end where that EOF ends, so run
// can check the next sheet's start.
bool Parser::readSheet(const SheetEntry& entry, XlsSheet* sheet, qsizetype* end, QString* error)
{
    RecordReader reader(m_stream, entry.offset);
    Record record;
    if (!reader.next(&record) || record.type != biff::Bof) {
        *error = damaged(QStringLiteral("foaia %1 nu incepe unde arata cuprinsul").arg(entry.name));
        return false;
    }
    RecordCursor bof(m_stream, record);
    bof.u16();
    const quint16 kind = bof.u16();
    // Charts and module sheets count as sheets but have no cells.
    const bool hasCells = kind == WorksheetKind || kind == MacroSheetKind;
    m_formulaText = false;
    // Nested BOF and EOF pairs change depth, and only depth-1 records are read as cells.
    int depth = 1; // charts inside the sheet bring their own BOF ... EOF
    while (reader.next(&record)) {
        if (record.type == biff::Bof) {
            ++depth;
        } else if (record.type == biff::Eof) {
            // Only the outer EOF ends the sheet.
            if (--depth == 0) {
                *end = reader.position();
                sheet->finish();
                return true;
            }
        } else if (depth == 1 && hasCells && !readCell(record, sheet, error)) {
            // readCell leaves the error empty for a truncated record, and the generic message with
            // its position is used.
            if (error->isEmpty()) {
                *error = damaged(QStringLiteral("foaia %1 are o celula incompleta la pozitia %2")
                                     .arg(entry.name)
                                     .arg(record.start));
            }
            return false;
        }
    }
    *error = damaged(QStringLiteral("foaia %1 se termina brusc").arg(entry.name));
    return false;
}

// Example: in the 1904 system a date serial of 0 becomes 1462; numbers that are not dates are left
// as stored.
CellValue Parser::number(double value, int xf) const
{
    CellValue cell;
    cell.kind = CellValue::Number;
    cell.number = value;
    cell.isDate = m_formats.isDateXf(xf);
    if (cell.isDate && m_1904) {
        cell.number += Days1904;
    }
    return cell;
}

void Parser::addCell(XlsSheet* sheet, int row, int column, const CellValue& value)
{
    // Rows and columns are 0-based in the file.
    sheet->add(row + 1, column + 1, value);
    // The flag is only checked at the end of readCell, so a whole record's cells go in before the
    // read fails.
    m_tooManyCells = ++m_cellCount > MaxXlsCells;
}

// False with an empty error for a record cut short (the caller names it), or
// with the error for anything else.
bool Parser::readCell(const Record& record, XlsSheet* sheet, QString* error)
{
    RecordCursor c(m_stream, record);
    const quint16 type = record.type;
    // A STRING record counts only while the flag left by a text FORMULA is set; it fills the text
    // of the sheet's last cell.
    if (type == biff::String) {
        if (m_formulaText) {
            m_formulaText = false;
            const QString text = text16(c);
            if (CellValue* cell = sheet->last(); cell && c.ok()) {
                cell->text = text;
            }
        }
        return c.ok();
    }
    if (type != biff::Number && type != biff::Rk && type != biff::MulRk && type != biff::LabelSst &&
        type != biff::Label && type != biff::RString && type != biff::BoolErr && type != biff::Formula) {
        return true;
    }
    // Every cell record clears the flag, so a later STRING cannot reach a different cell.
    m_formulaText = false;
    const int row = c.u16();
    const int column = c.u16();
    // Takes a 0-based column; the message shows it 1-based.
    const auto outsideGrid = [&](qsizetype lastColumn) {
        if (lastColumn < MaxXlsColumns) {
            return false;
        }
        *error = damaged(QStringLiteral("o celula sta dincolo de ultima coloana (%1)").arg(lastColumn + 1));
        return true;
    };
    if (type == biff::MulRk) {
        // A MULRK holds the row, the first column, one 6-byte xf/RK pair per cell and a 2-byte
        // last column, so its length is 6 + 6 × pairs. Example: 24 bytes give 3 cells. A shorter
        // record, or one that does not fit this layout, returns false with an empty error.
        const qsizetype pairs = (record.length() - 6) / 6;
        if (record.length() < 12 || (record.length() - 6) % 6 != 0) {
            return false;
        }
        // The last column is checked before any cell of the record is added.
        if (outsideGrid(column + pairs - 1)) {
            return false;
        }
        for (qsizetype i = 0; i < pairs; ++i) {
            const int xf = c.u16();
            addCell(sheet, row, column + int(i), number(rkValue(c.u32()), xf));
        }
    } else {
        const int xf = c.u16();
        CellValue cell;
        switch (type) {
        case biff::Number:
            cell = number(c.f64(), xf);
            break;
        case biff::Rk:
            cell = number(rkValue(c.u32()), xf);
            break;
        case biff::LabelSst: {
            const quint32 index = c.u32();
            // The index is checked only when it was read; a truncated record leaves empty text and
            // fails the c.ok() check below.
            if (c.ok() && index >= m_strings.size()) {
                *error = damaged(QStringLiteral("o celula cere textul %1, care lipseste").arg(index));
                return false;
            }
            cell.kind = CellValue::Text;
            cell.text = c.ok() ? m_strings[index] : QString();
            break;
        }
        case biff::Label:
        case biff::RString:
            cell.kind = CellValue::Text;
            cell.text = text16(c);
            break;
        case biff::BoolErr: {
            const quint8 value = c.u8();
            // Any nonzero byte counts as an error.
            const bool isError = c.u8();
            cell.kind = isError ? CellValue::Error : CellValue::Boolean;
            if (isError) {
                cell.text = errorText(value);
            } else {
                cell.number = value ? 1 : 0;
            }
            break;
        }
        case biff::Formula: {
            uchar result[8];
            for (uchar& b : result) {
                b = c.u8();
            }
            // Bytes 6 and 7 both 0xFF mark a result that is not a number, whose kind is byte 0;
            // anything else is a little-endian double.
            if (result[6] != 0xFF || result[7] != 0xFF) {
                const quint64 bits = qFromLittleEndian<quint64>(result);
                double value;
                std::memcpy(&value, &bits, sizeof value);
                cell = number(value, xf);
            } else if (result[0] == 0 || result[0] == 3) {
                // 0: the text is in the STRING record that follows; 3: empty text.
                cell.kind = CellValue::Text;
                m_formulaText = result[0] == 0;
            } else if (result[0] == 1) {
                cell.kind = CellValue::Boolean;
                cell.number = result[2] ? 1 : 0;
            } else if (result[0] == 2) {
                cell.kind = CellValue::Error;
                cell.text = errorText(result[2]);
            } else {
                // No cell is added for such a record.
                return c.ok(); // a result kind no writer uses: no value
            }
            cell.isFormula = true;
            break;
        }
        }
        // The grid check comes after the reads, so a truncated record is reported as truncated.
        if (!c.ok() || outsideGrid(column)) {
            return false;
        }
        addCell(sheet, row, column, cell);
    }
    if (m_tooManyCells) {
        *error = QStringLiteral("Fisierul Excel are prea multe celule pentru a fi citit.");
        return false;
    }
    return c.ok();
}

} // namespace

bool parseXlsStream(QByteArrayView stream, XlsBook* book, QString* error)
{
    // A null error pointer is sent to a local string, so the parser can always write its message.
    QString ignored;
    return Parser(stream).run(book, error ? error : &ignored);
}

} // namespace sheets
