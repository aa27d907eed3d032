/*
 * Builds dBase III tables in memory and writes them to a folder, for the import tests to read as
 * the predecessor's data. OldRegister keeps one Table per file name, each with a Field list and
 * rows of QVariants. Its constructor defines every table's fields first; the row helpers then
 * append rows in that field order. write() hands each table to writeTable, which lays out the
 * header, one 32-byte descriptor per field and the records. When a memo field exists, writeTable
 * also writes a .dbt file filled through MemoWriter, and text reaches character fields and memos
 * through cp1250.
 */
#pragma once

// The tables of the program the councils used before, written byte by byte
// by a small dBase III writer of its own (never the register's engine), with
// a memo file and Windows-1250 text, as that program left them in its Data
// folder.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QtEndian>

namespace oldfix {

// One column descriptor; for D and M fields writeTable fixes the width at 8 and 10 bytes, whatever
// width is set here.
struct Field
{
    // Only the first ten bytes reach the descriptor, so a longer name is cut there.
    QByteArray name;
    char type = 'C'; // C, N, D, M
    int width = 10;
    int decimals = 0;
};

struct Table
{
    // Besides naming the .dbf, this gives the memo file's name, by replacing ".dbf" with ".dbt".
    QString file; // "Identificare.dbf"
    QList<Field> fields;
    // Values in field order; a row shorter than the field list leaves its last fields blank in the
    // record, because row.value(i) gives an invalid QVariant past the end.
    QList<QVariantList> rows;
};

// The letters of Romanian text in Windows-1250; the rest is ASCII.
inline QByteArray cp1250(const QString& text)
{
    // The cedilla and comma-below forms of s and t map to the same bytes here, so either spelling
    // writes the same text.
    static const QMap<QChar, char> letters = {
        {u'ă', char(0xE3)}, {u'Ă', char(0xC3)}, {u'â', char(0xE2)}, {u'Â', char(0xC2)},
        {u'î', char(0xEE)}, {u'Î', char(0xCE)}, {u'ş', char(0xBA)}, {u'Ş', char(0xAA)},
        {u'ţ', char(0xFE)}, {u'Ţ', char(0xDE)}, {u'ș', char(0xBA)}, {u'ț', char(0xFE)},
    };
    QByteArray out;
    for (QChar c : text) {
        // Each UTF-16 unit gives exactly one byte: ASCII as it is, a mapped letter as its byte,
        // any other character as '?', so the byte count equals text.size().
        out += c.unicode() < 128 ? char(c.unicode()) : letters.value(c, '?');
    }
    return out;
}

// Formats an N field as fixed-point with the field's decimals, right-aligned in its width; e.g.
// 14.1 in Cap7's RAND (width 5, 1 decimal) gives " 14.1". With truncation on, a text longer than
// the width keeps only its first width characters.
inline QByteArray numberText(const QVariant& value, const Field& f)
{
    // A missing value becomes a field of blanks, an empty numeric cell.
    if (!value.isValid() || value.isNull()) {
        return QByteArray(f.width, ' ');
    }
    const QByteArray text = QByteArray::number(value.toDouble(), 'f', f.decimals);
    return text.rightJustified(f.width, ' ', true);
}

// dBase III memo file: 512-byte blocks, block 0 holds the next free block,
// each memo ends with two 0x1A bytes.
class MemoWriter
{
public:
    // Block 0 is the header, starting as 512 zero bytes, so the first memo lands in block 1.
    MemoWriter() : m_bytes(512, '\0') {}

