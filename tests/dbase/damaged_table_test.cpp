/*
 * Builds small dBase and FoxPro tables, with memo files where needed, in memory. Each data row of
 * patches() damages one byte range or cuts one file, and writePatched() writes the result into a
 * temporary folder. The same rows then run through three paths: the in-process engine query, the
 * command-line check, and the command-line sql. Each path must report the table's path and a
 * fragment naming the damage. Further tests cover a header that claims more records than the file
 * holds, a memo file with no end marks at all, and a sound memo table that must pass.
 */
#include "dbase/maintenance.h"
#include "fixture.h"
#include "raw_table.h"
#include "test_registry.h"

#include <QProcess>

namespace {

// A table T.dbf, and its memo file when it has one.
struct Files
{
    // Raw bytes of T.dbf as raw::table builds them.
    QByteArray table;
    // Empty when the fixture has no memo file; writePatched then writes only T.dbf.
    QString memoName;
    QByteArray memo;
};

// Its 22 bytes set the lengths the memo rows expect: 30 for dBase IV (22 plus the 8-byte block
// header) and 22 for FoxPro.
const QByteArray MemoText = "Mentiune de pe vremuri";

// Fixture tables by name. "dbase": three plain fields; "foxpro": Visual
// FoxPro, whose descriptors give each field's place in the record; the memo
// tables point their first record at the first memo of the file.
Files fixtureFiles(const QString& name)
{
    // Each record is a 4-character number, a 6-character name and an 8-character date, matching
    // the widths 4, 6 and 8 below.
    const QList<QByteArray> people{"   1Ana   20010203", "   2Ion   19991231"};
    if (name == "dbase") {
        return {raw::table(0x03, {{"IDID", 'N', 4}, {"NUME", 'C', 6}, {"DATAN", 'D', 8}}, people), {}, {}};
    }
    if (name == "foxpro") {
        return {raw::table(0x30, {{"IDID", 'N', 4}, {"NUME", 'C', 6}}, {"   1Ana   ", "   2Ion   "}), {}, {}};
    }
    const QList<raw::Column> memoColumns{{"IDID", 'N', 4}, {"TEXT", 'M', 10}};
    if (name == "dbase3 memo") {
        // Each memo record is a 4-character ID and a 10-character right-justified block number,
        // here block 1.
        return {raw::table(0x83, memoColumns, {"   1         1"}), "T.dbt", raw::memoDbase3(MemoText)};
    }
    if (name == "dbase4 memo") {
        return {raw::table(0x8B, memoColumns, {"   1         1"}), "T.dbt", raw::memoDbase4(MemoText)};
    }
    // Block 8 is the file's first memo at byte 512, so the FoxPro file's blocks are 512 / 8 = 64
    // bytes long.
    return {raw::table(0xF5, memoColumns, {"   1         8"}), "T.fpt", raw::memoFoxPro(MemoText)};
}

// Places in the fixtures: descriptor n starts at 32 * n; records follow the
// header (32 + 32 * fields + 1 bytes); the memo files' first memo is at 512.
constexpr int Descriptor1 = 32;
// Offsets of the second and third descriptors, counting the 32-byte header as descriptor 0.
constexpr int Descriptor2 = 64;
constexpr int Descriptor3 = 96;
// Width, Decimals and Place are byte offsets inside one 32-byte descriptor.
constexpr int Width = 16;
constexpr int Decimals = 17;
constexpr int Place = 12;
// Start of the TEXT pointer in the first record: 32 header + 2 × 32 descriptors + 1 terminator =
// 97, then 1 deletion flag and the 4-byte IDID give 102.
constexpr int MemoPointer = 32 + 64 + 1 + 1 + 4;
constexpr int FirstMemo = 512;

// dBase IV memo block headers store their length little-endian.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// FoxPro memo block headers store their length big-endian.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}

// Writes the fixture into dir with one patch applied to the table or to
// the memo file: bytes at offset, after cutting the file to size (-1: keep
// it whole; -2: remove the file).
void writePatched(const QTemporaryDir& dir)
{
    // QFETCH reads the current test row, so this can only be called from a test whose _data
    // function is patches().
    QFETCH(QString, fixture);
    QFETCH(QString, target);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    Files files = fixtureFiles(fixture);
    // A reference, so the patch and the cut change the Files value that gets written below.
    QByteArray& patched = target == "memo" ? files.memo : files.table;
    if (size >= 0) {
        // With size 0 the file becomes empty, and the replace below with an empty array at offset
        // 0 then leaves it empty.
        patched.truncate(size);
    }
    patched.replace(offset, bytes.size(), bytes);
    QVERIFY(fixture::writeFile(dir.filePath("T.dbf"), files.table));
    // A memo target with size -2 skips writing the memo file, which leaves the table pointing at a
    // missing file.
    if (!files.memoName.isEmpty() && !(target == "memo" && size == -2)) {
        QVERIFY(fixture::writeFile(dir.filePath(files.memoName), files.memo));
    }
}

// Runs the program named by ZAVOK_CLI and returns its exit code, or -1 after a timeout or a crash.
// On -1, out and err are left untouched.
int runCli(const QStringList& args, QString* out, QString* err)
{
    QProcess p;
    p.start(ZAVOK_CLI, args);
    // The 60-second limit turns a hang on damaged input into a failed test.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    *out = QString::fromUtf8(p.readAllStandardOutput());
    *err = QString::fromUtf8(p.readAllStandardError());
    // A crash returns -1, which never equals the 0 or 1 that the tests compare against.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// Damaged tables and memo files: every command that meets one names the
// file and what is wrong with it, and none crashes, hangs, shows bytes that
// are not the table's or reads a damaged value as empty.
class DamagedTableTest : public QObject
{
    Q_OBJECT

    static void patches()
    {
        // fragment is text that each of the three paths must show for the row.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("fragment");

        // Field descriptors.
        QTest::newRow("date of width 3") << "dbase"
                                         << "table" << Descriptor3 + Width << QByteArray("\x03") << -1
                                         << "campul DATAN de tip D are latimea 3";
        // Width 30 is over the limit of 20 that the message names.
        QTest::newRow("number of width 30") << "dbase"
                                            << "table" << Descriptor1 + Width << QByteArray("\x1E") << -1
                                            << "campul IDID de tip N are latimea 30, in loc de 1-20";
        // IDID is 4 wide, so 4 decimals leave no room for a digit or a point.
        QTest::newRow("decimals as wide as the number")
            << "dbase"
            << "table" << Descriptor1 + Decimals << QByteArray("\x04") << -1 << "campul IDID are 4 zecimale";
        // The FoxPro record is 1 flag + 4 + 6 = 11 bytes, and 0x7FFFFFF0 = 2147483632.
        QTest::newRow("offset far past the record")
            << "foxpro"
            << "table" << Descriptor2 + Place << le32(0x7FFFFFF0) << -1
            << "campul NUME se afla la octetul 2147483632, in afara inregistrarii de 11 octeti";
        // quint32(-16) wraps to 4294967280, and the message shows the offset unsigned.
        QTest::newRow("negative offset") << "foxpro"
                                         << "table" << Descriptor2 + Place << le32(quint32(-16)) << -1
                                         << "campul NUME se afla la octetul 4294967280";
        // NUME is 6 wide, so starting at byte 8 it ends at 14, past the 11-byte record.
        QTest::newRow("field running past the record")
            << "foxpro"
            << "table" << Descriptor2 + Place << le32(8) << -1 << "campul NUME se afla la octetul 8";
        // Bytes 10–11 hold the record length. 16 is less than 1 flag + 4 + 6 + 8 = 19.
        QTest::newRow("record shorter than its fields") << "dbase"
                                                        << "table" << 10 << QByteArray("\x10\x00", 2) << -1
                                                        << "lungimea inregistrarii (16) este mai mica";

        // Memo pointers and memo files.
        QTest::newRow("dBase III memo without end mark")
            << "dbase3 memo"
            << "memo" << FirstMemo + int(MemoText.size()) << QByteArray(2, '\0') << -1
            << "fisierul memo T.dbt: memoul de la blocul 1 nu are marcajul de sfarsit";
        // The memo file is 1024 bytes, so block 99 lies far past its end.
        QTest::newRow("dBase III pointer past the end")
            << "dbase3 memo"
            << "table" << MemoPointer << QByteArray("        99") << -1
            << "fisierul memo T.dbt: blocul 99 este dincolo de sfarsitul fisierului (1024 octeti)";
        QTest::newRow("pointer that is no number") << "dbase3 memo"
                                                   << "table" << MemoPointer << QByteArray("       1x2") << -1
                                                   << "campul TEXT: \"1x2\" nu este un numar de bloc memo";
        // Size 0 leaves a zero-byte memo file.
        QTest::newRow("empty memo file")
            << "dbase3 memo"
            << "memo" << 0 << QByteArray() << 0 << "fisierul memo T.dbt: este gol";
        // 300 bytes ends before the 512-byte header does.
        QTest::newRow("memo file cut inside its header")
            << "dbase3 memo"
            << "memo" << 0 << QByteArray() << 300 << "fisierul memo T.dbt: este taiat: are 300 octeti";
        QTest::newRow("memo file missing")
            << "dbase3 memo"
            << "memo" << 0 << QByteArray() << -2 << "fisierul memo T.dbt: lipseste";
        // The first memo's length field sits 4 bytes into its block header.
        QTest::newRow("dBase IV length of 0xFFFFFFFF")
            << "dbase4 memo"
            << "memo" << FirstMemo + 4 << le32(0xFFFFFFFF) << -1
            << "memoul de la blocul 1 are 4294967295 octeti si trece de sfarsitul fisierului (1024 octeti)";
        // Cut to 524 bytes, while the block header claims 30 bytes starting at 512.
        QTest::newRow("dBase IV memo cut short")
            << "dbase4 memo"
            << "memo" << 0 << QByteArray() << FirstMemo + 12
            << "memoul de la blocul 1 are 30 octeti si trece de sfarsitul fisierului (524 octeti)";
        QTest::newRow("FoxPro length of 0xFFFFFFFF")
            << "foxpro memo"
            << "memo" << FirstMemo + 4 << be32(0xFFFFFFFF) << -1
            << "fisierul memo T.fpt: memoul de la blocul 8 are 4294967295 octeti";
        // Cut to 522 bytes: the 8-byte header ends at 520, leaving 2 of the 22 text bytes.
        QTest::newRow("FoxPro memo cut short")
            << "foxpro memo"
            << "memo" << 0 << QByteArray() << FirstMemo + 10
            << "fisierul memo T.fpt: memoul de la blocul 8 are 22 octeti si trece de sfarsitul";
        // Block 3 starts at 3 × 64 = 192, inside the 512-byte header.
        QTest::newRow("FoxPro pointer into the header")
            << "foxpro memo"
            << "table" << MemoPointer << QByteArray("         3") << -1
            << "fisierul memo T.fpt: blocul 3 cade in antetul fisierului";
    }

private Q_SLOTS:
    // All three paths share one row table, so each damage case is checked by the engine, by check
    // and by sql.
    void engine_data() { patches(); }

    void engine()
    {
        QFETCH(QString, fragment);
        QTemporaryDir dir;
        writePatched(dir);
        dbase::Database db;
        QVERIFY(db.open(dir.path()));
        // fixture::rows is expected to return an ERROR: line instead of rows once the table is
        // damaged.
        const QString result = fixture::rows(db, "SELECT * FROM T").join('\n');
        QVERIFY2(result.startsWith("ERROR: ") && result.contains(fragment) &&
                     result.contains(QDir::toNativeSeparators(dir.filePath("T.dbf"))),
                 qPrintable(result));
    }

    void check_data() { patches(); }

    void check()
    {
        QFETCH(QString, fragment);
        QTemporaryDir dir;
        writePatched(dir);
        QString out, err;
        // Exit code 1 means check found a damaged table, and its output line starts with the
        // table's file name.
        QCOMPARE(runCli({"check", dir.path()}, &out, &err), 1);
        QVERIFY2(out.startsWith("T.dbf\t") && out.contains(fragment), qPrintable(out + err));
    }

    void sql_data() { patches(); }

    void sql()
    {
        QFETCH(QString, fragment);
        QTemporaryDir dir;
        writePatched(dir);
        QString out, err;
        // On damage sql exits with 1 and writes the message to stderr.
        QCOMPARE(runCli({"sql", dir.path(), "SELECT * FROM T"}, &out, &err), 1);
        QVERIFY2(err.contains(fragment) && err.contains(QDir::toNativeSeparators(dir.filePath("T.dbf"))),
                 qPrintable(out + err));
    }

    void sqlNamesDamageOfReadableTables()
    {
        // Rows past the end of a cut file cannot be read: the rows printed
        // are not the whole table, and sql says so.
        QTemporaryDir dir;
        QByteArray cut = raw::table(0x03, {{"IDID", 'N', 4}}, {"   1", "   2"});
        // Bytes 4–7 now claim 9 records, while the file holds only 2.
        qToLittleEndian<quint32>(9, cut.data() + 4);
        QVERIFY(fixture::writeFile(dir.filePath("T.dbf"), cut));
        QVERIFY(fixture::writeFile(dir.filePath("U.dbf"), raw::table(0x03, {{"IDID", 'N', 4}}, {"   1"})));
        QString out, err;
        // The lower-case t still finds T. The readable rows are counted, the exit code stays 0,
        // and the shortfall goes to stderr.
        QCOMPARE(runCli({"sql", dir.path(), "SELECT COUNT(*) FROM t"}, &out, &err), 0);
        QCOMPARE(out, QString("COUNT(*)\n2\n"));
        QCOMPARE(err, QDir::toNativeSeparators(dir.filePath("T.dbf")) +
                          ": antetul numara 9 inregistrari, fisierul le cuprinde doar pe primele 2\n");
        // A sound table must leave stderr empty, so the warning above belongs to T alone.
        QCOMPARE(runCli({"sql", dir.path(), "SELECT COUNT(*) FROM U"}, &out, &err), 0);
        QCOMPARE(err, QString());
    }

    void memoFileWithoutEndMarks()
    {
        // Every record points into a memo file of text that never ends: the
        // file is read once, not once per record, and every record is named.
        QTemporaryDir dir;
        QList<QByteArray> records;
        for (int i = 1; i <= 300; ++i) {
            // Record i points at memo block i, so 300 records point at 300 different blocks.
            records << QByteArray::number(i).rightJustified(4) + QByteArray::number(i).rightJustified(10);
        }
        QVERIFY(fixture::writeFile(dir.filePath("T.dbf"),
                                   raw::table(0x83, {{"IDID", 'N', 4}, {"TEXT", 'M', 10}}, records)));
        // A 512-byte header followed by 4 MiB of 'x', so no memo anywhere has an end mark.
        QVERIFY(fixture::writeFile(dir.filePath("T.dbt"), QByteArray(512, '\0') + QByteArray(4 << 20, 'x')));
        QStringList notes;
        const QList<dbase::TableReport> reports = dbase::checkFolder(dir.path(), &notes);
        QCOMPARE(reports.size(), 1);
        const QStringList& problems = reports.first().problems;
        // Ten problems name records one by one, and the eleventh sums up the other 290.
        QCOMPARE(problems.size(), 11);
        QVERIFY2(
            problems.first().startsWith("inregistrarea 1, campul TEXT: fisierul memo T.dbt: memoul de la "
                                        "blocul 1 nu are marcajul de sfarsit"),
            qPrintable(problems.first()));
        QCOMPARE(problems.last(), QString("inca 290 memo-uri nu se pot citi"));
    }

    void soundMemosPassTheCheck()
    {
        QTemporaryDir dir;
        // The unpatched dBase IV fixture, which must count as sound.
        Files files = fixtureFiles("dbase4 memo");
        QVERIFY(fixture::writeFile(dir.filePath("T.dbf"), files.table));
        QVERIFY(fixture::writeFile(dir.filePath(files.memoName), files.memo));
        QString out, err;
        // Exit code 0, with the table listed as its name, a tab and 1.
        QCOMPARE(runCli({"check", dir.path()}, &out, &err), 0);
        QCOMPARE(out, QString("T.dbf\t1\n"));
        QCOMPARE(runCli({"sql", dir.path(), "SELECT TEXT FROM T"}, &out, &err), 0);
        // The memo must come back as exactly the 22 bytes of MemoText.
        QCOMPARE(out, "TEXT\n" + QString::fromLatin1(MemoText) + "\n");
    }
};

ZAVOK_TEST(DamagedTableTest)
#include "damaged_table_test.moc"
