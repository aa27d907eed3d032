/*
 * Types entries into chapter pages through the fixture, the way a user would. Each test checks the
 * cells the page shows, the values stored and the history lines, covering recomputed totals,
 * raised "din care" rows, limits with their messages, and changes carried into other chapters.
 * Cap.2a, Cap.3 and Cap.4a store square metres behind hectare and ari cells, so 1 ha is stored as
 * 10000. Most other cells store hundredths of the shown value, and Cap.10 quantities store
 * thousandths. Mention chapters and failed saves are checked both for what they write and for what
 * they leave unchanged.
 */
#include "chapter_fixture.h"
#include "chapters/entry_rules.h"
#include "test_registry.h"

#include <QTest>

using namespace chapters;
using fixture::ChapterFolder;

class ChapterSaveTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Intravilan and Extravilan split the Localitate area of the row that was
    // edited, by the column typed last. Columns 2..11: Total, Localitate,
    // Alte local., Intravilan, Extravilan, each "ha|ari".
    void cap2aSplit_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("row");
        // What a reload shows when the entry kept its text unformatted.
        QTest::addColumn<QString>("reloaded");
        const auto cells = [](const QStringList& texts) { return texts.join(u'|'); };
        // Localitate 2 ha with 50 ari Intravilan leaves 2 ha - 0.50 ha = 1 ha 50 ari as
        // Extravilan; the empty Alte local. cells keep the Total equal to Localitate.
        QTest::newRow("Intravilan 0.50 ha of 2 ha")
            << 1 << QStringList{"4=2", "9=50"} << cells({"2", "", "2", "", "", "", "", "50.00", "1", "50.00"})
            << QString();
        // Intravilan of 3 ha 50 ari cannot exceed Localitate's 2 ha, so it is cut to 2 ha and
        // Extravilan drops to nothing.
        QTest::newRow("then Intravilan 3 ha")
            << 1 << QStringList{"4=2", "9=50", "8=3"} << cells({"2", "", "2", "", "", "", "2", "", "", ""})
            << QString();
        // Raising Localitate from 1 to 2 ha keeps the 30 ari of Intravilan and gives the rest, 1
        // ha 70 ari, to Extravilan.
        QTest::newRow("Localitate changed keeps Intravilan")
            << 1 << QStringList{"4=1", "9=30", "4=2"}
            << cells({"2", "", "2", "", "", "", "", "30.00", "1", "70.00"}) << QString();
        // The Extravilan typed last is cut to Localitate's 1 ha, and Intravilan keeps what
        // remains, which is nothing.
        QTest::newRow("Extravilan above Localitate")
            << 1 << QStringList{"4=1", "11=50", "10=2"} << cells({"1", "", "1", "", "", "", "", "", "1", ""})
            << QString();
        // Total is Localitate plus Alte local., 1 ha 25 ari; the split covers only Localitate's 1
        // ha, all of it Extravilan.
        QTest::newRow("Alte local. adds to the total")
            << 1 << QStringList{"4=1", "7=25"} << cells({"1", "25.00", "1", "", "", "25.00", "", "", "1", ""})
            << QString();
        // For row 09 the whole Localitate goes to Intravilan; the typed "10" stays as typed until
        // a reload formats it.
        QTest::newRow("garden inside the built-up area")
            << 9 << QStringList{"5=10"} << cells({"", "10.00", "", "10", "", "", "", "10.00", "", ""})
            << cells({"", "10.00", "", "10.00", "", "", "", "10.00", "", ""});
        // Extravilan's 2 ari come out of the 10 ari, leaving 8 ari as Intravilan.
        QTest::newRow("garden with 2 ari outside")
            << 9 << QStringList{"5=10", "11=2"} << cells({"", "10.00", "", "10", "", "", "", "8.00", "", "2"})
            << cells({"", "10.00", "", "10.00", "", "", "", "8.00", "", "2.00"});
        // Extravilan of 20 ari out of 1 ha leaves 80 ari as Intravilan, although 0 ha was typed
        // there.
        QTest::newRow("buildings inside")
            << 14 << QStringList{"4=1", "10=0", "11=20"}
            << cells({"1", "", "1", "", "", "", "", "80.00", "", "20.00"}) << QString();
    }
    void cap2aSplit()
    {
        QFETCH(int, code);
        QFETCH(QStringList, entries);
        QFETCH(QString, row);
        QFETCH(QString, reloaded);
        ChapterFolder f;
        ChapterPage page = f.page("2a");
        // No entry may fail or produce a message.
        QCOMPARE(f.typeAll(page, code, entries), QStringList());
        QCOMPARE(ChapterFolder::texts(page, code, 2, 11), row);
        // What the page shows is what was stored.
        QCOMPARE(ChapterFolder::texts(f.page("2a"), code, 2, 11), reloaded.isEmpty() ? row : reloaded);
    }

    // A row below its "din care" rows takes their sums; the totals include it.
    void cap2aRaisesAndTotals()
    {
        ChapterFolder f;
        ChapterPage page = f.page("2a");
        f.typeAll(page, 5, {"4=1"});
        f.typeAll(page, 6, {"5=50"});
        // Row 04 is raised to the sum of rows 05 and 06, 1 ha 50 ari, and that sum shows in the
        // Total, Localitate and Extravilan cells.
        QCOMPARE(ChapterFolder::texts(page, 4, 2, 11), "1|50.00|1|50.00|||||1|50.00");
        f.typeAll(page, 4, {"5=0"}); // lowered below its parts: raised again
        f.typeAll(page, 12, {"4=3"});
        f.typeAll(page, 11, {"4=2"});
        // Row 11 was typed as 2 ha but is raised to row 12's 3 ha, so LOC11 is 30000; row 18 adds
        // 15000 and 30000 to give 45000.
        QCOMPARE(f.field("CAP2A", "LOC4"), QVariant(15000));
        QCOMPARE(f.field("CAP2A", "TOT10"), QVariant(15000));
        QCOMPARE(f.field("CAP2A", "LOC11"), QVariant(30000));
        QCOMPARE(f.field("CAP2A", "TOT17"), QVariant(30000));
        QCOMPARE(f.field("CAP2A", "TOT18"), QVariant(45000));
        // 45000 m2 shows as 4 ha 50 ari.
        QCOMPARE(ChapterFolder::texts(page, 18, 2, 5), "4|50.00|4|50.00");
    }

    // Saving Cap.2a moves Cap.3 rows 01 and 17 although Cap.3 is not open.
    void cap2aFollowsInCap3()
    {
        ChapterFolder f;
        // Cap.3 starts with row 02 at 500 m2 and row 09 at 200 m2.
        QVERIFY(f.set("CAP3", "S2 = 500, S9 = 200"));
        ChapterPage page = f.page("2a");
        f.typeAll(page, 1, {"4=1"});
        QCOMPARE(f.field("CAP3", "S1"), QVariant(10000));
        // Row 17 comes out as 10000 + 500 - 200 = 10300.
        QCOMPARE(f.field("CAP3", "S17"), QVariant(10300));
        const ChapterPage cap3 = f.page("3");
        // A Cap.3 page loaded afterwards shows the new row 01 as an even hectare.
        QCOMPARE(ChapterFolder::texts(cap3, 1, 2, 3), "1|");
    }

    void cap3Row17BelowZero()
    {
        ChapterFolder f;
        ChapterPage page = f.page("3");
        // Typing 1 ha into row 10 raises row 09 to 1 ha, and row 17 falls to -1 ha; that value is
        // stored and only reported.
        const EntryOutcome outcome = f.type(page, 2, 10, "1");
        QCOMPARE(outcome.messages, QStringList{"Randul 17 este incorect!!"});
        QCOMPARE(ChapterFolder::texts(page, 9, 2, 3), "1|");
        QCOMPARE(ChapterFolder::texts(page, 17, 2, 3), "-1|");
        QCOMPARE(f.field("CAP3", "S17"), QVariant(-10000));
    }

    void cap3LeaseFromParcels()
    {
        ChapterFolder f;
        ChapterPage page = f.page("3");
        // With autoArenda set, typing into row 03 is refused with the leased-area message; nothing
        // is edited and no history line is written.
        const EntryOutcome outcome = f.type(page, 2, 3, "5", true);
        QCOMPARE(outcome.messages, QStringList{LeasedAreaMessage()});
        QVERIFY(!outcome.edited);
        QCOMPARE(ChapterFolder::texts(page, 3, 2, 3), "|");
        QCOMPARE(f.history(), QStringList());
    }

    // Sums are exact: 0.1 + 0.2 ari is 0.30 ari, and 0.29 ari is 29 m2.
    void exactAreas()
    {
        ChapterFolder f;
        ChapterPage page = f.page("4a");
        f.typeAll(page, 2, {"3=0.1"});
        f.typeAll(page, 3, {"3=0.2"});
        f.typeAll(page, 4, {"3=0.29"});
        // Row 01 shows 0.59 ari, and rows 150 and 153 carry the same 59 m2 further up.
        QCOMPARE(ChapterFolder::texts(page, 1, 2, 3), "|0.59");
        QCOMPARE(f.field("CAP4A", "S4"), QVariant(29));
        QCOMPARE(f.field("CAP4A", "S1"), QVariant(59));
        QCOMPARE(f.field("CAP4A", "S150"), QVariant(59));
        QCOMPARE(f.field("CAP4A", "S153"), QVariant(59));
    }

    // "Castraveti total" is raised to its "din care" before the vegetables
    // are totalled, so the total is the sum of the rows it shows.
    void cap4aCucumbersRaisedBeforeTheTotal()
    {
        ChapterFolder f;
        ChapterPage page = f.page("4a");
        // Typing 5 ari into row 57 raises row 56, which then counts in rows 45 and 150.
        f.typeAll(page, 57, {"3=5"});
        QCOMPARE(ChapterFolder::texts(page, 56, 2, 3), "|5.00");
        QCOMPARE(ChapterFolder::texts(page, 45, 2, 3), "|5.00");
        QCOMPARE(ChapterFolder::texts(page, 150, 2, 3), "|5.00");
        QCOMPARE(f.field("CAP4A", "S45"), QVariant(500));
    }

    void cap4bTotalLeavesOutCornison()
    {
        ChapterFolder f;
        ChapterPage page = f.page("4b");
        f.typeAll(page, 9, {"2=12.5"});
        f.typeAll(page, 14, {"2=40"});
        QCOMPARE(page.text(2, 7), "12.5");
        QCOMPARE(page.text(2, 0), "12.50");
        // Row 01 holds 1250, the same as row 09, so row 14's 40 is left out of it.
        QCOMPARE(f.field("CAP4B", "S1"), QVariant(1250));
        QCOMPARE(f.field("CAP4B", "S9"), QVariant(1250));
    }

    void cap4cGarden_data()
    {
        QTest::addColumn<qint64>("cap2aGarden");
        QTest::addColumn<QStringList>("messages");
        const QString limit = "Totalul gradinii familiale poate fi maxim 1500 mp!";
        // A second message follows when Cap.2a's garden, LOC9, differs from the limited total of
        // 1500 m2.
        QTest::newRow("garden of Cap.2a differs")
            << qint64(0) << QStringList{limit, "Suprafata totala difera de cea de la Cap.2a), cod 9 = 0 mp!"};
        QTest::newRow("garden of Cap.2a agrees") << qint64(1500) << QStringList{limit};
    }
    // Rows summing to 1600 m2 after an entry in row 03: row 03 gives way.
    void cap4cGarden()
    {
        QFETCH(qint64, cap2aGarden);
        QFETCH(QStringList, messages);
        ChapterFolder f;
        QVERIFY(f.set("CAP2A", QStringLiteral("LOC9 = %1").arg(cap2aGarden)));
        ChapterPage page = f.page("4c");
        f.typeAll(page, 2, {"2=1000"});
        const EntryOutcome outcome = f.type(page, 2, 3, "600");
        QCOMPARE(outcome.messages, messages);
        // Row 03 gives way to 500, so row 01 reads 1500.00; both are stored in hundredths, as
        // 50000 and 150000.
        QCOMPARE(page.text(2, 2), "500.00");
        QCOMPARE(page.text(2, 0), "1500.00");
        QCOMPARE(f.field("CAP4C", "S3"), QVariant(50000));
        QCOMPARE(f.field("CAP4C", "S1"), QVariant(150000));
    }

    // The cornison raises the cucumbers before the garden is totalled.
    void cap4cCornison()
    {
        ChapterFolder f;
        QVERIFY(f.set("CAP2A", "LOC9 = 100"));
        ChapterPage page = f.page("4c");
        // Cornison 100 in row 07 raises row 06 to 100; the total then matches Cap.2a's 100 m2
        // garden, so no message appears.
        QCOMPARE(f.type(page, 2, 7, "100").messages, QStringList());
        QCOMPARE(page.text(2, 5), "100");
        QCOMPARE(page.text(2, 0), "100.00");
        QCOMPARE(f.field("CAP4C", "S1"), QVariant(10000));
    }

    // A cornison over the limit lowers the cucumbers that carry it into the
    // total, and stays within them.
    void cap4cCornisonOverTheLimit()
    {
        ChapterFolder f;
        QVERIFY(f.set("CAP2A", "LOC9 = 1500"));
        ChapterPage page = f.page("4c");
        f.typeAll(page, 2, {"2=500"});
        f.typeAll(page, 6, {"2=1000"});
        QCOMPARE(f.type(page, 2, 7, "1200").messages,
                 QStringList{"Totalul gradinii familiale poate fi maxim 1500 mp!"});
        // Index 5 is row 06, kept at 1000 as typed; index 6 is row 07, cut from 1200 to 1000, so
        // the total is 500 + 1000 = 1500.
        QCOMPARE(page.text(2, 5), "1000");
        QCOMPARE(page.text(2, 6), "1000.00");
        QCOMPARE(page.text(2, 0), "1500.00");
        QCOMPARE(f.field("CAP4C", "S7"), QVariant(100000));
    }

    // Each count is raised to its "din care" rows, in chains: laying hens
    // raise the adult layers, which raise the birds.
    void cap7Raises()
    {
        ChapterFolder f;
        ChapterPage page = f.page("7");
        f.typeAll(page, 70, {"3=5"});
        QCOMPARE(ChapterFolder::texts(page, 69, 2, 3), "|5");
        QCOMPARE(ChapterFolder::texts(page, 62, 2, 3), "|5");
        f.typeAll(page, 4, {"2=3"});
        QCOMPARE(ChapterFolder::texts(page, 3, 2, 3), "3|");
        QCOMPARE(ChapterFolder::texts(page, 2, 2, 3), "3|");
        QCOMPARE(ChapterFolder::texts(page, 1, 2, 3), "3|");
        QCOMPARE(f.field("CAP7", "SEMII62"), QVariant(5));
        QCOMPARE(f.field("CAP7", "SEMI1"), QVariant(3));
    }

    void cap8StockBelowZero()
    {
        ChapterFolder f;
        ChapterPage page = f.page("8");
        // Typing 3 into row 05 leaves row 09 at -3; the value is kept and only reported.
        QCOMPARE(f.type(page, 2, 5, "3").messages, QStringList{"Valoare anormala la Randul 9 !!"});
        QCOMPARE(ChapterFolder::texts(page, 9, 2, 3), "-3|");
        QCOMPARE(f.field("CAP8", "SEMI9"), QVariant(-3));
        // Both semesters are checked, the first one first.
        QCOMPARE(f.type(page, 3, 77, "2").messages,
                 (QStringList{"Valoare anormala la Randul 9 !!", "Valoare anormala la Randul 79 !!"}));
    }

    void cap10a()
    {
        ChapterFolder f;
        ChapterPage page = f.page("10a");
        // Row 04 with only its area filled gets a reminder, and 1.5 is kept as 150 hundredths.
        QCOMPARE(f.type(page, 2, 4, "1.5").messages,
                 QStringList{"La linia 4 lipseste Suprafata sau cantitatea!"});
        QCOMPARE(page.text(2, 3), "1.50");
        QCOMPARE(f.field("CAP10A", "S4"), QVariant(150));
        // Adding the quantity clears the reminder; quantities are kept in thousandths, so 2.5
        // becomes 2500.
        QCOMPARE(f.type(page, 3, 4, "2.5").messages, QStringList());
        QCOMPARE(f.field("CAP10A", "C4"), QVariant(2500));
        // The herbicides are raised to wheat and maize.
        f.typeAll(page, 7, {"2=2", "3=0.001"});
        // Row 07's 2 and 0.001 raise row 06; the 0.001 is stored as 1.
        QCOMPARE(ChapterFolder::texts(page, 6, 2, 3), "2.00|0.001");
        QCOMPARE(f.field("CAP10A", "C6"), QVariant(1));
    }

    void cap10bTotals()
    {
        ChapterFolder f;
        ChapterPage page = f.page("10b");
        f.typeAll(page, 3, {"4=1.5", "6=2", "9=0.25"});
        // Columns 4 and 6 of row 03 add up to 3.50 in column 2, and column 9's 0.25 goes to column
        // 3; rows 02 and 01 carry both values.
        QCOMPARE(ChapterFolder::texts(page, 3, 2, 9), "3.50|0.250|1.50||2.00|||0.250");
        QCOMPARE(ChapterFolder::texts(page, 2, 2, 3), "3.50|0.250");
        QCOMPARE(ChapterFolder::texts(page, 1, 2, 3), "3.50|0.250");
        QCOMPARE(f.field("CAP10B", "TS3"), QVariant(350));
        QCOMPARE(f.field("CAP10B", "TC1"), QVariant(250));
    }

    // Texts go in as typed, whatever SQL they spell; the area keeps its
    // hundredths.
    void cap11()
    {
        ChapterFolder f;
        ChapterPage page = f.page("11");
        // The second entry spells an SQL statement; it must be stored word for word in DET1 and
        // leave the table intact.
        f.typeAll(page, 1, {"3=12.5", "4=x'); DELETE FROM CAP11; --"});
        // Row 03 is shown and stored without scaling, so 1850 stays 1850.
        f.typeAll(page, 3, {"3=1850"});
        QCOMPARE(ChapterFolder::texts(page, 1, 2, 4), "m.p.|12.50|x'); DELETE FROM CAP11; --");
        QCOMPARE(f.field("CAP11", "S1"), QVariant(1250));
        QCOMPARE(f.field("CAP11", "DET1"), QVariant("x'); DELETE FROM CAP11; --"));
        QCOMPARE(f.field("CAP11", "S3"), QVariant(1850));
        // A double quote typed into the remarks is dropped.
        QCOMPARE(f.type(page, 4, 2, "a\"b").messages, QStringList());
        QCOMPARE(page.text(4, 1), "ab");
    }

    // The group II area belongs to the page's year; one entry writes the
    // household's twenty rows, creating those that are missing.
    void cap2cRows()
    {
        ChapterFolder f;
        f.year = 2013;
        // Rows above 10 are removed, so the entry must recreate rows 11 to 20; row 5 gets 7 m2 in
        // S1.
        QVERIFY(f.db.exec("DELETE FROM CAP2C WHERE IDID = ? AND RAND > 10", {f.idid}));
        QVERIFY(f.db.exec("UPDATE CAP2C SET S1 = 7 WHERE IDID = ? AND RAND = 5", {f.idid}));
        ChapterPage page = f.page("2c");
        // The owner name is trimmed, its inner blanks collapsed and its quotes dropped, giving
        // "Pop Ion".
        f.typeAll(page, 5, {"0= Pop  \"Ion\" ", "6=3"});
        QCOMPARE(ChapterFolder::texts(page, 5, 0, 7), "Pop Ion|05|||3||3|");
        const QStringList rows =
            f.rows("SELECT RAND, PROPRIET, TOTAL, S1, S4 FROM CAP2C WHERE IDID = ? ORDER BY RAND", {f.idid});
        QCOMPARE(rows.size(), 20);
        // The 3 ha are stored in TOTAL and in S4, the group II field of 2013, as 30000 m2; S1's 7
        // is left alone.
        QCOMPARE(rows.at(4), "5|Pop Ion|30000|7|30000");
        // Recreated rows start empty and zeroed.
        QCOMPARE(rows.at(19), "20||0|0|0");
        QCOMPARE(f.history(),
                 (QStringList{"Modificare la loc.Sat TIP 1 Vol.3 Poz.7 : POP ION CAP.2c), randul 4",
                              "Modificare la loc.Sat TIP 1 Vol.3 Poz.7 : POP ION CAP.2c), randul 4"}));
        // The year's own field only.
        f.year = 2010;
        // The 2010 page reads S1, so its 7 m2 shows as 0.07 in the last cell.
        QCOMPARE(ChapterFolder::texts(f.page("2c"), 5, 4, 7), "3|||0.07");
    }

    // The history line names the household, the chapter and the grid row.
    void historyLine()
    {
        ChapterFolder f;
        ChapterPage page = f.page("4a");
        f.typeAll(page, 2, {"2=1"});
        // "randul 1" is the grid index of code 02.
        QCOMPARE(f.history(),
                 QStringList{"Modificare la loc.Sat TIP 1 Vol.3 Poz.7 : POP ION CAP.4a, randul 1"});
    }

    // A save writes to the household and year of its page, whatever page
    // was loaded since.
    void saveBoundToItsPage()
    {
        ChapterFolder f;
        const qint64 other = f.addHousehold(8, QStringLiteral("ION ANA"));
        ChapterPage first = f.page("5d");
        const ChapterPage second = f.page("5d", other);
        // The first page was loaded before the second, yet its entry still goes to its own
        // household.
        f.typeAll(first, 2, {"2=2"});
        QCOMPARE(f.field("CAP5D", "S2"), QVariant(20000));
        QCOMPARE(f.field("CAP5D", "S2", other), QVariant(0));
        QCOMPARE(second.text(2, 1), "");
    }

    // A household without its record of the year gets one at its first entry
    // rather than losing it.
    void missingRecordCreated()
    {
        ChapterFolder f;
        // Deleting the year's record before loading leaves an empty page.
        QVERIFY(f.db.exec("DELETE FROM CAP5C WHERE IDID = ? AND ANUL = ?", {f.idid, f.year}));
        ChapterPage page = f.page("5c");
        QCOMPARE(page.text(2, 1), "");
        f.typeAll(page, 2, {"3=20"});
        // Typing 20 into column 3 of row 02 stores 2000, which is copied into total row 01;
        // untouched rows stay zero.
        QCOMPARE(f.rows("SELECT S1, S2, S5 FROM CAP5C WHERE IDID = ? AND ANUL = ?", {f.idid, f.year}),
                 QStringList{"2000|2000|0"});
    }

    // A failed save leaves the chapter and the history as they were, and
    // the page without the recomputed cells.
    void failureChangesNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // Ten digits in a nine-digit field.
        QTest::newRow("the chapter's statement") << "9" << 2 << 1 << "1234567890"
                                                 << "N1";
        // Cap.3 row 17 overflows after Cap.2a was written.
        QTest::newRow("the statement after it") << "2a" << 4 << 1 << "1"
                                                << "LOC1";
    }
    void failureChangesNothing()
    {
        QFETCH(QString, key);
        QFETCH(int, column);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, field);
        ChapterFolder f;
        // Cap.3 row 02 is given twelve digits, so any recomputed row 17 is too wide to store.
        QVERIFY(f.set("CAP3", "S2 = 999999999999"));
        ChapterPage page = f.page(key);
        const EntryOutcome outcome = f.type(page, column, code, text);
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.error.isEmpty());
        // The chapter's own field is still zero, so its statement was undone as well.
        QCOMPARE(f.field(findChapter(key)->table, field), QVariant(0));
        QCOMPARE(f.history(), QStringList());
        QCOMPARE(f.field("CAP3", "S1"), QVariant(0));
        if (key == "2a") {
            QCOMPARE(page.text(2, 0), ""); // the total was not recomputed
        }
    }

    void mentions_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("shown");
        const QString x300(300, u'x');
        const QString y250(250, u'y');
        const QString blankAtCut = QString(119, u'a') + " " + QString(10, u'b');
        // Mentions are stored as records of up to 120 characters numbered by RAND, with lines
        // joined by "~".
        QTest::newRow("empty line inside")
            << QStringList{"a", "", "b"} << QStringList{"1|a~~b"} << QStringList{"a", "", "b"};
        QTest::newRow("300 characters")
            << QStringList{x300}
            << QStringList{"1|" + x300.left(120), "2|" + x300.left(120), "3|" + x300.left(60)}
            << QStringList{x300};
        QTest::newRow("250 characters")
            << QStringList{y250}
            << QStringList{"1|" + y250.left(120), "2|" + y250.left(120), "3|" + y250.left(10)}
            << QStringList{y250};
        // Trailing empty lines are dropped, and an empty text writes no record.
        QTest::newRow("empty lines at the end")
            << QStringList{"a", "", ""} << QStringList{"1|a"} << QStringList{"a"};
        QTest::newRow("empty text") << QStringList{} << QStringList{} << QStringList{};
        // A typed double quote becomes an apostrophe and a typed "~" becomes a hyphen, because "~"
        // separates lines.
        QTest::newRow("quote and separator typed")
            << QStringList{"spune \"da\" ~ 2 ha"} << QStringList{"1|spune 'da' - 2 ha"}
            << QStringList{"spune 'da' - 2 ha"};
        // A blank that would end a record at 120 characters moves to the start of the next record,
        // so the first record holds 119 characters and the line reads back whole.
        QTest::newRow("blank at the cut")
            << QStringList{blankAtCut} << QStringList{"1|" + blankAtCut.left(119), "2|" + blankAtCut.mid(119)}
            << QStringList{blankAtCut};
    }
    void mentions()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, records);
        QFETCH(QStringList, shown);
        ChapterFolder f;
        // An old record is present first, and the save must replace it.
        QVERIFY(f.db.exec("INSERT INTO CAP12 (IDID, RAND, OBS) VALUES (?, 1, 'old')", {f.idid}));
        ChapterPage page = f.page("12");
        QCOMPARE(page.memoLines(), QStringList{"old"});
        page.setMemoLines(lines);
        // SalvareGrila saves the whole mention text at once and writes one history line ending in
        // "CAP.12.".
        const SaveOutcome outcome = SalvareGrila(f.db, f.context, &page);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(f.rows("SELECT RAND, OBS FROM CAP12 WHERE IDID = ? ORDER BY RAND", {f.idid}), records);
        QCOMPARE(page.memoLines(), shown);
        QCOMPARE(f.page("12").memoLines(), shown);
        QCOMPARE(f.history(), QStringList{"Modificare la loc.Sat TIP 1 Vol.3 Poz.7 : POP ION CAP.12."});
    }

    // The "~" of existing data still separates lines.
    void mentionsReadTheSeparator()
    {
        ChapterFolder f;
        QVERIFY(f.db.exec("INSERT INTO CAP13 (IDID, RAND, OBS) VALUES (?, 2, 'c~'), (?, 1, 'a~b')",
                          {f.idid, f.idid}));
        // Records are read in RAND order, "a~b" then "c~", giving "a~bc~"; the trailing separator
        // adds no line.
        QCOMPARE(f.page("13").memoLines(), (QStringList{"a", "bc"}));
    }

    void load()
    {
        ChapterFolder f;
        QVERIFY(f.set("CAP2A", "LOC1 = 12345, LOC2 = 9999, LOC3 = 10000, TOT18 = -12345"));
        QVERIFY(f.set("CAP4B", "S2 = 1250"));
        QVERIFY(f.set("CAP10A", "S1 = 5, C1 = 1234"));
        QVERIFY(f.set("CAP11", "S2 = 3, S3 = 1990, DET2 = 'zid', FISIER = '/poze/casa.jpg'"));
        QVERIFY(f.set("CAP8", "SEMII9 = -4"));
        // 12345 m2 reads as 1 ha 23.45 ari, 9999 as 99.99 ari with no hectares, and 10000 as an
        // even hectare with an empty ari cell.
        QCOMPARE(ChapterFolder::texts(f.page("2a"), 1, 4, 5), "1|23.45");
        QCOMPARE(ChapterFolder::texts(f.page("2a"), 2, 4, 5), "|99.99");
        QCOMPARE(ChapterFolder::texts(f.page("2a"), 3, 4, 5), "1|");
        // A negative value keeps its sign in both cells.
        QCOMPARE(ChapterFolder::texts(f.page("2a"), 18, 0, 3), "SUPRAFATA TOTALA cod (10+17)|18|-1|-23.45");
        QCOMPARE(f.page("4b").text(2, 1), "12.50");
        // 5 hundredths show as 0.05 and 1234 thousandths as 1.234.
        QCOMPARE(ChapterFolder::texts(f.page("10a"), 1, 2, 3), "0.05|1.234");
        const ChapterPage cap11 = f.page("11");
        // Cap.11 row 01 carries the unit m.p., rows 02 and 03 show x, and row 03's 1990 is shown
        // unscaled.
        QCOMPARE(ChapterFolder::texts(cap11, 1, 1, 4), "01|m.p.||");
        QCOMPARE(ChapterFolder::texts(cap11, 2, 1, 4), "02|x|3|zid");
        QCOMPARE(ChapterFolder::texts(cap11, 3, 1, 4), "03|x|1990|");
        QCOMPARE(cap11.photo(), "/poze/casa.jpg");
        QCOMPARE(ChapterFolder::texts(f.page("8"), 9, 2, 3), "|-4");
        // Another year has its own records.
        f.year = 2012;
        QCOMPARE(ChapterFolder::texts(f.page("2a"), 1, 4, 5), "|");
    }
};

ZAVOK_TEST(ChapterSaveTest)
#include "chapter_save_test.moc"
