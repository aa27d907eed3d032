#include "../dbase/fixture.h"
#include "../dbase/raw_table.h"
#include "store/identifiers.h"
#include "store/schema_setup.h"
#include "test_registry.h"
#include "transfer/vendor_import.h"

namespace {

// A field's text at its width: numbers to the right, texts to the left.
QByteArray cell(const QByteArray& text, int width, bool number = false)
{
    return number ? text.rightJustified(width, ' ', true) : text.leftJustified(width, ' ', true);
}

// A dBase III memo file of 512-byte blocks holding the texts one after
// another, each from its own block; the block numbers the records point at.
QByteArray memoFile(const QList<QByteArray>& texts, QList<int>* blocks)
{
    QByteArray body;
    int next = 1;
    for (const QByteArray& text : texts) {
        blocks->append(next);
        QByteArray memo = text + "\x1A\x1A";
        memo.append(QByteArray(512 - memo.size() % 512, '\0'));
        body += memo;
        next += int(memo.size() / 512);
    }
    QByteArray header(512, '\0');
    qToLittleEndian<quint32>(quint32(next), header.data());
    return header + body;
}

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
void writeVendorTables(const QString& folder)
{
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
    QVERIFY(fixture::writeFile(QDir(folder).filePath("IDG2.DBT"), memoFile(memos, &blocks)));
    QList<QByteArray> records;
    for (const Person& p : people) {
        const QByteArray memo =
            p.memo.isEmpty() ? QByteArray(10, ' ') : cell(QByteArray::number(blocks.takeFirst()), 10, true);
        const bool entity = !p.entity.isEmpty();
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

    const auto parcel = [](int idid, const QByteArray& name, const QByteArray& category, int inside,
                           int outside) -> QByteArray {
        return cell(QByteArray::number(idid), 8, true) + cell("", 40) + cell(name, 30) + cell(category, 30) +
               cell("CAD" + QByteArray::number(idid), 20) + cell("B1", 10) + cell("T5", 10) +
               cell(QByteArray::number(inside), 10, true) + cell(QByteArray::number(outside), 10, true);
    };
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

QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        files.insert(name, fixture::readFile(QDir(folder).filePath(name)));
    }
    return files;
}

} // namespace

// The other vendor's tables converted into an empty register, whole or not at all.
class VendorImportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    int m_next = 0;
    QString m_data;
    QString m_source;

    void makeFolders()
    {
        const QString base = m_root.filePath(QString::number(++m_next));
        m_data = base + "/Data";
        m_source = base + "/vendor";
        QDir().mkpath(m_data);
        QDir().mkpath(m_source);
        dbase::Database db;
        QStringList damaged;
        QVERIFY(db.open(m_data));
        QVERIFY(store::CreateDatabase(db, &damaged, nullptr));
        writeVendorTables(m_source);
    }

    transfer::VendorImportOptions options() const
    {
        transfer::VendorImportOptions options;
        options.dataDir = m_data;
        options.sourceDir = m_source;
        options.userTag = "test - clerk";
        return options;
    }

