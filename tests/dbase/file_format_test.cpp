/*
 * Checks that tables the engine creates have the dBase IV layout byte for byte, and that values go
 * in and come back as the tests expect. One test reads the raw header, descriptors and record
 * bytes of a new table. A data-driven round trip writes one value per row and compares both the
 * value read back and the bytes stored. Other tests check that bad values and bad column lists are
 * refused without side effects, that a 168-column table works, and that the production-index flag
 * can be cleared.
 */
#include "dbase/dbf_header.h"
#include "dbase/table_files.h"
#include "fixture.h"
#include "test_registry.h"

#include <QtEndian>

using dbase::FieldSpec;

// What the engine writes must be a plain dBase IV table any reader opens,
// and every value must come back as it went in.
class FileFormatTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headerLayout()
    {
        fixture::Folder f;
        QVERIFY(f.db.createTable("Volume", {FieldSpec::number("IDVOL", 10), FieldSpec::text("LOCALIT", 40),
                                            FieldSpec::date("DATA"), FieldSpec::logical("OK"),
                                            FieldSpec::number("SUP", 12, 2)}));
        QVERIFY(f.db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT) VALUES (7, 'Sat')"));
        const QByteArray bytes = fixture::readFile(f.path("Volume.dbf"));
        const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
        // Byte 0 is the version byte, and bytes 4–7 hold the record count, 1 after the single
        // INSERT.
        QCOMPARE(b[0], uchar(0x03));
        QCOMPARE(qFromLittleEndian<quint32>(b + 4), 1u);
        const int headerLength = qFromLittleEndian<quint16>(b + 8);
        const int recordLength = qFromLittleEndian<quint16>(b + 10);
        // 32-byte header + 5 descriptors × 32 + 1 terminator = 193.
        QCOMPARE(headerLength, 32 + 5 * 32 + 1);
        // The deletion flag plus the widths 10 + 40 + 8 + 1 + 12 give 72.
        QCOMPARE(recordLength, 1 + 10 + 40 + 8 + 1 + 12);
        QCOMPARE(b[29], uchar(0xC8));
        // The header ends with the 0x0D terminator.
        QCOMPARE(b[headerLength - 1], uchar(0x0D));
        // Second descriptor: name, type, width, decimals.
        QCOMPARE(QByteArray(bytes.constData() + 64, 7), QByteArray("LOCALIT"));
        QCOMPARE(char(b[64 + 11]), 'C');
        QCOMPARE(int(b[64 + 16]), 40);
        // Byte 17 of the fifth descriptor at 160 holds the decimals of SUP.
        QCOMPARE(int(b[32 * 5 + 17]), 2);
        // Header, one record and the trailing 0x1A end-of-file byte.
        QCOMPARE(bytes.size(), headerLength + recordLength + 1);
        QCOMPARE(bytes.back(), char(0x1A));
        const QByteArray record = bytes.mid(headerLength, recordLength);
        // A blank deletion flag and then IDVOL right-justified in 10 characters.
        QCOMPARE(record.left(11), QByteArray("          7"));
        QCOMPARE(record.mid(11, 40), QByteArray("Sat").leftJustified(40, ' '));
        // The date left out of the INSERT is stored as 8 blanks.
        QCOMPARE(record.mid(51, 8), QByteArray(8, ' '));
    }

    void roundTrip_data()
    {
        QTest::addColumn<FieldSpec>("field");
        QTest::addColumn<QVariant>("in");
        QTest::addColumn<QVariant>("out");
        QTest::addColumn<QByteArray>("stored");

        // Numbers without decimals come back as qlonglong, and numbers with decimals as double.
        QTest::newRow("whole number") << FieldSpec::number("N", 10) << QVariant(1234567)
                                      << QVariant(1234567LL) << QByteArray("   1234567");
        QTest::newRow("negative") << FieldSpec::number("N", 6) << QVariant(-42) << QVariant(-42LL)
                                  << QByteArray("   -42");
        QTest::newRow("full width") << FieldSpec::number("N", 6) << QVariant(999999) << QVariant(999999LL)
                                    << QByteArray("999999");
        QTest::newRow("zero") << FieldSpec::number("N", 12) << QVariant(0) << QVariant(0LL)
                              << QByteArray("           0");
        QTest::newRow("empty number")
            << FieldSpec::number("N", 6) << QVariant() << QVariant() << QByteArray("      ");
        // 2.5 rounds away from zero to 3.
        QTest::newRow("real rounded to whole")
            << FieldSpec::number("N", 6) << QVariant(2.5) << QVariant(3LL) << QByteArray("     3");
        QTest::newRow("number as text")
            << FieldSpec::number("N", 6) << QVariant("  17 ") << QVariant(17LL) << QByteArray("    17");
        QTest::newRow("decimals") << FieldSpec::number("N", 8, 2) << QVariant(12.345) << QVariant(12.35)
                                  << QByteArray("   12.35");
        QTest::newRow("negative decimals")
            << FieldSpec::number("N", 8, 3) << QVariant(-0.5) << QVariant(-0.5) << QByteArray("  -0.500");
        QTest::newRow("big whole") << FieldSpec::number("N", 18) << QVariant(123456789012345678LL)
                                   << QVariant(123456789012345678LL) << QByteArray("123456789012345678");
        QTest::newRow("text") << FieldSpec::text("C", 8) << QVariant("abc") << QVariant("abc")
                              << QByteArray("abc     ");
        QTest::newRow("text cut to width")
            << FieldSpec::text("C", 4) << QVariant("abcdef") << QVariant("abcd") << QByteArray("abcd");
        QTest::newRow("leading blanks kept")
            << FieldSpec::text("C", 5) << QVariant("  x") << QVariant("  x") << QByteArray("  x  ");
        // An empty string comes back as null.
        QTest::newRow("empty text") << FieldSpec::text("C", 3) << QVariant("") << QVariant()
                                    << QByteArray("   ");
        QTest::newRow("romanian letters")
            << FieldSpec::text("C", 10) << QVariant(QString::fromUtf8("ăâîşţĂÂÎŞŢ"))
            << QVariant(QString::fromUtf8("ăâîşţĂÂÎŞŢ"))
            << QByteArray("\xE3\xE2\xEE\xBA\xFE\xC3\xC2\xCE\xAA\xDE");
        // The comma-below letters are stored as their cedilla forms, so they read back changed.
        QTest::newRow("comma below stored as cedilla")
            << FieldSpec::text("C", 4) << QVariant(QString::fromUtf8("șțȘȚ"))
            << QVariant(QString::fromUtf8("şţŞŢ")) << QByteArray("\xBA\xFE\xAA\xDE");
        QTest::newRow("quotes and semicolons")
            << FieldSpec::text("C", 20) << QVariant("O'Neil \"; DROP") << QVariant("O'Neil \"; DROP")
            << QByteArray("O'Neil \"; DROP      ");
        QTest::newRow("iso date") << FieldSpec::date("D") << QVariant("2012-02-29") << QVariant("2012-02-29")
                                  << QByteArray("20120229");
        // Dates given in day.month.year form are stored as YYYYMMDD and read back in ISO form.
        QTest::newRow("dotted date") << FieldSpec::date("D") << QVariant("01.12.1950")
                                     << QVariant("1950-12-01") << QByteArray("19501201");
        QTest::newRow("QDate") << FieldSpec::date("D") << QVariant(QDate(2014, 5, 6))
                               << QVariant("2014-05-06") << QByteArray("20140506");
        QTest::newRow("empty date") << FieldSpec::date("D") << QVariant() << QVariant()
                                    << QByteArray("        ");
        // Logical values read back as 1 or 0.
        QTest::newRow("logical true")
            << FieldSpec::logical("L") << QVariant(true) << QVariant(1LL) << QByteArray("T");
        QTest::newRow("logical false")
            << FieldSpec::logical("L") << QVariant(0) << QVariant(0LL) << QByteArray("F");
        QTest::newRow("logical empty")
            << FieldSpec::logical("L") << QVariant() << QVariant() << QByteArray(" ");
    }

    void roundTrip()
    {
        QFETCH(FieldSpec, field);
        QFETCH(QVariant, in);
        QFETCH(QVariant, out);
        QFETCH(QByteArray, stored);
        fixture::Folder f;
        QVERIFY(f.db.createTable("T", {FieldSpec::number("ID", 4), field}));
        QVERIFY2(f.db.exec(QStringLiteral("INSERT INTO T VALUES (1, ?)"), {in}),
                 qPrintable(f.db.lastError()));
        const QVariant back = f.db.scalar(QStringLiteral("SELECT %1 FROM T").arg(field.name));
        QCOMPARE(back.isNull(), out.isNull());
        if (!out.isNull()) {
            // The type is compared too, so a number must not come back as text or as a double by
            // mistake.
            QCOMPARE(back.typeId(), out.typeId());
            QCOMPARE(back, out);
        }
        const QByteArray bytes = fixture::readFile(f.path("T.dbf"));
        // The header of the two-field table is 97 bytes. The value follows the 1-byte deletion
        // flag and the 4-byte ID.
        const int headerLength = 32 + 2 * 32 + 1;
        QCOMPARE(bytes.mid(headerLength + 1 + 4, field.width), stored);
    }

    void refusedValues_data()
    {
        QTest::addColumn<FieldSpec>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("too wide") << FieldSpec::number("N", 4) << QVariant(12345) << "nu incape";
        QTest::newRow("too wide negative") << FieldSpec::number("N", 3) << QVariant(-100) << "nu incape";
        QTest::newRow("decimals too wide") << FieldSpec::number("N", 5, 2) << QVariant(1000.5) << "nu incape";
        QTest::newRow("letters for number")
            << FieldSpec::number("N", 6) << QVariant("12a") << "nu este un numar";
        QTest::newRow("no such date") << FieldSpec::date("D") << QVariant("2013-02-29") << "nu este o data";
        QTest::newRow("number for date") << FieldSpec::date("D") << QVariant(20130101) << "asteapta o data";
    }

    void refusedValues()
    {
        QFETCH(FieldSpec, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        fixture::Folder f;
        QVERIFY(f.db.createTable("T", {FieldSpec::number("ID", 4), field}));
        // The existing row lets the test show that the failed UPDATE below leaves it alone.
        QVERIFY(f.db.exec("INSERT INTO T VALUES (1, NULL)"));
        QVERIFY(!f.db.exec(QStringLiteral("INSERT INTO T VALUES (2, ?)"), {value}));
        QVERIFY2(f.db.lastError().contains(message), qPrintable(f.db.lastError()));
        QVERIFY2(f.db.lastError().contains(field.name), qPrintable(f.db.lastError()));
        QVERIFY(!f.db.exec(QStringLiteral("UPDATE T SET %1 = ?").arg(field.name), {value}));
        // Only row 1 remains: the refused INSERT added nothing and the refused UPDATE did not fail
        // halfway.
        QCOMPARE(fixture::rows(f.db, "SELECT ID FROM T"), QStringList({"1"}));
    }

    void badColumnLists_data()
    {
        QTest::addColumn<dbase::FieldList>("fields");
        QTest::newRow("none") << dbase::FieldList{};
        // The name is 11 characters long.
        QTest::newRow("long name") << dbase::FieldList{FieldSpec::text("ABCDEFGHIJK", 2)};
        // The two names differ only in case.
        QTest::newRow("twice") << dbase::FieldList{FieldSpec::text("A", 2), FieldSpec::number("a", 2)};
        QTest::newRow("wide number") << dbase::FieldList{FieldSpec::number("N", 21)};
        QTest::newRow("text 255") << dbase::FieldList{FieldSpec::text("C", 255)};
        // 254 + 16 × 250 = 4254 bytes of fields.
        QTest::newRow("record over 4000") << dbase::FieldList{FieldSpec::text("A", 254)} + [] {
            dbase::FieldList l;
            for (int i = 0; i < 16; ++i) {
                l << FieldSpec::text(QStringLiteral("X%1").arg(i), 250);
            }
            return l;
        }();
    }

    void badColumnLists()
    {
        QFETCH(dbase::FieldList, fields);
        fixture::Folder f;
        QVERIFY(!f.db.createTable("T", fields));
        // A refused table must not leave a file behind.
        QVERIFY(!QFile::exists(f.path("T.dbf")));
    }

    void wideTable()
    {
        // A chapter record of 166 area columns plus its keys.
        dbase::FieldList fields{FieldSpec::number("IDID", 10), FieldSpec::number("ANUL", 6)};
        // 168 fields in all: a header of 32 + 168 × 32 + 1 = 5409 bytes and a record of 1 + 10 + 6
        // + 166 × 12 = 2009 bytes.
        for (int i = 1; i <= 166; ++i) {
            fields << FieldSpec::number(QStringLiteral("S%1").arg(i), 12);
        }
        fixture::Folder f;
        QVERIFY2(f.db.createTable("Cap4a", fields), qPrintable(f.db.lastError()));
        // Looking up CAP4A finds the table created as Cap4a, with its fields unchanged.
        QCOMPARE(f.db.fields("CAP4A"), fields);
        QVERIFY(f.db.exec("INSERT INTO CAP4A (IDID, ANUL, S166) VALUES (5, 2011, -999999999)"));
        // S1 was never set and shows as ~. The 10-character -999999999 fits S166's width of 12.
        QCOMPARE(fixture::rows(f.db, "SELECT S1, S166 FROM Cap4A WHERE IDID=5"),
                 QStringList({"~|-999999999"}));
    }

    void productionIndexFlag()
    {
        fixture::Folder f;
        QVERIFY(f.db.createTable("T", {FieldSpec::number("ID", 4)}));
        QByteArray bytes = fixture::readFile(f.path("T.dbf"));
        // Byte 28 is set to 1 by hand, so the test can see it cleared.
        bytes[28] = 1;
        QVERIFY(fixture::writeFile(f.path("T.dbf"), bytes));
        QString error;
        QVERIFY(dbase::clearProductionIndexFlag(f.path("T.dbf"), &error));
        const QByteArray after = fixture::readFile(f.path("T.dbf"));
        QCOMPARE(after[28], char(0));
        bytes[28] = 0;
        // Only byte 28 may change; every other byte must stay as written.
        QCOMPARE(after, bytes);
        // A missing file makes the call fail, and the error names that file.
        QVERIFY(!dbase::clearProductionIndexFlag(f.path("missing.dbf"), &error));
        QVERIFY(error.contains("missing.dbf"));
    }
};

ZAVOK_TEST(FileFormatTest)
#include "file_format_test.moc"
