/*
 * Writes the other vendor's tables as test fixtures: a memo file IDG2.DBT, then IDG2.DBF and
 * Cap2b.dbf through raw::table, all byte by byte. Each record is a row of fixed-width cells that
 * cell pads or cuts, joined in the same order as the field list passed with it. Texts with a memo
 * are first collected in the order of the people and packed into the memo file, which hands back
 * their block numbers. The record loop then takes those numbers in the same order, so both loops
 * must walk the people alike.
 */
#pragma once

// The other vendor's tables, written byte by byte as that program writes
// them, independently of the engine: Idg2.dbf with its memo file and
// Cap2b.dbf, in code page 852.

#include "../dbase/fixture.h"
#include "../dbase/raw_table.h"

namespace vendor {

// A field's text at its width: numbers to the right, texts to the left.
inline QByteArray cell(const QByteArray& text, int width, bool number = false)
{
    // The third argument, true, cuts a text longer than the width. So cell("101", 8, true) gives
    // five spaces then "101", and a 45-byte name in a 40-wide column keeps its first 40 bytes.
    return number ? text.rightJustified(width, ' ', true) : text.leftJustified(width, ' ', true);
}

// A dBase III memo file of 512-byte blocks holding the texts one after
// another, each from its own block; the block numbers the records point at.
inline QByteArray memoFile(const QList<QByteArray>& texts, QList<int>* blocks)
{
    QByteArray body;
    // Block 0 is the header, so the first text starts at block 1.
    int next = 1;
    for (const QByteArray& text : texts) {
        // One number per text, in the order given; writeVendorTables pops them in that same order.
        blocks->append(next);
        QByteArray memo = text + "\x1A\x1A";
        // Pads to the end of the block: "Are teren in Şercaia" is 20 bytes, 22 with the two 0x1A,
        // and gets 490 zeros to fill 512.
        memo.append(QByteArray(512 - memo.size() % 512, '\0'));
        body += memo;
        // For that 512-byte text next grows by one, from 1 to 2.
        next += int(memo.size() / 512);
    }
    QByteArray header(512, '\0');
    // The header's first four bytes hold, little-endian, the block after the last text; the rest
    // of the header stays zero.
    qToLittleEndian<quint32>(quint32(next), header.data());
    return header + body;
}

// One Idg2 row. When entity is set the record fills the legal-entity columns and leaves NR blank;
// otherwise NR is "12A".
struct Person
{
    int idg;
    QByteArray locality;
    int type;
    int volume;
    int position;
    QByteArray name;
    QByteArray cnp;
    int kinship;
    QByteArray sex;
    QByteArray memo;    // MENTIUNI1, in the memo file
    QByteArray remarks; // MENTIUNI2
    QByteArray entity = {};
};

// The vendor's tables in code page 852 (language driver 0x64), where "Ş" is 0xB8.
inline void writeVendorTables(const QString& folder)
{
    // Three people share IDG 101 with kinship 1 to 3, and only the first has a memo. The fifth is
    // the only one with an entity. The first name is kept as written, lowercase and with a double
    // space.
    const QList<Person> people{
        {101, "Valea", 1, 2, 5, "\xB8tefan ion  mihai", "1800101221144", 1, "1",
         "Are teren in \xB8"
         "ercaia",
         ""},
        {101, "Valea", 1, 2, 5, "popa ana", "", 2, "2", "", "vaduva"},
        {101, "Valea", 1, 2, 5, "stefan radu", "5100101221149", 3, "1", "", ""},
        {205, "Valea", 1, 2, 6, "Marin Gheorghe", "", 1, "1", "", ""},
        {310, "Deal", 3, 1, 1, "Ionescu Dan", "", 1, "1", "", "", "SC Agro SRL"},
    };
    QList<QByteArray> memos;
    for (const Person& p : people) {
        if (!p.memo.isEmpty()) {
            memos << p.memo;
        }
    }
    QList<int> blocks;
    // The memo file is written first because the records need its block numbers.
    QVERIFY(fixture::writeFile(QDir(folder).filePath("IDG2.DBT"), memoFile(memos, &blocks)));
    QList<QByteArray> records;
    for (const Person& p : people) {
        const QByteArray memo =
            p.memo.isEmpty() ? QByteArray(10, ' ') : cell(QByteArray::number(blocks.takeFirst()), 10, true);
        const bool entity = !p.entity.isEmpty();
        // Each cell's width must equal that of its field at the same place in the list below, or
        // every later column shifts in the record.
        records << cell(QByteArray::number(p.idg), 8, true) + cell(p.locality, 30) +
                       cell(QByteArray::number(p.type), 2, true) + cell("54321", 8) +
                       cell(QByteArray::number(p.volume), 4, true) +
                       cell(QByteArray::number(p.position), 5, true) + cell(p.name, 40) +
                       cell(entity ? "" : "12A", 8) + cell(p.cnp, 13) + cell(p.entity, 40) +
                       cell(entity ? "Brasov" : "", 20) + cell(entity ? "Codlea" : "", 20) +
                       cell(entity ? "40223" : "", 8) + cell(entity ? "3" : "", 8) +
                       cell(entity ? "RO123" : "", 13) + cell(QByteArray::number(p.kinship), 2, true) +
                       cell(p.sex, 1) + memo + cell(p.remarks, 20);
    }
    QVERIFY(fixture::writeFile(QDir(folder).filePath("IDG2.DBF"), raw::table(0x83,
                                                                             {{"IDG", 'N', 8},
                                                                              {"COMPONENTA", 'C', 30},
                                                                              {"TIP", 'N', 2},
                                                                              {"SIRUTA", 'C', 8},
                                                                              {"VOLUM", 'N', 4},
                                                                              {"POZITIE", 'N', 5},
                                                                              {"NUME_A", 'C', 40},
                                                                              {"NR", 'C', 8},
                                                                              {"CNP", 'C', 13},
                                                                              {"DENUMIREA_", 'C', 40},
                                                                              {"UNITATE_JU", 'C', 20},
                                                                              {"UNITATE_LO", 'C', 20},
                                                                              {"UNITATE_SI", 'C', 8},
                                                                              {"UNITATE_NR", 'C', 8},
                                                                              {"COD_UNITAT", 'C', 13},
                                                                              {"LEGATURA_2", 'N', 2},
                                                                              {"SEX", 'C', 1},
                                                                              {"MENTIUNI1", 'M', 10},
                                                                              {"MENTIUNI2", 'C', 20}},
                                                                             records, 0x64)));

    // One Cap2b row: MENTIUNI blank, cadastral number "CAD" followed by the entry's id, fixed
    // block and topo numbers, and the inside and outside areas right-aligned.
    const auto parcel = [](int idid, const QByteArray& name, const QByteArray& category, int inside,
                           int outside) -> QByteArray {
        return cell(QByteArray::number(idid), 8, true) + cell("", 40) + cell(name, 30) + cell(category, 30) +
               cell("CAD" + QByteArray::number(idid), 20) + cell("B1", 10) + cell("T5", 10) +
               cell(QByteArray::number(inside), 10, true) + cell(QByteArray::number(outside), 10, true);
    };
    // Two parcels belong to IDG 101 and one to 205, whose name keeps its surrounding spaces. The
    // parcel for 999 matches no row of Idg2.
    QVERIFY(fixture::writeFile(
        QDir(folder).filePath("Cap2b.dbf"),
        raw::table(0x03,
                   {{"ID_INTRARE", 'N', 8},
                    {"MENTIUNI", 'C', 40},
                    {"DENUMIREPA", 'C', 30},
                    {"CAT_FOLOSI", 'C', 30},
                    {"NR_CADASTR", 'C', 20},
                    {"NR_BLOC_FI", 'C', 10},
                    {"NR_TOPO", 'C', 10},
                    {"SUPIN", 'N', 10},
                    {"SUPEX", 'N', 10}},
                   {parcel(205, "  Sub deal ", "Alte terenuri neproductive", 0, 300),
                    parcel(101, "La pod", "Teren arabil", 0, 5000), parcel(999, "Nimanui", "Pasuni", 1, 1),
                    parcel(101, "Livada", "Livezi de pomi", 1200, 0)},
                   0x64)));
}

} // namespace vendor
