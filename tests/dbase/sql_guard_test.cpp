/*
 * Runs the command-line tool named by ZAVOK_CLI on SQL that tries to attach, detach, vacuum, load
 * extensions, move work files or drop a table. Each statement must be refused with exit code 1 and
 * a message naming the statement. After each refusal the test checks that no file appeared in the
 * data folder or in a second temporary folder, and that a plain SELECT still runs.
 * engineKeepsItsOwnWays checks the same rule in-process, with Database::attach and detach as the
 * allowed route.
 */
#include "fixture.h"
#include "test_registry.h"

#include <QProcess>

// SQL typed by a technician reaches the folder's tables and nothing else:
// no statement creates, reads or writes another file, with or without
// --write, while the engine's own attach of a second folder keeps working.
class SqlGuardTest : public QObject
{
    Q_OBJECT

    static int run(const QStringList& args, QString* err)
    {
        // Only standard error is kept, since each check here reads the refusal message; the
        // process's exit code is returned.
        QProcess p;
        p.start(ZAVOK_CLI, args);
        p.waitForFinished(30000);
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

private Q_SLOTS:
    void refused_data()
    {
        // {data} is the data folder, {out} another folder; "made" is a file the
        // statement must not create.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("made");

        // Each row gives the statement, whether --write is passed, the text expected inside the
        // refusal, and a path that must not exist afterwards, left empty where the statement names
        // no file.
        QTest::newRow("attach a table file") << "ATTACH '{data}/evil.dbf' AS x" << false << "(ATTACH)"
                                             << "{data}/evil.dbf";
        QTest::newRow("attach with --write") << "ATTACH '{data}/evil.dbf' AS x" << true << "(ATTACH)"
                                             << "{data}/evil.dbf";
        QTest::newRow("attach elsewhere") << "attach database '{out}/x.db' as x" << false << "(ATTACH)"
                                          << "{out}/x.db";
        QTest::newRow("detach") << "DETACH x" << true << "(DETACH)"
                                << "";
        QTest::newRow("vacuum into") << "VACUUM INTO '{out}/copy.db'" << true << "(VACUUM)"
                                     << "{out}/copy.db";
        // Leading comments and lowercase keywords must not hide the VACUUM.
        QTest::newRow("vacuum after a comment")
            << "-- copy\n /* all */ vacuum main INTO '{out}/copy.db'" << true << "(VACUUM)"
            << "{out}/copy.db";
        QTest::newRow("virtual table over another path")
            << "CREATE VIRTUAL TABLE v USING dbf('{out}/v.dbf')" << true << "(CREATE VIRTUAL TABLE v)"
            << "{out}/v.dbf";
        QTest::newRow("dropping a table of the folder") << "DROP TABLE CAP1" << true << "(DROP TABLE CAP1)"
                                                        << "";
        QTest::newRow("extension loading")
            << "SELECT load_extension('{out}/x.so')" << false << "(functia load_extension)"
            << "";
        QTest::newRow("temporary files elsewhere")
            << "PRAGMA temp_store_directory = '{out}'" << true << "(PRAGMA temp_store_directory)"
            << "";
        QTest::newRow("work tables on disk") << "PRAGMA temp_store = FILE" << true << "(PRAGMA temp_store)"
                                             << "";
    }

    void refused()
    {
        QFETCH(QString, sql);
        QFETCH(bool, write);
        QFETCH(QString, refusal);
        QFETCH(QString, made);
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}});
        QTemporaryDir out;
        // place fills in both folder placeholders in a statement or a path; text is taken by
        // value, so the fetched row data is not changed.
        auto place = [&](QString text) {
            return text.replace("{data}", f.dir.path()).replace("{out}", out.path());
        };
        QStringList args{"sql", f.dir.path(), place(sql)};
        if (write) {
            // Here --write is added after the SQL.
            args << "--write";
        }
        QString err;
        QCOMPARE(run(args, &err), 1);
        QVERIFY2(err.contains("comanda refuzata " + refusal), qPrintable(err));
        if (!made.isEmpty()) {
            QVERIFY(!QFile::exists(place(made)));
        }
        // Neither folder may gain a file: the output folder stays empty and the data folder still
        // holds only Cap1.dbf, so DROP TABLE removed nothing either.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"Cap1.dbf"});
        // The folder must still answer a read after the refusal.
        QCOMPARE(run({"sql", f.dir.path(), "SELECT NUME FROM CAP1"}, &err), 0);
    }

    void engineKeepsItsOwnWays()
    {
        fixture::Folder main;
        fixture::Folder save;
        main.addPeople({{1, 2010, 1, "Main"}});
        save.addPeople({{7, 2010, 1, "Din salvare"}});
        // The program's own statements are kept to the folders as well.
        QVERIFY(!main.db.exec(QStringLiteral("ATTACH '%1' AS sav").arg(save.path("x.db"))));
        QVERIFY(main.db.lastError().contains("(ATTACH)"));
        QVERIFY(!QFile::exists(save.path("x.db")));
        QVERIFY2(main.db.attach("sav", save.dir.path()), qPrintable(main.db.lastError()));
        // Work tables of a command live in memory.
        QVERIFY(main.db.exec("CREATE TEMP TABLE W AS SELECT IDID, NUME FROM sav.CAP1"));
        // Rows from the attached folder pass through the TEMP table into the main folder's CAP1,
        // giving "Main" then "Din salvare" in IDID order.
        QVERIFY(main.db.exec("INSERT INTO CAP1 (IDID, NUME) SELECT IDID, NUME FROM temp.W"));
        QVERIFY(main.db.exec("DROP TABLE temp.W"));
        QVERIFY(main.db.detach("sav"));
        QCOMPARE(fixture::rows(main.db, "SELECT NUME FROM CAP1 ORDER BY IDID"),
                 QStringList({"Main", "Din salvare"}));
    }
};

ZAVOK_TEST(SqlGuardTest)
#include "sql_guard_test.moc"