private Q_SLOTS:
    void convertsTheTables()
    {
        makeFolders();
        const QMap<QString, QByteArray> vendor = folderContents(m_source);
        const transfer::VendorImportResult result = transfer::ImportVendorTables(options());
        QVERIFY2(result.done, qPrintable(result.message));
        QCOMPARE(result.message, QString("Gata!"));
        QCOMPARE(result.volumes, 2);
        QCOMPARE(result.positions, 3);
        QCOMPARE(result.members, 5);
        QCOMPARE(result.parcels, 3);
        QCOMPARE(folderContents(m_source), vendor);

        dbase::Database db;
        QVERIFY(db.open(m_data));
        QCOMPARE(fixture::rows(db,
                               "SELECT IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART FROM VOLUME "
                               "ORDER BY IDVOL"),
                 QStringList({"1|Deal|3|54321|1|1|1", "2|Valea|1|54321|2|2|5"}));
        QCOMPARE(fixture::rows(db,
                               "SELECT IDID, IDVOL, POZ, ROL, NUME1, NR1, CNP1, NUME3, JUD3, LOC3, SIRUTA3, "
                               "NR3, NUMER, CUIR FROM IDENTIFICARE ORDER BY IDID"),
                 QStringList({QString::fromUtf8("101|2|5|0|Ştefan ion mihai|12A|1800101221144|~|~|~|~|~|~|~"),
                              "205|2|6|0|Marin Gheorghe|12A|~|~|~|~|~|~|~|~",
                              "310|1|1|0|~|~|~|SC Agro SRL|Brasov|Codlea|40223|3|Ionescu Dan|RO123"}));
        QCOMPARE(
            fixture::rows(db, "SELECT IDID, RAND, DECEDAT, NUME, PRENUME, CNP, CODSEX, COD, DENUM, DATAN, "
                              "MENTIUNI FROM CAP1 WHERE ANUL = 2010 ORDER BY IDID, RAND"),
            QStringList({QString::fromUtf8("101|1|NU|ŞTEFAN|Ion Mihai|1800101221144|1|1|cap de gospodarie|"
                                           "1980-01-01|Are teren in Şercaia"),
                         "101|2|NU|POPA|Ana|~|2|2|sot/sotie|~|vaduva",
                         "101|3|NU|STEFAN|Radu|5100101221149|1|3|fiu/fiica|2010-01-01|~",
                         "205|1|NU|MARIN|Gheorghe|~|1|1|cap de gospodarie|~|~",
                         "310|1|NU|IONESCU|Dan|~|1|1|cap de gospodarie|~|~"}));
        QCOMPARE(
            fixture::rows(db, "SELECT IDID, ANUL, RAND, TARLA, CATEG, NRCAD, BLOCF, NRTARLA, IDCINEL, SUPIN, "
                              "SUPEX FROM CAP2B ORDER BY IDID, RAND"),
            QStringList({"101|2010|1|La pod|1|CAD101|B1|T5|-1|0|5000",
                         "101|2010|2|Livada|5|CAD101|B1|T5|-1|1200|0",
                         "205|2010|1|Sub deal|7|CAD205|B1|T5|-1|0|300"}));
        const store::SettingsLocation where{m_data, {}};
        QCOMPARE(store::PeekId(where, "IDID"), 311);
        QCOMPARE(store::PeekId(where, "IDVOL"), 3);
    }

    void refusesARegisterInUse()
    {
        makeFolders();
        dbase::Database db;
        QVERIFY(db.open(m_data));
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) VALUES (1, 'X', "
                        "1, 1, 1, 1)"));
        db.close();
        const QMap<QString, QByteArray> before = folderContents(m_data);
        const transfer::VendorImportResult result = transfer::ImportVendorTables(options());
        QVERIFY(!result.done);
        QVERIFY2(result.message.startsWith("Preluarea se face doar intr-un registru gol!"),
                 qPrintable(result.message));
        QCOMPARE(folderContents(m_data), before);
    }

    void refusesAFolderWithoutTheTables()
    {
        makeFolders();
        QVERIFY(QFile::remove(QDir(m_source).filePath("IDG2.DBF")));
        QVERIFY(!transfer::VendorFolderHasTables(m_source));
        const transfer::VendorImportResult result = transfer::ImportVendorTables(options());
        QVERIFY(!result.done);
        QCOMPARE(result.message, QString("In dosarul ales nu se afla tabela idg2.dbf!"));
    }

    void failureHalfWayLeavesTheRegisterEmpty_data()
    {
        QTest::addColumn<int>("calls");
        QTest::newRow("after the first position") << 1;
        QTest::newRow("among the addresses") << 5;
        QTest::newRow("among the members") << 9;
        QTest::newRow("at the last parcel") << 14;
    }

    void failureHalfWayLeavesTheRegisterEmpty()
    {
        QFETCH(int, calls);
        makeFolders();
        transfer::VendorImportOptions failing = options();
        int count = 0;
        failing.proceed = [&count, calls] { return ++count < calls; };
        const transfer::VendorImportResult result = transfer::ImportVendorTables(failing);
        QVERIFY(!result.done);
        QCOMPARE(count, calls);
        dbase::Database db;
        QVERIFY(db.open(m_data));
        for (const QString& table : {"VOLUME", "IDENTIFICARE", "CAP1", "CAP2A", "CAP2B", "CAP11"}) {
            QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM " + table), QStringList{"0"});
        }
        // The register can then be converted whole.
        db.close();
        QVERIFY(transfer::ImportVendorTables(options()).done);
    }
};

ZAVOK_TEST(VendorImportTest)

#include "vendor_import_test.moc"
