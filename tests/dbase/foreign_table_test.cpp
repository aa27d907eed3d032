/*
 * Opens tables whose bytes come from raw::table and the raw memo writers rather than from the
 * engine. It then checks what dbase::Database reads from them through fixture::rows, and what it
 * refuses to write. Each slot is data-driven: a _data slot adds rows of bytes and expected
 * results, and the test slot writes them into a fresh QTemporaryDir, opens that folder and
 * compares. Memo tables and damaged tables must stay read-only, and a damaged file must also be
 * left byte for byte as it was written.
 */
#include "fixture.h"
#include "raw_table.h"
#include "test_registry.h"

// Tables written by other programs: other versions and code pages, memo
// files of the three kinds, and files that are damaged.
class ForeignTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a version byte with the memo file written beside Obs.dbf and the 10-byte
    // block pointer stored in the memo column. The memo file names differ in case from row to row,
    // yet each must be found for Obs.dbf.
    void memoKinds_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("memoFile");
        QTest::addColumn<QByteArray>("memo");
        QTest::addColumn<QByteArray>("pointer");
        const QByteArray text = "Mentiune lunga\r\ncu doua randuri \xBA\xFE"; // ş ţ
        QTest::newRow("dBase III") << 0x83 << "OBS.DBT" << raw::memoDbase3(text) << QByteArray("         1");
        QTest::newRow("dBase IV") << 0x8B << "obs.dbt" << raw::memoDbase4(text) << QByteArray("         1");
        // The FoxPro memo has a 512-byte header and 64-byte blocks, so its text starts at block 8
        // (512 / 64), while the dBase memos start at block 1 of 512-byte blocks.
        QTest::newRow("FoxPro") << 0xF5 << "Obs.fpt" << raw::memoFoxPro(text) << QByteArray("         8");
    }

    void memoKinds()
    {
        QFETCH(int, version);
        QFETCH(QString, memoFile);
        QFETCH(QByteArray, memo);
        QFETCH(QByteArray, pointer);
        QTemporaryDir dir;
        // Row 1 points at the memo text; row 2 has a blank pointer, which reads as NULL and so
        // shows as "~".
        QVERIFY(fixture::writeFile(dir.filePath("Obs.dbf"),
                                   raw::table(quint8(version), {{"IDID", 'N', 4}, {"TEXT", 'M', 10}},
                                              {"   1" + pointer, "   2" + QByteArray(10, ' ')})));
        QVERIFY(fixture::writeFile(dir.filePath(memoFile), memo));
        dbase::Database db;
        QVERIFY(db.open(dir.path()));
        QCOMPARE(fixture::rows(db, "SELECT IDID, TEXT FROM OBS ORDER BY IDID"),
                 QStringList({QString::fromUtf8("1|Mentiune lunga\r\ncu doua randuri şţ"), "2|~"}));
        // Memo tables are read, never written.
        QVERIFY(!db.exec("UPDATE OBS SET TEXT = 'x'"));
    }

    void otherVersionsAndCodePages()
    {
        QTemporaryDir dir;
        // Code page 852 (driver 0x64), where "Ş" is 0xB8, with F and I fields.
        QByteArray intField(4, '\0');
        qToLittleEndian<qint32>(-123456, intField.data());
        // Passing {1} marks the second record ("Gone") deleted, so the SELECT returns only the
        // first row; the F text "  -12.50" reads back as -12.5.
        QVERIFY(fixture::writeFile(dir.filePath("FOX.DBF"),
                                   raw::table(0x03, {{"NUME", 'C', 6}, {"VAL", 'F', 8, 2}, {"NR", 'I', 4}},
                                              {"\xB8"
                                               "tefan" +
                                                   QByteArray("  -12.50") + intField,
                                               "Gone  " + QByteArray("    1.00") + intField},
                                              0x64, {1})));
        dbase::Database db;
        QVERIFY(db.open(dir.path()));
        QCOMPARE(fixture::rows(db, "SELECT NUME, VAL, NR FROM Fox"),
                 QStringList({QString::fromUtf8("Ştefan|-12.5|-123456")}));
        // Written back in its own code page.
        QVERIFY(db.exec("UPDATE FOX SET NUME = ?", {QString::fromUtf8("Şa")}));
        // The header is 32 + 3 * 32 + 1 = 129 bytes, and one more byte skips the first record's
        // deletion flag, so the two bytes checked are the start of NUME in the only live record.
        QCOMPARE(fixture::readFile(dir.filePath("FOX.DBF")).mid(32 * 4 + 1 + 1, 2), QByteArray("\xB8"
                                                                                               "a"));
    }

    // Numbers another program wrote that no 64-bit integer holds, or that are
    // no numbers at all, in an integer column and in a key column.
    void numbersPastTheIntegers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("byKey");
        // Each row stores the same 10-character text in both IDVAL and VAL. byKey is the integer a
        // key search should find, or 0 where no key can match; for example "       2.5" reads as 3
        // and is found by 3.
        QTest::newRow("exponent") << QByteArray("    1.5e3 ") << "1500" << 1500;
        QTest::newRow("rounded") << QByteArray("       2.5") << "3" << 3;
        QTest::newRow("past the integers") << QByteArray("     1e300") << "1e+300" << 0;
        QTest::newRow("past the negative integers") << QByteArray("    -1e19 ") << "-1e+19" << 0;
        QTest::newRow("not a number") << QByteArray("       nan") << "~" << 0;
        QTest::newRow("infinite") << QByteArray("      -inf") << "~" << 0;
    }

    void numbersPastTheIntegers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, value);
        QFETCH(int, byKey);
        QTemporaryDir dir;
        QVERIFY(fixture::writeFile(dir.filePath("NR.DBF"),
                                   raw::table(0x03, {{"IDVAL", 'N', 10}, {"VAL", 'N', 10}}, {text + text})));
        dbase::Database db;
        QVERIFY(db.open(dir.path()));
        // Past the 64-bit range the value is still shown as a floating number such as 1e+300,
        // while nan and inf read as NULL.
        QCOMPARE(fixture::rows(db, "SELECT VAL FROM NR"), QStringList({value}));
        // The key index finds the row by its whole value, and nothing else by any.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM NR WHERE IDVAL = ?", {byKey}),
                 QStringList({byKey ? "1" : "0"}));
        // Searching with the text "1e300" finds nothing, even in the row that holds 1e300.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM NR WHERE IDVAL = ?", {QStringLiteral("1e300")}),
                 QStringList({"0"}));
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("readable");

        const QList<raw::Column> columns{{"IDID", 'N', 4}, {"NUME", 'C', 6}};
        const QByteArray good = raw::table(0x03, columns, {"   1Ana   ", "   2Ion   ", "   3Dan   "});
        // With two fields the header is 32 + 2 * 32 + 1 = 97 bytes and each record is 1 + 4 + 6 =
        // 11 bytes; each row below damages a copy of this three-record table.
        const int headerLength = 32 + 64 + 1;

        // 97 + 22 + 5 = 124 bytes keeps two whole records and five bytes of the third, so two rows
        // stay readable.
        QTest::newRow("cut inside the last record")
            << good.left(headerLength + 11 * 2 + 5) << "doar pe primele 2" << 2;
        // The record count at byte 4 is raised to 1000, yet only the 3 records really in the file
        // are read.
        QTest::newRow("count larger than the file") << [&] {
            QByteArray b = good;
            qToLittleEndian<quint32>(1000, b.data() + 4);
            return b;
        }() << "antetul numara 1000" << 3;
        // The record length at byte 10 becomes 12 instead of 11. The 34 bytes after the header
        // then hold two whole 12-byte records, matching the 2 rows expected.
        QTest::newRow("record length too large") << [&] {
            QByteArray b = good;
            qToLittleEndian<quint16>(12, b.data() + 10);
            return b;
        }() << "nu corespunde campurilor" << 2;
        // A record length of 5 is shorter than the fields' 11 bytes, so the table is left out
        // (readable -1).
        QTest::newRow("record length too small") << [&] {
            QByteArray b = good;
            qToLittleEndian<quint16>(5, b.data() + 10);
            return b;
        }() << "mai mica decat a campurilor" << -1;
        // Byte 64 + 11 is the type byte of the second field descriptor, overwritten with 'Z'.
        QTest::newRow("bad field descriptor") << [&] {
            QByteArray b = good;
            b[64 + 11] = 'Z';
            return b;
        }() << "descriptorul campului 2" << -1;
        // Byte 32 + 16 is the width of the first field, set to 0.
        QTest::newRow("field of width zero") << [&] {
            QByteArray b = good;
            b[32 + 16] = 0;
            return b;
        }() << "descriptorul campului 1" << -1;
        // 60 bytes end inside the second field descriptor, well before the 97-byte header the file
        // declares.
        QTest::newRow("header longer than the file") << [&] {
            QByteArray b = good.left(60);
            return b;
        }() << "lungimea antetului" << -1;
        QTest::newRow("too short") << QByteArray("\x03\x01") << "prea scurt" << -1;
        QTest::newRow("not a table") << QByteArray(200, 'x') << "nu este un tabel dBase" << -1;
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QFETCH(int, readable);
        QTemporaryDir dir;
        const QString path = dir.filePath("Cap1.dbf");
        QVERIFY(fixture::writeFile(path, bytes));
        dbase::Database db;
        QVERIFY(db.open(dir.path()));
        const QString problems = db.problems().join('\n');
        QVERIFY2(problems.contains(problem), qPrintable(problems));
        QVERIFY2(problems.contains("Cap1.dbf"), qPrintable(problems));
        // A negative readable means the table is not offered at all; otherwise its readable rows
        // are counted, and an insert and a delete are both refused with the message checked here.
        if (readable < 0) {
            QVERIFY(!db.hasTable("CAP1"));
        } else {
            QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM CAP1"), QStringList{QString::number(readable)});
            // Nothing is written to a damaged table.
            QVERIFY(!db.exec("INSERT INTO CAP1 VALUES (9, 'X')"));
            QVERIFY(db.lastError().contains("deteriorat"));
            QVERIFY(!db.exec("DELETE FROM CAP1"));
        }
        // Neither opening the folder nor the refused writes may change the file.
        QCOMPARE(fixture::readFile(path), bytes);
    }
};

ZAVOK_TEST(ForeignTableTest)
#include "foreign_table_test.moc"
