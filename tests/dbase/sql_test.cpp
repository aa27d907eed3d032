/*
 * Tests the SQL layer over dBase files. Each slot builds a fresh fixture folder, fills its tables
 * and runs statements through Database and Query. It compares the results with fixture::rows,
 * whose expected rows join columns with '|' and show null as '~'. The data-driven queries slot
 * takes SQL, positional parameters and expected rows from queries_data and rebuilds the register
 * for every row, so no row sees another's writes. The other slots cover named binding, writes and
 * index upkeep, dates, attached folders, file-name case, two connections on one folder, one
 * statement per query and refresh.
 */
#include "fixture.h"
#include "test_registry.h"

using dbase::FieldSpec;

// The SQL the register's windows and reports rely on, over dBase files.
class SqlTest : public QObject
{
    Q_OBJECT

    // Two volumes, three households, members in two years.
    static void fillRegister(fixture::Folder& f)
    {
        // Only Volume and Identificare are created here; CAP1, which most queries read, comes from
        // addPeople, whose tuples the expected results read as IDID, ANUL, RAND, NUME.
        QVERIFY(f.db.createTable("Volume", {FieldSpec::number("IDVOL", 10), FieldSpec::text("LOCALIT", 40),
                                            FieldSpec::number("VOLUM", 6)}));
        QVERIFY(
            f.db.createTable("Identificare", {FieldSpec::number("IDID", 10), FieldSpec::number("IDVOL", 10),
                                              FieldSpec::number("POZ", 6), FieldSpec::text("NUME1", 68),
                                              FieldSpec::text("ANULAT", 2)}));
        // Seven members: six in 2010 and one in 2011, so year counts and sums below can be traced
        // from this list.
        f.addPeople({{1, 2010, 1, "Popa Ion"},
                     {1, 2010, 2, "Popa Ana"},
                     {1, 2011, 1, "Popa Ion"},
                     {2, 2010, 1, QString::fromUtf8("Şerban Ţuţu")},
                     {3, 2010, 1, "Zaharia Dan"},
                     {3, 2010, 2, "Zaharia Ioana"},
                     {3, 2010, 3, "Zaharia Mihai"}});
        QVERIFY(f.db.exec("INSERT INTO Volume VALUES (10, 'Vale', 1), (11, 'Deal', 2)"));
        // Row 3 is marked 'DA' in ANULAT and row 4 points at volume 99, which does not exist; the
        // outer-join rows depend on both. The diacritic name goes in as a bound parameter.
        QVERIFY(
            f.db.exec("INSERT INTO Identificare VALUES (1, 10, 2, 'Popa Ion', NULL), "
                      "(2, 10, 1, ?, NULL), (3, 11, 1, 'Zaharia Dan', 'DA'), (4, 99, 1, 'Fara volum', NULL)",
                      {QString::fromUtf8("Şerban Ţuţu")}));
    }

private Q_SLOTS:
    void queries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("expected");

