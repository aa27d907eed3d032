/*
 * Checks the fixed table schema kept in store. It covers the catalogue of 26 tables with their
 * creation order, file names and column counts, and chosen fields by position with their types and
 * widths. It also checks the column-list strings used to copy rows, the limits each layout must
 * meet for dBase IV, the constant name and title lists, and the case-insensitive lookup by file
 * stem. Every check reads only the schema functions; no file or database is touched.
 */
#include "store/schema.h"
#include "test_registry.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class SchemaTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void catalogue_data();
    void catalogue();
    void fieldAt_data();
    void fieldAt();
    void columnListsFollowLayouts();
    void layoutsFitDbase();
    void constantLists();
    void findTableIgnoresCase();
};

void SchemaTest::catalogue_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("columns");

    // The list order is the order the catalogue must have, so each row pairs a file name with its
    // position; the number is the expected field count.
    const QList<std::pair<const char*, int>> tables{
        {"Volume.DBF", 7},   {"Identificare.DBF", 56}, {"Cap1.DBF", 13},  {"Cap2a.DBF", 92},
        {"Cap2b.DBF", 21},   {"Cap2bTitulari.DBF", 4}, {"Cap2c.DBF", 11}, {"Cap3.DBF", 19},
        {"Cap4a.DBF", 168},  {"Cap4b.DBF", 17},        {"Cap4c.DBF", 19}, {"Cap5a.DBF", 48},
        {"Cap5b.DBF", 56},   {"Cap5c.DBF", 7},         {"Cap5d.DBF", 15}, {"Cap6.DBF", 27},
        {"Cap7.DBF", 146},   {"Cap8.DBF", 160},        {"Cap9.DBF", 63},  {"Cap10a.DBF", 18},
        {"Cap10b.DBF", 162}, {"Cap11.DBF", 41},        {"Cap12.DBF", 3},  {"Cap13.DBF", 3},
        {"LOG.DBF", 5},      {"ADEVERINTE.DBF", 3}};
    // Incremented once per row, so row i is checked against catalogue entry i.
    int index = 0;
    for (const auto& [file, columns] : tables) {
        // The file name also serves as the row's name in the test output.
        QTest::newRow(file) << index++ << QString::fromLatin1(file) << columns;
    }
}

// Creation order, file names and column counts of all 26 tables.
void SchemaTest::catalogue()
{
    QFETCH(int, index);
    QFETCH(QString, fileName);
    QFETCH(int, columns);

    // Checked in every row, so adding or removing a table fails all of them.
    QCOMPARE(store::tableCatalogue().size(), 26);
    const store::TableDef& table = store::tableCatalogue().at(index);
    QCOMPARE(table.fileName, fileName);
    // The name is the stem in upper case: "Cap2bTitulari.DBF" has stem "Cap2bTitulari" and name
    // "CAP2BTITULARI".
    QCOMPARE(table.name, table.fileStem().toUpper());
    QCOMPARE(table.fields.size(), columns);
    // tableNames and tableTitles run parallel to the catalogue, entry for entry.
    QCOMPARE(store::tableNames().at(index), table.name);
    QCOMPARE(store::tableTitles().at(index), table.title);
    // Comparing addresses proves findTable returns the catalogue entry itself rather than a copy.
    QCOMPARE(store::findTable(table.fileStem()), &table);
}