    int add(const QString& text)
    {
        // m_bytes always stays a multiple of 512, so its size in blocks is the index of the block
        // this memo starts at.
        const int block = int(m_bytes.size() / 512);
        QByteArray memo = cp1250(text) + "\x1A\x1A";
        // Pads to the next block boundary; e.g. a 24-character text plus two terminators is 26
        // bytes and gets 486 zeros, while a 510-character text fills 512 bytes exactly and gets
        // none.
        memo.append(QByteArray((512 - memo.size() % 512) % 512, '\0'));
        m_bytes += memo;
        return block;
    }
    QByteArray bytes() const
    {
        QByteArray out = m_bytes;
        // Stamps the next free block into a copy's first four bytes; e.g. after two one-block
        // memos the size is 1536 bytes, giving 3.
        qToLittleEndian<quint32>(quint32(out.size() / 512), out.data());
        return out;
    }

private:
    QByteArray m_bytes;
};

// Returns false when the .dbf or the .dbt can't be opened or isn't written in full; the .dbt is
// attempted only after the .dbf succeeded.
inline bool writeTable(const QString& folder, const Table& table)
{
    bool hasMemo = false;
    // Starts at 1 for the flag byte that opens every record.
    int recordLength = 1;
    for (const Field& f : table.fields) {
        hasMemo = hasMemo || f.type == 'M';
        // E.g. Cap5: CODID 10 + ANUL 4 + RAND 3 + NR 8, plus the flag byte, gives 26.
        recordLength += f.type == 'D' ? 8 : f.type == 'M' ? 10 : f.width;
    }
    // The 32-byte table header, 32 bytes per field and the 0x0D terminator; e.g. Cap5's four
    // fields give 161.
    const int headerLength = 32 + 32 * int(table.fields.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = char(hasMemo ? 0x83 : 0x03);
    out[1] = char(109); // 2009
    out[2] = char(12);
    out[3] = char(31);
    // Record count, header length and record length go at offsets 4, 8 and 10, little-endian, as
    // the dBase III header places them.
    qToLittleEndian<quint32>(quint32(table.rows.size()), out.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), out.data() + 10);
    out[29] = char(0xC8); // Windows-1250
    for (const Field& f : table.fields) {
        QByteArray d(32, '\0');
        for (int i = 0; i < f.name.size() && i < 10; ++i) {
            d[i] = f.name.at(i);
        }
        d[11] = f.type;
        d[16] = char(f.type == 'D' ? 8 : f.type == 'M' ? 10 : f.width);
        d[17] = char(f.decimals);
        out += d;
    }
    // Ends the field descriptors; records follow directly after it.
    out += char(0x0D);
    MemoWriter memo;
    for (const QVariantList& row : table.rows) {
        // A blank flag byte marks the record as not deleted.
        out += ' ';
        for (int i = 0; i < table.fields.size(); ++i) {
            const Field& f = table.fields.at(i);
            const QVariant v = row.value(i);
            switch (f.type) {
            case 'N':
                out += numberText(v, f);
                break;
            case 'D':
                // Dates are written as yyyyMMdd; a missing or invalid date becomes eight blanks.
                out += v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                            : QByteArray(8, ' ');
                break;
            case 'M':
                // A memo field holds its block number, right-aligned in ten bytes; empty text
                // writes blanks and adds no block to the .dbt.
                out += v.toString().isEmpty()
                           ? QByteArray(10, ' ')
                           : QByteArray::number(memo.add(v.toString())).rightJustified(10, ' ');
                break;
            default:
                // Character fields take the cp1250 bytes, padded with blanks or cut to the field
                // width.
                out += cp1250(v.toString()).leftJustified(f.width, ' ', true);
                break;
            }
        }
    }
    // End-of-file marker after the last record, also written when the table has no rows.
    out += char(0x1A);
    // Creates the folder and any missing parents before the first file is written.
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(table.file));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
        return false;
    }
    if (hasMemo) {
        QString memoName = table.file;
        memoName.replace(QStringLiteral(".dbf"), QStringLiteral(".dbt"));
        QFile memoFile(QDir(folder).filePath(memoName));
        const QByteArray bytes = memo.bytes();
        return memoFile.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               memoFile.write(bytes) == bytes.size();
    }
    return true;
}

