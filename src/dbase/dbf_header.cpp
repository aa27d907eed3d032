/*
 * Reads, checks and writes the header at the start of a .dbf table. parseHeader turns the raw
 * bytes into a Header of typed fields with byte offsets. It sorts each problem into one of two
 * kinds: a fatal one, which stops every read, and damage, which leaves the records readable.
 * validateFields checks a column list a caller wants to create, and buildHeader lays out the
 * header of an empty table from such a list. stampHeader rewrites the record count, date and
 * change counter in the 32 fixed bytes, which is how writers update a header in place.
 */
#include "dbase/dbf_header.h"

#include <QSet>
#include <QtEndian>

namespace dbase {

namespace {

// Version bytes a table may start with; any other first byte makes parseHeader stop with a fatal
// error before it reads anything else.
bool knownVersion(quint8 v)
{
    switch (v) {
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x43:
    case 0x63:
    case 0x83:
    case 0x8B:
    case 0x8E:
    case 0xCB:
    case 0xE5:
    case 0xF5:
    case 0xFB:
        return true;
    default:
        return false;
    }
}

// These three versions store each field's place in the record inside its descriptor, and keep a
// text column's decimals byte as decimals instead of as a high width byte.
bool isVisualFoxPro(quint8 v)
{
    return v == 0x30 || v == 0x31 || v == 0x32;
}

// Type letters a descriptor may carry; an unknown letter marks the descriptor as damaged, which is
// fatal for the table.
bool knownType(char t)
{
    switch (t) {
    case 'C':
    case 'N':
    case 'F':
    case 'D':
    case 'L':
    case 'I':
    case 'M':
    case 'B':
    case 'G':
    case 'P':
    case 'Y':
    case 'T':
    case '@':
    case '+':
    case 'O':
    case 'V':
    case 'W':
    case 'Q':
    case '0':
        return true;
    default:
        return false;
    }
}

// The widths a field of the type can have, as a text for messages, or
// empty when the width fits. Readers of a type take exactly these bytes.
QString widthRule(const Field& f)
{
    // Empty means the width is accepted; otherwise the text names the allowed range, e.g. an 'N'
    // field of width 25 gives "1-20" and a 'D' field of width 10 gives "8".
    auto within = [&](int low, int high) {
        if (f.width >= low && f.width <= high) {
            return QString();
        }
        return low == high ? QString::number(low) : QStringLiteral("%1-%2").arg(low).arg(high);
    };
    // For types with two allowed widths, e.g. a 'B' field of width 9 gets a text naming both 8 and
    // 10.
    auto oneOf = [&](int a, int b) {
        return f.width == a || f.width == b ? QString() : QStringLiteral("%1 sau %2").arg(a).arg(b);
    };
    switch (f.type) {
    case 'N':
    case 'F':
        return within(1, 20);
    case 'D':
    case 'T':
    case '@':
    case 'O':
    case 'Y':
        return within(8, 8);
    case 'L':
        return within(1, 1);
    case 'I':
    case '+':
        return within(4, 4);
    case 'B':
        // A double in Visual FoxPro, a memo pointer in dBase.
        return oneOf(8, 10);
    case 'M':
    case 'G':
    case 'P':
    case 'W':
        return oneOf(4, 10);
    case 'V':
    case 'Q':
        return within(1, 254);
    // 'C' and the other types knownType accepts but not listed here have no rule beyond
    // parseHeader's nonzero-width check.
    default:
        return {};
    }
}

} // namespace

// Only 'M', 'G' and 'P' columns count here; DbfTable::loadHeader opens a memo file when this is
// true.
bool Header::hasMemo() const
{
    for (const Field& f : fields) {
        if (f.type == 'M' || f.type == 'G' || f.type == 'P') {
            return true;
        }
    }
    return false;
}

// First field whose name matches without regard to case, or -1; duplicate names, which parseHeader
// only reports as damage, resolve to the earliest.
int Header::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Checks a column list for a new table, stopping at the first problem and leaving its message in
// error when error is given. Only 'C', 'N', 'F', 'D' and 'L' columns are accepted, although
// parseHeader reads many more types.
bool validateFields(const FieldList& fields, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error) {
            *error = message;
        }
        return false;
    };
    if (fields.isEmpty()) {
        return fail(QStringLiteral("tabelul nu are nicio coloana"));
    }
    if (fields.size() > 255) {
        return fail(QStringLiteral("tabelul are %1 coloane, cel mult 255 sunt permise").arg(fields.size()));
    }
    QSet<QString> names;
    // Starts at 1 for the deletion flag that leads each record.
    int recordLength = 1;
    for (const FieldSpec& f : fields) {
        const QString upper = f.name.toUpper();
        // Names must be 1-10 ASCII letters, digits or underscores; buildHeader writes at most 10
        // name bytes into a descriptor.
        if (f.name.isEmpty() || f.name.size() > 10) {
            return fail(
                QStringLiteral("numele de coloana \"%1\" trebuie sa aiba 1-10 caractere").arg(f.name));
        }
        for (QChar c : f.name) {
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'_') {
                return fail(QStringLiteral("numele de coloana \"%1\" are caractere nepermise").arg(f.name));
            }
        }
        // Duplicates are found on the upper-cased name, so "Id" and "ID" clash, matching the
        // case-blind lookup of fieldIndex.
        if (names.contains(upper)) {
            return fail(QStringLiteral("coloana %1 apare de doua ori").arg(f.name));
        }
        names.insert(upper);
        bool ok = false;
        switch (f.type) {
        case 'C':
            ok = f.width >= 1 && f.width <= 254 && f.decimals == 0;
            break;
        case 'N':
        case 'F':
            // A numeric column keeps two places besides its decimals: width 5 allows up to 3
            // decimals and refuses 4; no decimals is allowed at any width from 1 to 20.
            ok = f.width >= 1 && f.width <= 20 && f.decimals >= 0 &&
                 (f.decimals == 0 || f.decimals <= f.width - 2);
            break;
        case 'D':
            ok = f.width == 8 && f.decimals == 0;
            break;
        case 'L':
            ok = f.width == 1 && f.decimals == 0;
            break;
        default:
            return fail(QStringLiteral("coloana %1 are un tip necunoscut '%2'")
                            .arg(f.name, QChar::fromLatin1(f.type)));
        }
        if (!ok) {
            return fail(QStringLiteral("coloana %1 are o latime nepermisa (%2 %3.%4)")
                            .arg(f.name, QChar::fromLatin1(f.type))
                            .arg(f.width)
                            .arg(f.decimals));
        }
        recordLength += f.width;
    }
    // The 4000-byte cap counts the flag byte too: three text columns of 254 bytes give 763 and
    // pass.
    if (recordLength > 4000) {
        return fail(
            QStringLiteral("inregistrarea ar avea %1 octeti, cel mult 4000 sunt permisi").arg(recordLength));
    }
    return true;
}