void SchemaTest::fieldAt_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("index"); // negative counts from the end
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("width");

    QTest::newRow("Volume first") << u"VOLUME"_s << 0 << u"IDVOL"_s << 'N' << 10;
    QTest::newRow("Volume last") << u"VOLUME"_s << -1 << u"POZSTART"_s << 'N' << 6;
    QTest::newRow("Identificare first") << u"IDENTIFICARE"_s << 0 << u"IDID"_s << 'N' << 10;
    QTest::newRow("Identificare ROL") << u"IDENTIFICARE"_s << 3 << u"ROL"_s << 'C' << 9;
    QTest::newRow("Identificare NR1") << u"IDENTIFICARE"_s << 8 << u"NR1"_s << 'C' << 32;
    QTest::newRow("Identificare SIRUTA2") << u"IDENTIFICARE"_s << 24 << u"SIRUTA2"_s << 'C' << 8;
    QTest::newRow("Identificare CUIR") << u"IDENTIFICARE"_s << 45 << u"CUIR"_s << 'C' << 13;
    // Identificare has 56 columns, so -1 reaches index 55.
    QTest::newRow("Identificare last") << u"IDENTIFICARE"_s << -1 << u"CODEXPL4"_s << 'C' << 6;
    QTest::newRow("Cap1 DATAN") << u"CAP1"_s << 11 << u"DATAN"_s << 'D' << 8;
    QTest::newRow("Cap1 MENTIUNI") << u"CAP1"_s << 12 << u"MENTIUNI"_s << 'C' << 240;
    QTest::newRow("Cap2a first row") << u"CAP2A"_s << 5 << u"INTRA1"_s << 'N' << 12;
    QTest::newRow("Cap2a last") << u"CAP2A"_s << -1 << u"EXTRA18"_s << 'N' << 12;
    QTest::newRow("Cap2b DATAELIB") << u"CAP2B"_s << 6 << u"DATAELIB"_s << 'D' << 8;
    QTest::newRow("Cap2b last") << u"CAP2B"_s << -1 << u"IDCINEL"_s << 'N' << 10;
    QTest::newRow("Cap2c TOTAL") << u"CAP2C"_s << 5 << u"TOTAL"_s << 'N' << 12;
    QTest::newRow("Cap3 last") << u"CAP3"_s << -1 << u"S17"_s << 'N' << 12;
    QTest::newRow("Cap4a last") << u"CAP4A"_s << -1 << u"S166"_s << 'N' << 12;
    QTest::newRow("Cap5a T1") << u"CAP5A"_s << 3 << u"T1"_s << 'N' << 9;
    QTest::newRow("Cap5b last") << u"CAP5B"_s << -1 << u"N27"_s << 'N' << 9;
    QTest::newRow("Cap7 SEMII1") << u"CAP7"_s << 3 << u"SEMII1"_s << 'N' << 9;
    QTest::newRow("Cap8 last") << u"CAP8"_s << -1 << u"SEMII79"_s << 'N' << 9;
    QTest::newRow("Cap10a C1") << u"CAP10A"_s << 3 << u"C1"_s << 'N' << 12;
    QTest::newRow("Cap10b POC1") << u"CAP10B"_s << 9 << u"POC1"_s << 'N' << 12;
    QTest::newRow("Cap10b TS2") << u"CAP10B"_s << 10 << u"TS2"_s << 'N' << 12;
    QTest::newRow("Cap11 DET1") << u"CAP11"_s << 3 << u"DET1"_s << 'C' << 60;
    // Cap11 has 41 fields, so -3 selects index 38.
    QTest::newRow("Cap11 S19") << u"CAP11"_s << -3 << u"S19"_s << 'N' << 9;
    QTest::newRow("Cap11 last") << u"CAP11"_s << -1 << u"FISIER"_s << 'C' << 240;
    QTest::newRow("Cap13 OBS") << u"CAP13"_s << 2 << u"OBS"_s << 'C' << 120;
    QTest::newRow("LOG DATAL") << u"LOG"_s << 1 << u"DATAL"_s << 'D' << 8;
    QTest::newRow("ADEVERINTE last") << u"ADEVERINTE"_s << -1 << u"SERVESTE"_s << 'C' << 50;
}

void SchemaTest::fieldAt()
{
    QFETCH(QString, table);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(char, type);
    QFETCH(int, width);

    const dbase::FieldList fields = store::tableLayout(table);
    // A negative index is added to the size: -1 on Volume's 7 fields gives 6, its last field.
    const dbase::FieldSpec& field = fields.at(index < 0 ? fields.size() + index : index);
    QCOMPARE(field.name, name);
    QCOMPARE(field.type, type);
    QCOMPARE(field.width, width);
    // Every row expects zero decimals, numeric fields included.
    QCOMPARE(field.decimals, 0);
}

// Rows are copied between folders by these lists, so they must name every
// column in table order.
void SchemaTest::columnListsFollowLayouts()
{
    // Builds "IDID, ANUL, …" from the layout in table order, the form the column-list functions
    // must return.
    const auto names = [](const QString& table) {
        QStringList list;
        for (const dbase::FieldSpec& field : store::tableLayout(table)) {
            list << field.name;
        }
        return list.join(u", "_s);
    };
    QCOMPARE(store::cap1ColumnList(), names(u"CAP1"_s));
    QCOMPARE(store::cap2bColumnList(), names(u"CAP2B"_s));
    // Also pins the first seven CAP2B names, so a reordering applied to both the layout and the
    // list still fails.
    QVERIFY(store::cap2bColumnList().startsWith(u"IDID, ANUL, RAND, MENTIUNI, ACT, NRACT, DATAELIB"_s));
}