// The old register of one year, built row by row; write() lays down all its
// tables.
class OldRegister
{
public:
    // Every row helper stamps m_year into ANUL; only position() can override it row by row. All
    // fifteen tables are defined here, so write() produces every file, even a table with no rows
    // as a header alone.
    explicit OldRegister(int year = 2009) : m_year(year)
    {
        const Field codid{"CODID", 'N', 10, 0}, anul{"ANUL", 'N', 4, 0}, rand{"RAND", 'N', 3, 0};
        const Field ha{"HA", 'N', 6, 0}, ari{"ARI", 'N', 6, 2};
        // Builds a character field of the given width.
        auto c = [](const char* name, int width) { return Field{name, 'C', width, 0}; };
        define("Identificare.dbf", {codid,
                                    anul,
                                    c("LOCALIT", 40),
                                    {"TIPRA", 'N', 1, 0},
                                    {"VOLUM", 'N', 4, 0},
                                    {"POZ", 'N', 5, 0},
                                    c("SIRUTA", 8),
                                    c("STRADA", 32),
                                    c("NR", 10),
                                    c("ROL", 9),
                                    c("JUDET", 24),
                                    c("LOC", 40),
                                    c("STR2", 32),
                                    c("NR2", 10),
                                    c("DENUMIRE", 68),
                                    c("SIRUES", 8),
                                    c("CODFISCAL", 13),
                                    c("SUBUNIT", 68)});
        define("Cap1.dbf", {codid,
                            anul,
                            {"COD", 'N', 2, 0},
                            c("NUMEP", 60),
                            c("CNP", 13),
                            c("CODSEX", 1),
                            {"DATAN", 'D', 8, 0},
                            c("MENTIUNI", 100)});
        define("Cap2.dbf", {codid,
                            anul,
                            rand,
                            {"AHA", 'N', 6, 0},
                            {"AARI", 'N', 6, 2},
                            {"BHA", 'N', 6, 0},
                            {"BARI", 'N', 6, 2},
                            {"CHA", 'N', 6, 0},
                            {"CARI", 'N', 6, 2},
                            {"IHA", 'N', 6, 0},
                            {"IARI", 'N', 6, 2}});
        define("Tarlale.dbf", {codid,
                               anul,
                               {"CODT", 'N', 10, 0},
                               c("OBS", 60),
                               c("ACT", 40),
                               c("NRACT", 15),
                               c("DATAELIB", 10),
                               c("TARLA", 30),
                               c("NRTARLA", 10),
                               c("NRPARC", 20),
                               c("CATEG", 40),
                               c("NRCAD", 20),
                               c("VECN", 40),
                               c("VECS", 40),
                               c("VECE", 40),
                               c("VECV", 40),
                               c("INTRA", 12),
                               {"SUPRAF", 'N', 10, 4}});
        define("OmTarla.dbf", {{"CODT", 'N', 10, 0}, anul, c("TITULAR", 60)});
        define("PozeTarla.dbf", {{"CODT", 'N', 10, 0}, anul, c("FISIER", 120)});
        define("Cap3.dbf", {codid, anul, rand, ha, ari});
        define("Cap4.dbf", {codid, anul, rand, ha, ari});
        define("Cap5.dbf", {codid, anul, rand, {"NR", 'N', 8, 0}});
        define("Cap6.dbf", {codid, anul, rand, {"NR", 'N', 8, 0}});
        // Cap7's RAND keeps one decimal, so rows such as 14.1 survive the round trip.
        define("Cap7.dbf", {codid, anul, {"RAND", 'N', 5, 1}, {"NR", 'N', 8, 0}});
        define("Cap8.dbf", {codid, anul, rand, {"NR", 'N', 8, 0}});
        define("Cap9.dbf", {codid, anul, rand, {"NR", 'N', 8, 0}});
        define("Cap10.dbf", {codid, anul, rand, {"DETALII", 'N', 10, 2}, c("OBS", 60)});
        // The only memo field, so Cap11 is the only table that gets a .dbt.
        define("Cap11.dbf", {codid, anul, {"MENTIUNI", 'M', 10, 0}});
    }

    int year() const { return m_year; }