HeaderCheck parseHeader(const QByteArray& fileStart, qint64 fileSize, Header* header)
{
    using namespace header_offsets;
    // Each fatal case returns at once with check.fatal set and readableRecords left at 0; damage
    // accumulates and parsing goes on.
    HeaderCheck check;
    *header = Header{};
    // FixedSize + 1 is the least a header can be: the 32 fixed bytes and a terminator.
    if (fileSize < FixedSize + 1 || fileStart.size() < FixedSize + 1) {
        check.fatal =
            QStringLiteral("fisierul este prea scurt pentru un tabel dBase (%1 octeti)").arg(fileSize);
        return check;
    }
    const auto* b = reinterpret_cast<const uchar*>(fileStart.constData());
    header->version = b[Version];
    if (!knownVersion(header->version)) {
        check.fatal = QStringLiteral("nu este un tabel dBase (octetul de versiune 0x%1)")
                          .arg(header->version, 2, 16, QLatin1Char('0'));
        return check;
    }
    // The year byte counts from 1900; an impossible month or day gives an invalid QDate, not an
    // error.
    header->lastUpdate = QDate(1900 + b[Date], b[Date + 1], b[Date + 2]);
    header->recordCount = qFromLittleEndian<quint32>(b + RecordCount);
    header->headerLength = qFromLittleEndian<quint16>(b + HeaderLength);
    header->recordLength = qFromLittleEndian<quint16>(b + RecordLength);
    header->changeCounter = qFromLittleEndian<quint32>(b + ChangeCounter);
    header->productionIndex = b[ProductionIndex];
    header->languageDriver = b[LanguageDriver];

    if (header->headerLength < FixedSize + 1 || header->headerLength > fileSize) {
        check.fatal =
            QStringLiteral("lungimea antetului (%1) nu se potriveste cu fisierul").arg(header->headerLength);
        return check;
    }
    if (header->recordLength < 2) {
        check.fatal = QStringLiteral("lungimea inregistrarii (%1) este gresita").arg(header->recordLength);
        return check;
    }

    // Descriptors are read only from bytes actually supplied and inside the declared header, so a
    // short fileStart ends the loop early and is then reported as an unterminated list.
    const int available = int(std::min<qint64>(fileStart.size(), header->headerLength));
    const bool foxPro = isVisualFoxPro(header->version);
    qint64 offset = 1;
    int pos = FixedSize;
    bool terminated = false;
    QSet<QString> names;
    while (pos < available) {
        if (b[pos] == 0x0D) {
            terminated = true;
            break;
        }
        // A partial descriptor before the header's end is dropped, which also leaves the list
        // unterminated.
        if (pos + 32 > available) {
            break;
        }
        const uchar* d = b + pos;
        const int index = header->fields.size() + 1;
        int nameLength = 0;
        // The name takes up to 11 bytes, ending at the first zero byte; spaces around it are
        // trimmed.
        while (nameLength < 11 && d[nameLength] != 0) {
            ++nameLength;
        }
        const QString name = QString::fromLatin1(reinterpret_cast<const char*>(d), nameLength).trimmed();
        Field field;
        field.name = name;
        field.type = char(d[11]);
        field.width = d[16];
        field.decimals = d[17];
        // With a width byte of 44 and a decimals byte of 1, a text column is 44 + 256 = 300 bytes
        // wide; the three isVisualFoxPro versions keep the decimals as they are.
        if (field.type == 'C' && field.decimals > 0 && !foxPro) {
            // Text columns wider than 255 keep the high byte in the decimals.
            field.width += field.decimals * 256;
            field.decimals = 0;
        }
        // The name must be non-empty printable ASCII without spaces; otherwise the descriptor is
        // taken as garbage and the table cannot be read.
        bool printable = !name.isEmpty();
        for (QChar c : name) {
            printable = printable && c.unicode() > 0x20 && c.unicode() < 0x7F;
        }
        if (!printable || !knownType(field.type) || field.width == 0) {
            check.fatal = QStringLiteral("descriptorul campului %1 este deteriorat").arg(index);
            return check;
        }
        const QString rule = widthRule(field);
        if (!rule.isEmpty()) {
            check.fatal = QStringLiteral("campul %1 de tip %2 are latimea %3, in loc de %4")
                              .arg(name, QChar::fromLatin1(field.type))
                              .arg(field.width)
                              .arg(rule);
            return check;
        }
        // Decimals must stay below the width, so width 5 allows 4 decimals here, one more than
        // validateFields lets a new table have.
        if ((field.type == 'N' || field.type == 'F') && field.decimals > 0 && field.decimals >= field.width) {
            check.fatal = QStringLiteral("campul %1 are %2 zecimale la latimea %3")
                              .arg(name)
                              .arg(field.decimals)
                              .arg(field.width);
            return check;
        }
        // Type '0' columns are hidden and are left out of the duplicate-name check below.
        field.hidden = field.type == '0';
        // Visual FoxPro stores each field's place in the record; the others
        // follow one another from byte 1.
        qint64 place = foxPro ? qint64(qFromLittleEndian<quint32>(d + 12)) : offset;
        // A stored place of zero falls back to the running offset, as in the sequential versions.
        if (foxPro && place == 0) {
            place = offset;
        }
        // Byte 0 is the deletion flag, so a stored place must be at least 1, and the field must
        // end inside the record.
        if (foxPro && (place < 1 || place + field.width > header->recordLength)) {
            check.fatal =
                QStringLiteral("campul %1 se afla la octetul %2, in afara inregistrarii de %3 octeti")
                    .arg(name)
                    .arg(place)
                    .arg(header->recordLength);
            return check;
        }
        // For sequential layouts the running offset can outgrow the record: widths 10 and 12 end
        // at byte 23, which a record length of 20 cannot hold.
        if (place + field.width > header->recordLength) {
            check.fatal = QStringLiteral("lungimea inregistrarii (%1) este mai mica decat a campurilor (%2)")
                              .arg(header->recordLength)
                              .arg(place + field.width);
            return check;
        }
        field.offset = int(place);
        // Duplicate names are damage, not fatal: records still read, but DbfTable::beginWrite
        // refuses any table with damage.
        if (names.contains(name.toUpper()) && !field.hidden) {
            check.damage << QStringLiteral("campul %1 apare de doua ori").arg(name);
        }
        names.insert(name.toUpper());
        // The offset advances by the width even when a stored place was used, so in sequential
        // layouts it ends one past the last field byte.
        offset += field.width;
        header->fields.append(field);
        pos += 32;
    }
    if (header->fields.isEmpty()) {
        check.fatal = QStringLiteral("antetul nu descrie niciun camp");
        return check;
    }
    if (!terminated) {
        check.damage << QStringLiteral("lista de campuri nu are terminator");
    }
    // Widths 10 and 8 end the running offset at 19, so a stored record length of 20 is reported
    // here; versions that store places may leave spare bytes.
    if (!foxPro && offset != header->recordLength) {
        check.damage << QStringLiteral("lungimea inregistrarii (%1) nu corespunde campurilor (%2)")
                            .arg(header->recordLength)
                            .arg(offset);
    }

    // Counts only whole records after the header: a 1000-byte file with a 97-byte header and
    // 19-byte records has room for 903 / 19 = 47, so a header claiming 50 gives 47 readable
    // records and a damage note.
    const qint64 room = (fileSize - header->headerLength) / header->recordLength;
    check.readableRecords = quint32(std::min<qint64>(room, header->recordCount));
    if (room < qint64(header->recordCount)) {
        check.damage << QStringLiteral(
                            "antetul numara %1 inregistrari, fisierul le cuprinde doar pe primele %2")
                            .arg(header->recordCount)
                            .arg(room);
    }
    return check;
}