        // Lower-case table, an alias and a mixed-case column must all resolve; the six 2010
        // members give "6".
        QTest::newRow("names without regard to case")
            << "SELECT COUNT(*) FROM cap1 c WHERE c.Anul = 2010" << QVariantList{} << QStringList{"6"};
        QTest::newRow("key lookup with two keys")
            << "SELECT NUME FROM CAP1 WHERE IDID=? AND ANUL=? ORDER BY RAND DESC" << QVariantList{1, 2010}
            << QStringList{"Popa Ana", "Popa Ion"};
        // Text parameters must still match numeric keys: household 3 has three members in 2010.
        QTest::newRow("key given as text") << "SELECT COUNT(*) FROM CAP1 WHERE IDID=? AND ANUL=?"
                                           << QVariantList{"3", "2010"} << QStringList{"3"};
        // A fractional key matches no whole-number key, so the count is 0 rather than the count
        // for a rounded value.
        QTest::newRow("key that is no whole number")
            << "SELECT COUNT(*) FROM CAP1 WHERE IDID=?" << QVariantList{1.5} << QStringList{"0"};
        // Household 2 has only rank 1; household 3 has ranks 1 to 3, and RAND < 3 drops the third.
        QTest::newRow("key IN list") << "SELECT IDID, RAND FROM CAP1 WHERE IDID IN (2, 3) AND RAND < 3 "
                                        "ORDER BY IDID, RAND"
                                     << QVariantList{} << QStringList{"2|1", "3|1", "3|2"};
        // Volume 10 holds Identificare rows 1 (POZ 2) and 2 (POZ 1), so ordering by POZ puts the
        // second row first.
        QTest::newRow("inner join ordered by position")
            << "SELECT V.VOLUM, I.POZ, I.NUME1 FROM Identificare I JOIN Volume V ON V.IDVOL = I.IDVOL "
               "WHERE V.IDVOL = ? ORDER BY I.POZ"
            << QVariantList{10} << QStringList{"1|1|" + QString::fromUtf8("Şerban Ţuţu"), "1|2|Popa Ion"};
        // Row 4 finds no volume 99, so its locality comes back null, shown as '~'.
        QTest::newRow("left join") << "SELECT I.IDID, V.LOCALIT FROM Identificare I LEFT JOIN Volume V "
                                      "ON V.IDVOL = I.IDVOL ORDER BY I.IDID"
                                   << QVariantList{} << QStringList{"1|Vale", "2|Vale", "3|Deal", "4|~"};
        // The ANULAT test sits in ON, not WHERE, so row 3 keeps its place but matches no volume.
        // Volume 2 then has no partner ("2|~"), and the null volumes sort ahead of 1.
        QTest::newRow("full outer join")
            << "SELECT V.VOLUM, I.IDID FROM Volume V FULL OUTER JOIN Identificare I ON I.IDVOL = V.IDVOL "
               "AND I.ANULAT IS NULL ORDER BY V.VOLUM, I.IDID"
            << QVariantList{} << QStringList{"~|3", "~|4", "1|1", "1|2", "2|~"};
        // Per household in 2010: 1 has ranks 1 and 2, 2 has rank 1, and 3 has ranks 1 to 3.
        QTest::newRow("group by with count and max")
            << "SELECT IDID, COUNT(*), MAX(RAND) FROM CAP1 WHERE ANUL=2010 GROUP BY IDID ORDER BY IDID"
            << QVariantList{} << QStringList{"1|2|2", "2|1|1", "3|3|3"};
        // Household 1 has rows in two years but appears once.
        QTest::newRow("distinct") << "SELECT DISTINCT IDID FROM CAP1 ORDER BY IDID DESC" << QVariantList{}
                                  << QStringList{"3", "2", "1"};
        // Ranks sum to 1+2+1+1+1+2+3 = 11; the IDIDs sum to 14, times 10 gives 140.
        QTest::newRow("sum") << "SELECT SUM(RAND), SUM(IDID * 10) FROM CAP1" << QVariantList{}
                             << QStringList{"11|140"};
        QTest::newRow("cast and concatenation")
            << "SELECT CAST(IDID AS TEXT) || '/' || CAST(RAND AS TEXT) || ' ' || NUME FROM CAP1 "
               "WHERE IDID = 2"
            << QVariantList{} << QStringList{"2/1 " + QString::fromUtf8("Şerban Ţuţu")};
        // Ş and Ţ must also map to their capitals, not just the ASCII letters.
        QTest::newRow("upper knows romanian letters")
            << "SELECT UPPER(NUME) FROM CAP1 WHERE IDID=2" << QVariantList{}
            << QStringList{QString::fromUtf8("ŞERBAN ŢUŢU")};
        // Rows 1, 2 and 4 were inserted with NULL; row 3 holds 'DA'.
        QTest::newRow("blank text is null")
            << "SELECT COUNT(*) FROM Identificare WHERE ANULAT IS NULL" << QVariantList{} << QStringList{"3"};
        // With the named parameters left unbound the statement still runs and matches nothing;
        // binding them is covered in namedParameters.
        QTest::newRow("named parameters") << "SELECT NUME FROM CAP1 WHERE IDID=:id AND RAND=:r AND ANUL=2010"
                                          << QVariantList{} << QStringList{};
        // The length is POZ + 2: row 1 (POZ 2) keeps 4 letters, rows 2 and 3 (POZ 1) keep 3, and
        // row 4 has no volume, so it is null.
        QTest::newRow("a text repeated, cut shorter, then null")
            << "SELECT SUBSTR(V.LOCALIT, 1, I.POZ + 2) FROM Identificare I LEFT JOIN Volume V "
               "ON V.IDVOL = I.IDVOL ORDER BY I.IDID"
            << QVariantList{} << QStringList{"Vale", "Val", "Dea", "~"};
        // Pairs consecutive ranks within one household and year; household 1's lone 2011 row has
        // no partner.
        QTest::newRow("self join") << "SELECT A.NUME, B.NUME FROM CAP1 A JOIN CAP1 B ON B.IDID = A.IDID "
                                      "AND B.ANUL = A.ANUL AND B.RAND = A.RAND + 1 ORDER BY A.IDID, A.RAND"
                                   << QVariantList{}
                                   << QStringList{"Popa Ion|Popa Ana", "Zaharia Dan|Zaharia Ioana",
                                                  "Zaharia Ioana|Zaharia Mihai"};
    }

    void queries()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, expected);
        // A new folder per data row keeps the rows independent.
        fixture::Folder f;
        fillRegister(f);
        QCOMPARE(fixture::rows(f.db, sql, params), expected);
    }

    void namedParameters()
    {
        fixture::Folder f;
        fillRegister(f);
        // The register rows are rebuilt here too, since the queries slot's folder is gone.
        dbase::Query q = f.db.query("SELECT NUME FROM CAP1 WHERE IDID=:id AND RAND=:r AND ANUL=2010");
        q.bind(":id", 3);
        q.bind(":r", 2);
        QVERIFY(q.exec());
        QVERIFY(q.next());
        // The column is read back by a lower-case name although the SELECT says NUME.
        QCOMPARE(q.value("nume").toString(), QString("Zaharia Ioana"));
        QVERIFY(!q.next());
    }

    void writes()
    {
        fixture::Folder f;
        fillRegister(f);
        // RAND + 10 uses each row's old value (1, 2, 3 become 11, 12, 13). The date is bound as
        // text and read back in the same form.
        QVERIFY(f.db.exec("UPDATE CAP1 SET NUME = UPPER(NUME), RAND = RAND + 10, DATAN = ?, SUPRAF = 1.5 "
                          "WHERE IDID = ? AND ANUL = ?",
                          {"1980-03-04", 3, 2010}));
        QCOMPARE(fixture::rows(f.db, "SELECT RAND, NUME, DATAN, SUPRAF FROM CAP1 WHERE IDID=3 ORDER BY RAND"),
                 QStringList({"11|ZAHARIA DAN|1980-03-04|1.5", "12|ZAHARIA IOANA|1980-03-04|1.5",
                              "13|ZAHARIA MIHAI|1980-03-04|1.5"}));
        // The index follows a key that changed.
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1 WHERE RAND = 12"), QStringList({"1"}));
        // Only household 1's rank-2 member is still found; household 3's rank 2 moved to 12.
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1 WHERE RAND = 2"), QStringList({"1"}));

        // Household 1 had three rows (two in 2010, one in 2011), leaving 4 of 7.
        QVERIFY(f.db.exec("DELETE FROM CAP1 WHERE IDID = ?", {1}));
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1 WHERE IDID = 1"), QStringList({"0"}));
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1"), QStringList({"4"}));

        // After the delete, 2010 holds household 2's one row and household 3's three, so four rows
        // are copied into 2012.
        dbase::Query insert = f.db.query("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME) "
                                         "SELECT IDID, 2012, RAND, NUME FROM CAP1 WHERE ANUL = 2010");
        QVERIFY(insert.exec());
        QCOMPARE(insert.numRowsAffected(), 4);
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1 WHERE ANUL = 2012"), QStringList({"4"}));
    }

    void datesCompareAndSort()
    {
        fixture::Folder f;
        // An empty list still leaves a CAP1 table for the inserts below.
        f.addPeople({});
        // The second date is written in another form; it falls in 1999, below the bound, and the
        // NULL date fails any comparison.
        QVERIFY(f.db.exec("INSERT INTO CAP1 (IDID, DATAN) VALUES (1, '2001-05-01'), (2, '01.02.1999'), "
                          "(3, NULL), (4, '2001-04-30')"));
        // Sorting by date puts 2001-04-30 (row 4) before 2001-05-01 (row 1).
        QCOMPARE(fixture::rows(f.db, "SELECT IDID FROM CAP1 WHERE DATAN >= '2000-01-01' ORDER BY DATAN"),
                 QStringList({"4", "1"}));
        QCOMPARE(fixture::rows(f.db, "SELECT IDID FROM CAP1 WHERE DATAN IS NULL"), QStringList({"3"}));
    }

    void attachedFolder()
    {
        fixture::Folder main;
        fixture::Folder save;
        main.addPeople({{1, 2010, 1, "Main"}});
        save.addPeople({{7, 2010, 1, "Din salvare"}, {8, 2010, 1, "Alta"}});
        QVERIFY2(main.db.attach("sav", save.dir.path()), qPrintable(main.db.lastError()));
        // The schema name is matched without regard to case, just as table names are.
        QVERIFY(main.db.hasTable("cap1", "SAV"));
        QVERIFY(main.db.exec("INSERT INTO CAP1 SELECT * FROM sav.CAP1 WHERE IDID = 7"));
        // This update writes the save folder's own file through the attachment, which the later
        // check through save.db confirms.
        QVERIFY(main.db.exec("UPDATE sav.Cap1 SET NUME = 'Schimbat' WHERE IDID = 8"));
        QCOMPARE(fixture::rows(main.db, "SELECT NUME FROM CAP1 ORDER BY IDID"),
                 QStringList({"Main", "Din salvare"}));
        QVERIFY(main.db.detach("sav"));
        QCOMPARE(fixture::rows(save.db, "SELECT NUME FROM CAP1 ORDER BY IDID"),
                 QStringList({"Din salvare", "Schimbat"}));
        // Attaching a folder that does not exist must fail.
        QVERIFY(!main.db.attach("x", main.path("nowhere")));
    }

    void tableFilesFoundWithoutRegardToCase()
    {
        QTemporaryDir dir;
        {
            dbase::Database db;
            QVERIFY(db.open(dir.path()));
            QVERIFY(db.createTable("CAP2B", {FieldSpec::number("IDID", 10)}));
            QVERIFY(db.exec("INSERT INTO cap2b VALUES (1)"));
        }
        QVERIFY(QFile::rename(dir.filePath("CAP2B.dbf"), dir.filePath("Cap2B.DBF")));
        dbase::Database db;
        QVERIFY(db.open(dir.path()));
        // Table names are reported as spelled on disk, yet looked up in any case.
        QCOMPARE(db.tableNames(), QStringList({"Cap2B"}));
        QCOMPARE(db.tableFile("cap2b"), dir.filePath("Cap2B.DBF"));
        QCOMPARE(fixture::rows(db, "SELECT IDID FROM CAP2B"), QStringList({"1"}));
    }

    void otherConnectionsSeeChanges()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "Unu"}});
        dbase::Database other;
        QVERIFY(other.open(f.dir.path()));
        // Both build their index first.
        QCOMPARE(fixture::rows(other, "SELECT NUME FROM CAP1 WHERE IDID=1"), QStringList({"Unu"}));
        QCOMPARE(fixture::rows(f.db, "SELECT NUME FROM CAP1 WHERE IDID=1"), QStringList({"Unu"}));
        dbase::Query lookup = other.query("SELECT NUME FROM CAP1 WHERE IDID=? AND ANUL=2010");
        // Each round shifts every IDID up by 1, so the original row's key is round + 2 after the
        // update. Inserted rows shift too, so in round 1 two rows carry key 101 and in round 2
        // three carry 102.
        for (int round = 0; round < 3; ++round) {
            // Same size changes and appends alike must be seen at once.
            QVERIFY(f.db.exec("UPDATE CAP1 SET IDID = IDID + 1"));
            QVERIFY(f.db.exec("INSERT INTO CAP1 (IDID, ANUL, NUME) VALUES (?, 2010, 'Nou')", {100 + round}));
            lookup.bind(0, round + 2);
            QVERIFY(lookup.exec());
            QVERIFY(lookup.next());
            QCOMPARE(lookup.value(0).toString(), QString("Unu"));
            lookup.bind(0, 100 + round);
            QVERIFY(lookup.exec() && lookup.next());
            // Read to its end: a statement still running keeps commits out.
            while (lookup.next()) {
            }
        }
        // The other connection must see the rewritten file: the original row plus three inserts
        // make 4.
        QVERIFY(f.db.packTable("CAP1"));
        QCOMPARE(fixture::rows(other, "SELECT COUNT(*) FROM CAP1 WHERE ANUL=2010"), QStringList({"4"}));
    }

    // The inner table of a join is looked up again for every outer row;
    // each statement still sees what was committed before it, and a
    // transaction sees its own changes.
    void joinsSeeEveryChange()
    {
        fixture::Folder f;
        fillRegister(f);
        dbase::Database other;
        QVERIFY(other.open(f.dir.path()));
        dbase::Query list = other.query("SELECT I.IDID, V.LOCALIT FROM Identificare I JOIN Volume V "
                                        "ON V.IDVOL = I.IDVOL ORDER BY I.IDID");
        auto read = [&list] {
            QStringList out;
            // On failure the error text becomes the only row, so the comparison shows it.
            if (!list.exec()) {
                return QStringList{list.lastError()};
            }
            while (list.next()) {
                out << list.value(0).toString() + u'|' + list.value(1).toString();
            }
            return out;
        };
        // Row 4 has no volume, so the inner join drops it.
        QCOMPARE(read(), QStringList({"1|Vale", "2|Vale", "3|Deal"}));
        QVERIFY(f.db.exec("UPDATE Volume SET LOCALIT = 'Lunca' WHERE IDVOL = 10"));
        QCOMPARE(read(), QStringList({"1|Lunca", "2|Lunca", "3|Deal"}));
        QVERIFY(other.transaction());
        QVERIFY(other.exec("UPDATE Volume SET LOCALIT = 'Munte' WHERE IDVOL = 11"));
        QVERIFY(other.exec("UPDATE Identificare SET IDVOL = 11 WHERE IDID = 2"));
        // Inside its own transaction, the connection sees its uncommitted changes to both joined
        // tables.
        QCOMPARE(read(), QStringList({"1|Lunca", "2|Munte", "3|Munte"}));
        // The subquery reads the outer table by name; row 4 has no volume, so its NUME1 becomes
        // null.
        QVERIFY(other.exec("UPDATE Identificare SET NUME1 = (SELECT LOCALIT FROM Volume V "
                           "WHERE V.IDVOL = Identificare.IDVOL)"));
        QVERIFY(other.commit());
        QCOMPARE(fixture::rows(f.db, "SELECT NUME1 FROM Identificare ORDER BY IDID"),
                 QStringList({"Lunca", "Munte", "Munte", "~"}));
    }

    void oneStatementPerQuery()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "Unu"}});
        // The two-statement text is rejected as a whole, and the DELETE never runs.
        QVERIFY(!f.db.exec("DELETE FROM CAP1; SELECT 1"));
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1"), QStringList({"1"}));
        QVERIFY(!f.db.exec("SELECT * FROM NOSUCH"));
        QVERIFY(f.db.lastError().contains("NOSUCH", Qt::CaseInsensitive));
    }

    void newTablesOfOtherProgramsAfterRefresh()
    {
        fixture::Folder f;
        dbase::Database other;
        QVERIFY(other.open(f.dir.path()));
        QVERIFY(f.db.createTable("Nou", {FieldSpec::number("A", 3)}));
        // A table made by another connection stays unseen until refresh, and the same holds after
        // it is dropped.
        QVERIFY(!other.hasTable("NOU"));
        QVERIFY(other.refresh());
        QVERIFY(other.hasTable("NOU"));
        QVERIFY(f.db.dropTable("NOU"));
        QVERIFY(other.refresh());
        QVERIFY(!other.hasTable("NOU"));
    }
};

ZAVOK_TEST(SqlTest)
#include "sql_test.moc"