    void position(int codid, const QString& locality, int type, int volume, int poz, const QString& siruta,
                  const QString& street, const QString& number, const QString& rol,
                  const QVariantList& more = {}, int year = 0)
    {
        // A year of 0 means the register's year; passing another year writes a position of a
        // different year, e.g. 2008.
        QVariantList row{codid, year ? year : m_year, locality, type, volume, poz, siruta, street, number,
                         rol};
        // Fills the eight columns from JUDET to SUBUNIT from `more`; missing entries become empty
        // strings, and any past the eighth are ignored.
        for (int i = 0; i < 8; ++i) {
            row << more.value(i, QString());
        }
        table("Identificare.dbf").rows << row;
    }
    void member(int codid, int cod, const QString& name, const QString& cnp, const QString& sex,
                const QDate& born, const QString& remarks = {})
    {
        // Values follow Cap1's field order: CODID, ANUL, COD, NUMEP, CNP, CODSEX, DATAN, MENTIUNI.
        table("Cap1.dbf").rows << QVariantList{codid, m_year, cod, name, cnp, sex, born, remarks};
    }
    // Hectares and ares of the columns A, B, C, I.
    void land(int codid, int rand, const QList<double>& haAri)
    {
        QVariantList row{codid, m_year, rand};
        // Values go in field order AHA, AARI, BHA and so on, so the list is pairs of hectares and
        // ares; e.g. {1, 50, ...} puts 1 ha 50 ares in column A.
        for (double v : haAri) {
            row << v;
        }
        table("Cap2.dbf").rows << row;
    }
    void parcel(int codid, int codt, const QVariantList& fields)
    {
        QVariantList row{codid, m_year, codt};
        // The caller's values fill Tarlale's fields after CODT, from OBS through SUPRAF, in order.
        row << fields;
        table("Tarlale.dbf").rows << row;
    }
    void holder(int codt, const QString& name)
    {
        // Holders and photos are keyed by the parcel's CODT, not by household.
        table("OmTarla.dbf").rows << QVariantList{codt, m_year, name};
    }
    void photo(int codt, const QString& file)
    {
        table("PozeTarla.dbf").rows << QVariantList{codt, m_year, file};
    }
    void area(const QString& file, int codid, double rand, int ha, double ari)
    {
        // The file name picks the table; rand is a double for Cap7, while tables with a
        // zero-decimal RAND write it rounded by numberText.
        table(file).rows << QVariantList{codid, m_year, rand, ha, ari};
    }
    void count(const QString& file, int codid, double rand, double nr)
    {
        table(file).rows << QVariantList{codid, m_year, rand, nr};
    }
    void building(int codid, int rand, double details, const QString& obs)
    {
        table("Cap10.dbf").rows << QVariantList{codid, m_year, rand, details, obs};
    }
    void remarks(int codid, const QString& memo)
    {
        table("Cap11.dbf").rows << QVariantList{codid, m_year, memo};
    }

    // A plain household with a head of household, for volumes of any size.
    void households(int firstCodid, int count, const QString& locality, int type, const QString& siruta)
    {
        // Consecutive codids from firstCodid, positions 1 to count, all in volume 1; ROL repeats
        // the codid as text, and each household gets one member with cod 1, sex "1", no CNP and a
        // birth date in 1950.
        for (int i = 0; i < count; ++i) {
            const int codid = firstCodid + i;
            position(codid, locality, type, 1, i + 1, siruta, QStringLiteral("PRINCIPALA"),
                     QString::number(i + 1), QString::number(codid));
            member(codid, 1, QStringLiteral("GOSPODAR%1 ION").arg(codid), QString(), QStringLiteral("1"),
                   QDate(1950, 1, 1));
        }
    }

    bool write(const QString& folder) const
    {
        // Tables are written in the order they were first defined; the first failure ends the loop
        // and leaves the later files unwritten.
        for (const Table& t : m_tables) {
            if (!writeTable(folder, t)) {
                return false;
            }
        }
        return true;
    }

    // Replaces the field list only; rows already added stay.
    void define(const QString& file, const QList<Field>& fields) { table(file).fields = fields; }

    // Finds the table by exact file name or appends a new one; a name not defined in the
    // constructor gets a table with no fields.
    Table& table(const QString& file)
    {
        for (Table& t : m_tables) {
            if (t.file == file) {
                return t;
            }
        }
        m_tables.append(Table{file, {}, {}});
        // The reference points into m_tables and is good only until the next table is appended.
        return m_tables.last();
    }

private:
    int m_year;
    QList<Table> m_tables;
};

} // namespace oldfix