// Lays the fields out one after another from byte 1 with their stored places left zero. The header
// takes 32 + 32 * n + 1 bytes, e.g. 129 for three fields; width and decimals go into one byte
// each.
QByteArray buildHeader(const FieldList& fields, quint8 languageDriver, quint8 version)
{
    using namespace header_offsets;
    const int headerLength = FixedSize + 32 * int(fields.size()) + 1;
    int recordLength = 1;
    for (const FieldSpec& f : fields) {
        recordLength += f.width;
    }
    QByteArray out(headerLength, '\0');
    auto* b = reinterpret_cast<uchar*>(out.data());
    b[Version] = version;
    // Zero records and a change counter of zero, dated today.
    stampHeader(out.data(), 0, QDate::currentDate(), 0);
    qToLittleEndian<quint16>(quint16(headerLength), b + HeaderLength);
    qToLittleEndian<quint16>(quint16(recordLength), b + RecordLength);
    b[LanguageDriver] = languageDriver;
    int pos = FixedSize;
    for (const FieldSpec& f : fields) {
        // Names are upper-cased and cut to 10 Latin-1 bytes; the rest of the 11-byte name area
        // stays zero, which ends the name for parseHeader.
        const QByteArray name = f.name.toUpper().toLatin1().left(10);
        memcpy(b + pos, name.constData(), size_t(name.size()));
        b[pos + 11] = uchar(f.type);
        b[pos + 16] = uchar(f.width);
        b[pos + 17] = uchar(f.decimals);
        pos += 32;
    }
    // The terminator is the last byte returned; no records or end-of-file mark follow.
    b[pos] = 0x0D;
    return out;
}

// fixedHeader must hold at least the 32 fixed bytes; only the date, the count and the change
// counter are touched.
void stampHeader(char* fixedHeader, quint32 recordCount, const QDate& date, quint32 changeCounter)
{
    using namespace header_offsets;
    auto* b = reinterpret_cast<uchar*>(fixedHeader);
    // The year is stored as its distance from 1900, clamped into one byte.
    b[Date] = uchar(std::clamp(date.year() - 1900, 0, 255));
    b[Date + 1] = uchar(date.month());
    b[Date + 2] = uchar(date.day());
    qToLittleEndian<quint32>(recordCount, b + RecordCount);
    qToLittleEndian<quint32>(changeCounter, b + ChangeCounter);
}

} // namespace dbase