// Every layout must be creatable as a dBase IV table.
void SchemaTest::layoutsFitDbase()
{
    for (const store::TableDef& table : store::tableCatalogue()) {
        QSet<QString> seen;
        // Every record begins with one byte for the deletion flag, so the length starts at 1
        // before any field width is added.
        int recordLength = 1; // deletion flag
        for (const dbase::FieldSpec& field : table.fields) {
            // Field names must have 1 to 10 characters; the message names the table and field that
            // fail.
            QVERIFY2(!field.name.isEmpty() && field.name.size() <= 10,
                     qPrintable(table.name + u' ' + field.name));
            QVERIFY2(field.name == field.name.toUpper(), qPrintable(field.name));
            // seen is rebuilt for each table, so only repeats within one table fail.
            QVERIFY2(!seen.contains(field.name), qPrintable(table.name + u" repeats "_s + field.name));
            seen.insert(field.name);
            // Only character, numeric and date fields are allowed.
            QVERIFY(QByteArrayLiteral("CND").contains(field.type));
            recordLength += field.width;
        }
        // Limits of 255 fields and 4000 bytes per record, checked per table after summing its
        // widths.
        QVERIFY2(table.fields.size() <= 255, qPrintable(table.name));
        QVERIFY2(recordLength <= 4000, qPrintable(table.name));
    }
}

void SchemaTest::constantLists()
{
    // The list sizes are checked on their own, apart from the catalogue.
    QCOMPARE(store::tableNames().size(), 26);
    QCOMPARE(store::tableTitles().size(), 26);
    QCOMPARE(store::tableNames().first(), u"VOLUME"_s);
    // Index 5 agrees with the catalogue row for Cap2bTitulari.DBF.
    QCOMPARE(store::tableNames().at(5), u"CAP2BTITULARI"_s);
    QCOMPARE(store::tableNames().last(), u"ADEVERINTE"_s);
    QCOMPARE(store::tableTitles().at(1), u"Identificare - adresa"_s);
    QCOMPARE(store::tableTitles().at(2),
             u"Componenta gospodariei/exploatatiei agricole fara pesonalitate juridica"_s);
    QCOMPARE(store::tableTitles().at(16),
             u"Animale domestice si/sau salbatice crescute in captivitate in conditiile legii."_s);
    QCOMPARE(store::tableTitles().at(23), u"Mentiuni speciale"_s);

    // The whole list is compared, so order matters as well as content.
    QCOMPARE(store::kinshipNames(), QStringList({u"cap de gospodarie"_s, u"sot/sotie"_s, u"fiu/fiica"_s,
                                                 u"alte rude"_s, u"neinrudit"_s}));
    QCOMPARE(store::wallMaterials().size(), 5);
    QCOMPARE(store::wallMaterials().first(), u"beton armat sau prefabricate din beton,"_s);
    QCOMPARE(store::wallMaterials().at(2), u"lemn (barne, bile,etc)"_s);
    QCOMPARE(store::landCategories().size(), 11);
    QCOMPARE(store::landCategories().first(), u"Teren arabil"_s);
    QCOMPARE(store::landCategories().at(4), u"Livezi de pomi, pepiniere pomicole, arbusti fructiferi"_s);
    QCOMPARE(store::landCategories().last(), u"Ape si balti"_s);
}

void SchemaTest::findTableIgnoresCase()
{
    // A mixed-case stem still finds the table.
    const store::TableDef* table = store::findTable(u"cap2bTitulari"_s);
    QVERIFY(table);
    QCOMPARE(table->name, u"CAP2BTITULARI"_s);
    QCOMPARE(table->fileStem(), u"Cap2bTitulari"_s);
    // Both spellings must return the same pointer.
    QCOMPARE(store::findTable(u"Log"_s), store::findTable(u"LOG"_s));
    // hasField ignores case, but "TITULARI" is not found, so a name that only starts with a
    // field's name does not count as that field.
    QVERIFY(table->hasField(u"titular"_s));
    QVERIFY(!table->hasField(u"TITULARI"_s));

    QVERIFY(!store::findTable(u"CAP14"_s));
    // A full file name with its extension is not a stem and finds nothing.
    QVERIFY(!store::findTable(u"Cap2b.DBF"_s));
    // An unknown table gives an empty layout rather than failing.
    QVERIFY(store::tableLayout(u"CAP14"_s).isEmpty());
}

ZAVOK_TEST(SchemaTest)
#include "schema_test.moc"
