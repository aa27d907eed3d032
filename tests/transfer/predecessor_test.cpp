/*
 * Tests the import of the predecessor's register. Tables written by OldRegister are first read
 * back through the dbase engine, name and remarks splitting are checked directly, and full imports
 * into fresh Register folders are checked by SQL on the result. Driver steers each import: it
 * fixes the volume size, records which volumes were asked for, and stops, fails or kills the
 * process at a chosen point. runImport wraps ImportOldRegister with the options most tests share.
 * Interruption tests compare a resumed register with one imported in a single run; two tests start
 * child processes, the test binary itself and the command-line tool.
 */
#include "dbase/database.h"
#include "dbase/query.h"
#include "old_register_fixture.h"
#include "store/change_log.h"
#include "store/schema_setup.h"
#include "store/settings.h"
#include "test_registry.h"
#include "transfer/predecessor_import.h"
#include "transfer/predecessor_text.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// A register data folder with its tables and its own settings.
struct Register
{
    QString dir;
    store::SettingsLocation where;
    dbase::Database db;

    // Machine settings live in a subfolder of the register folder, created before the database
    // opens and the schema is set up; the result is checked only where asserts are compiled in.
    explicit Register(const QString& folder) : dir(folder), where{folder, folder + QStringLiteral("/machine")}
    {
        QDir().mkpath(where.machineDir);
        QStringList damaged;
        QString error;
        const bool ok = db.open(dir) && store::CreateDatabase(db, &damaged, &error);
        Q_ASSERT(ok);
        Q_UNUSED(ok);
    }
    // Both helpers take the first column of the query's first row and convert it.
    QString value(const QString& sql) { return db.scalar(sql).toString(); }
    qint64 count(const QString& sql) { return db.scalar(sql).toLongLong(); }
    // Every position with its volume, in order: what the register shows.
    QStringList positions()
    {
        // One line per position of locality, type, volume, file count, position and ROL, without
        // ids, so two registers with the same content compare equal however they were filled.
        QStringList list;
        dbase::Query q(
            db, QStringLiteral("SELECT V.LOCALIT, V.TIPRA, V.VOLUM, V.NRFILE, I.POZ, I.ROL FROM VOLUME V, "
                               "IDENTIFICARE I WHERE I.IDVOL = V.IDVOL "
                               "ORDER BY V.LOCALIT, V.TIPRA, V.VOLUM, I.POZ"));
        q.exec();
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.columnCount(); ++c) {
                cells << q.value(c).toString();
            }
            list << cells.join(u' ');
        }
        return list;
    }
};

// Answers every volume with one size; stops or fails where a test asks.
class Driver : public transfer::ImportDriver
{
public:
    // Returned for every volume, whatever its locality or type.
    int size = 25;
    // With -1 no call ever matches, because the counter starts at 1.
    int stopAfterVolumes = -1;  // stop once this many volumes are whole
    qint64 failAtPosition = -1; // abandon the volume at this position
    qint64 killAtPosition = -1; // the process dies at this position
    int volumes = 0;
    QStringList asked;

    // Records each volume asked for as locality/type/volume, e.g. "ARINI/1/2", so tests can check
    // the order volumes were opened in.
    int volumeSize(const transfer::NewVolume& v) override
    {
        asked << QStringLiteral("%1/%2/%3").arg(v.locality).arg(v.type).arg(v.volume);
        return size;
    }
    bool positionTaken(const transfer::NewVolume&, qint64 taken, qint64) override
    {
        if (taken == killAtPosition) {
            // SIGKILL ends the process at once with no cleanup, leaving the register as a crash
            // would.
            std::raise(SIGKILL);
        }
        // Returning false abandons the current volume, which the tests expect to see as a Failed
        // outcome.
        return taken != failAtPosition;
    }
    // Counts every call and asks for a stop when the count reaches stopAfterVolumes.
    bool stopRequested() override { return ++volumes == stopAfterVolumes; }
};

transfer::ImportOutcome runImport(Register& reg, const QString& old, Driver& driver, bool resume = false)
{
    // Resume defaults to false, so a plain call starts a new import; the order is left at its
    // default.
    transfer::ImportOptions options;
    options.oldDataFolder = old;
    options.resume = resume;
    options.userTag = QStringLiteral("test");
    return transfer::ImportOldRegister(reg.db, reg.where, options, driver);
}

// Two localities' worth of plain households: 60 of type 1 in ARINI, 10 of
// type 2 in ARINI, 5 of type 1 in BRAZI.
oldfix::OldRegister plainRegister()
{
    // 75 households: codids 1-60 and 101-110 in ARINI as types 1 and 2, and 201-205 in BRAZI as
    // type 1. With the default size of 25, ARINI type 1 fills volumes of 25, 25 and 10.
    oldfix::OldRegister old;
    old.households(1, 60, QStringLiteral("ARINI"), 1, QStringLiteral("1001"));
    old.households(101, 10, QStringLiteral("ARINI"), 2, QStringLiteral("1001"));
    old.households(201, 5, QStringLiteral("BRAZI"), 1, QStringLiteral("1002"));
    return old;
}

// Child: the import of the old register, killed at a position.
int killedImport(const QStringList& args)
{
    // Arguments are the register folder, the old data folder, the position to die at and an
    // optional "resume"; the return is reached only if that position never comes.
    Register reg(args.at(0));
    Driver driver;
    driver.killAtPosition = args.at(2).toLongLong();
    runImport(reg, args.at(1), driver, args.value(3) == QLatin1String("resume"));
    return 0;
}
// Makes killedImport reachable as the child named killedPredecessorImport, which killedProcess
// starts with --child.
ZAVOK_TEST_CHILD(killedPredecessorImport, killedImport)

} // namespace

// The import of the register of the program used before: its tables as that
// program left them, and what the register makes of them.
class PredecessorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Gives each folder name a unique suffix within the temporary root, e.g. "old-3", so tests and
    // data rows never share a folder.
    int m_folders = 0;

    QString folder(const QString& name)
    {
        return m_root.filePath(QStringLiteral("%1-%2").arg(name).arg(++m_folders));
    }
    // Built on the first convertedValues row and reused by all the others, so the import runs once
    // for the whole table.
    std::unique_ptr<Register> m_converted;

    // Households of the three kinds with a row in each old chapter.
    static oldfix::OldRegister detailedRegister()
    {
        // Four households of 2009 in ARINI: codid 1 of type 1 with a row in every old chapter,
        // codid 2 of type 3 with its seat and name in the extra columns, codid 3 of type 2 with a
        // domicile elsewhere, and codid 4 of type 1 whose street starts with a diacritic.
        oldfix::OldRegister old;
        auto s = [](const char* t) { return QString::fromUtf8(t); };
        old.position(1, s("ARINI"), 1, 5, 3, s("1001"), s("Morii"), s("12"), s("r1"));
        old.member(1, 1, s("POPESCU I. ION"), s("1800101221144"), s("1"), QDate(1980, 1, 1));
        old.member(1, 2, s("POPESCU MARIA"), s("2800101221145"), s("2"), QDate(1982, 5, 6),
                   s("Decedata in 2008"));
        old.member(1, 3, s("POPESCU GHEORGHE"), {}, s("1"), QDate(2001, 2, 3));
        old.member(1, 7, s("IONESCU ANA"), {}, s("2"), {});
        // Old land rows 1 and 9; the checks below expect row 9 to land in new rows 11 and 12.
        old.land(1, 1, {1, 50, 1, 20, 0, 30, 0, 20});
        old.land(1, 9, {2, 0, 2, 0, 0, 0, 0, 0});
        old.parcel(1, 100,
                   {s("lot casa"), s("TITLU"), s("45"), s("12.03.2005"), s("LA DEAL"), s("7"), s("12/3"),
                    s("LIVEZI"), s("c1"), s("NORD"), s("SUD"), s("EST"), s("VEST"), s("INTRAVILAN"), 0.5});
        // The second parcel has an unreadable date and an unknown category, and lies outside the
        // village.
        old.parcel(
            1, 101,
            {{}, {}, {}, s("xx"), {}, {}, {}, s("necunoscuta"), {}, {}, {}, {}, {}, s("EXTRAVILAN"), 1.2345});
        old.holder(100, s("POPESCU I. ION"));
        old.holder(100, s("popescu maria"));
        old.photo(100, s("poze/p100.jpg"));
        old.area(s("Cap3.dbf"), 1, 3, 1, 0);
        old.area(s("Cap3.dbf"), 1, 5, 0, 10);
        old.area(s("Cap3.dbf"), 1, 6, 0, 5);
        old.area(s("Cap3.dbf"), 1, 14, 0, 1);
        old.area(s("Cap4.dbf"), 1, 1, 2, 0);
        old.area(s("Cap4.dbf"), 1, 11, 0, 50);
        old.area(s("Cap4.dbf"), 1, 33, 9, 0);
        old.area(s("Cap4.dbf"), 1, 18, 1, 0);
        old.area(s("Cap4.dbf"), 1, 17, 0, 40);
        old.area(s("Cap4.dbf"), 1, 27, 3, 0);
        old.area(s("Cap4.dbf"), 1, 28, 1, 0);
        old.count(s("Cap5.dbf"), 1, 2, 4);
        old.count(s("Cap5.dbf"), 1, 12, 6);
        old.count(s("Cap5.dbf"), 1, 6, 3);
        old.count(s("Cap7.dbf"), 1, 2, 5);
        old.count(s("Cap7.dbf"), 1, 6, 2);
        old.count(s("Cap7.dbf"), 1, 14.1, 7);
        old.count(s("Cap7.dbf"), 1, 12, 4);
        old.count(s("Cap7.dbf"), 1, 99.5, 9);
        old.count(s("Cap9.dbf"), 1, 2, 1);
        old.count(s("Cap9.dbf"), 1, 3, 2);
        old.count(s("Cap9.dbf"), 1, 14, 1);
        old.count(s("Cap9.dbf"), 1, 40, 5);
        old.building(1, 1, 85.5, s("casa"));
        old.building(1, 2, 2, {});
        old.building(1, 3, 1975, {});
        // Runs of blanks, CRLF and double quotes, which the checks expect as "Prima linie~A doua
        // 'linie'".
        old.remarks(1, s("Prima   linie\r\nA doua \"linie\""));

        // The extra values fill JUDET, LOC, STR2, NR2, DENUMIRE, SIRUES, CODFISCAL and SUBUNIT, in
        // that order.
        old.position(2, s("ARINI"), 3, 1, 1, s("1001"), {}, {}, s("r2"),
                     {s("Cluj"),
                      s("Cluj-Napoca"),
                      s("Fabricii"),
                      s("3"),
                      s("SC AGRO SRL"),
                      s("5443"),
                      s("RO123"),
                      {}});
        old.member(2, 1, s("IONESCU DAN"), s("1700101221140"), s("1"), {});
        // The second member's CNP column holds a fiscal code, which the checks expect as the
        // representative's CUIR.
        old.member(2, 2, s("ADMIN X"), s("RO999"), s("1"), {});

        old.position(3, s("ARINI"), 2, 1, 2, s("1001"), s("Lunga"), s("1"), s("r3"),
                     {s("Alba"), s("Blaj"), s("Garii"), s("9"), {}, {}, {}, {}});
        old.member(3, 1, s("VASILESCU"), {}, s("1"), {});

        old.position(4, s("ARINI"), 1, 5, 4, s("1001"), s("Şcolii"), s("1"), s("r4"));
        // A household of an earlier year is not taken.
        old.position(9, s("ARINI"), 1, 5, 1, s("1001"), {}, {}, s("old"), {}, 2008);
        return old;
    }

private Q_SLOTS:
    // The old tables read back as written: Windows-1250 text, numbers with
    // decimals, dates and the memo of the remarks.
    void oldTablesAreReadable()
    {
        // The text uses letters outside ASCII to test the cp1250 path, the member row a date, Cap7
        // a decimal row, and Cap11 a memo.
        oldfix::OldRegister old;
        old.position(7, QStringLiteral("BRĂDET"), 1, 3, 12, QStringLiteral("12345"), QStringLiteral("ŞCOLII"),
                     QStringLiteral("4"), QStringLiteral("77"));
        old.member(7, 1, QStringLiteral("POPESCU I. ştefan"), QStringLiteral("1800101221144"),
                   QStringLiteral("1"), QDate(1980, 1, 1));
        old.count(QStringLiteral("Cap7.dbf"), 7, 14.1, 3);
        old.remarks(7, QStringLiteral("prima linie\r\na doua linie"));
        const QString dir = folder(QStringLiteral("old"));
        QVERIFY(old.write(dir));

        dbase::Database db;
        // Opens the tables with the register's own dbase engine, so the writer and the reader are
        // checked against each other.
        QVERIFY2(db.open(dir), qPrintable(db.lastError()));
        QCOMPARE(db.scalar(QStringLiteral("SELECT LOCALIT FROM IDENTIFICARE WHERE CODID = 7")).toString(),
                 QStringLiteral("BRĂDET"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT NUMEP FROM CAP1")).toString(),
                 QStringLiteral("POPESCU I. ştefan"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT DATAN FROM CAP1")).toDate(), QDate(1980, 1, 1));
        QCOMPARE(db.scalar(QStringLiteral("SELECT RAND FROM CAP7")).toDouble(), 14.1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MENTIUNI FROM CAP11")).toString(),
                 QStringLiteral("prima linie\r\na doua linie"));
        // No year was passed, so every row carries the default 2009.
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(ANUL) FROM IDENTIFICARE")).toInt(), 2009);
    }

    void splitOldName_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("given");
        // Rows cover an initial with and without a dot, a dot with no blank after it, lowercase
        // input, stray and doubled blanks, and hyphenated given names.
        QTest::newRow("initial with a dot") << "POPESCU I. ION"
                                            << "POPESCU"
                                            << "I"
                                            << "Ion";
        QTest::newRow("no initial") << "POPESCU ION"
                                    << "POPESCU"
                                    << ""
                                    << "Ion";
        QTest::newRow("dot without blank") << "popescu i.ion vasile"
                                           << "POPESCU"
                                           << "I"
                                           << "Ion Vasile";
        QTest::newRow("initial without dot, dot further on") << "POPESCU I ION GH."
                                                             << "POPESCU"
                                                             << "I"
                                                             << "Ion Gh.";
        QTest::newRow("surname alone") << "  vasilescu "
                                       << "VASILESCU"
                                       << ""
                                       << "";
        QTest::newRow("double blanks") << "IONESCU   ANA  MARIA"
                                       << "IONESCU"
                                       << ""
                                       << "Ana Maria";
        QTest::newRow("hyphenated given names") << "DUMITRU M. ana-maria"
                                                << "DUMITRU"
                                                << "M"
                                                << "Ana-Maria";
    }
    void splitOldName()
    {
        QFETCH(QString, old);
        // The surname comes out upper-cased, the initial without its dot, and the given names with
        // each word, and each part of a hyphenated word, capitalised.
        const transfer::SplitName name = transfer::SplitOldName(old);
        QTEST(name.surname, "surname");
        QTEST(name.initial, "initial");
        QTEST(name.givenNames, "given");
    }

    void remarksPieces()
    {
        // Lines cleaned and joined by the separator; records of at most 120
        // characters that give the text back when read in order.
        const QString longLine = QStringLiteral("cuvant ").repeated(25).trimmed();
        const QStringList pieces =
            transfer::OldRemarksPieces(QStringLiteral("Prima   linie\r\nA doua \"linie\"\r\n") + longLine);
        QVERIFY(pieces.size() >= 2);
        for (const QString& piece : pieces) {
            QVERIFY(piece.size() <= 120);
        }
        // CRLF becomes "~", runs of blanks collapse to one, and double quotes become single
        // quotes; joined in order, the pieces give the whole text back.
        QCOMPARE(pieces.join(QString()), QStringLiteral("Prima linie~A doua 'linie'~") + longLine);
        QVERIFY(transfer::OldRemarksPieces(QString()).isEmpty());
    }

    // Each chapter of a household converted, checked field by field.
    void convertedValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Each row is one SQL scalar on the converted register and its expected text; values are
        // joined with separators so one row checks several columns.
        const auto row = [](const char* name, const char* sql, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(expected);
        };
        // Identification: households take street and number; type 2 the domicile; legal entities their seat.
        row("type 1 address", "SELECT STRADA1 || '/' || NR1 || '/' || ROL FROM IDENTIFICARE WHERE IDID = 1",
            "Morii/12/r1");
        row("type 1 holder", "SELECT NUME1 || '/' || CNP1 FROM IDENTIFICARE WHERE IDID = 1",
            "POPESCU I. Ion/1800101221144");
        row("type 2 domicile",
            "SELECT JUD2 || '/' || LOC2 || '/' || STRADA2 || '/' || NR2 || '/' || SIRUTA2 FROM IDENTIFICARE "
            "WHERE IDID = 3",
            "Alba/Blaj/Garii/9/1001");
        row("type 3 seat",
            "SELECT NUME3 || '/' || JUD3 || '/' || LOC3 || '/' || STRADA3 || '/' || NR3 || '/' || SIRUTA3 "
            "FROM IDENTIFICARE "
            "WHERE IDID = 4",
            "SC AGRO SRL/Cluj/Cluj-Napoca/Fabricii/3/5443");
        row("type 3 representative", "SELECT NUMER || '/' || CUIR FROM IDENTIFICARE WHERE IDID = 4",
            "IONESCU Dan/RO999");
        row("diacritics kept", "SELECT STRADA1 FROM IDENTIFICARE WHERE IDID = 2", "Şcolii");
        // Members: the head in row 1, the others after it, none left out.
        row("head",
            "SELECT NUME || '|' || INIT || '|' || PRENUME || '|' || CNP || '|' || CODSEX || '|' || DENUM || "
            "'|' || "
            "DECEDAT FROM CAP1 WHERE IDID = 1 AND ANUL = 2010 AND RAND = 1",
            "POPESCU|I|Ion|1800101221144|1|cap de gospodarie|NU");
        row("head born", "SELECT DATAN FROM CAP1 WHERE IDID = 1 AND ANUL = 2010 AND RAND = 1", "1980-01-01");
        row("deceased spouse",
            "SELECT NUME || '|' || PRENUME || '|' || COD || '|' || DENUM || '|' || DECEDAT || '|' || "
            "MENTIUNI "
            "FROM CAP1 WHERE IDID = 1 AND ANUL = 2010 AND RAND = 2",
            "POPESCU|Maria|2|sot/sotie|DA|Decedata in 2008");
        row("kinship outside the list",
            "SELECT NUME || '|' || COD || '|' || IFNULL(DENUM, '') FROM CAP1 WHERE IDID = 1 AND "
            "ANUL = 2010 AND RAND = 4",
            "IONESCU|7|");
        row("members of the year only",
            "SELECT COUNT(*) FROM CAP1 WHERE IDID = 1 AND RAND > 1 AND ANUL <> 2010", "0");
        row("entity's members", "SELECT COUNT(*) FROM CAP1 WHERE IDID = 4 AND ANUL = 2010", "2");
        row("entity's row 1",
            "SELECT NUME || '|' || CNP FROM CAP1 WHERE IDID = 4 AND ANUL = 2010 AND RAND = 1",
            "IONESCU|1700101221140");
        row("single word name",
            "SELECT NUME || '|' || IFNULL(PRENUME, '') FROM CAP1 WHERE IDID = 3 AND ANUL = 2010 AND RAND = 1",
            "VASILESCU|");
        // Cap.2a: four columns in m2, old row 9 into rows 11 and 12; totals as a save computes them.
        row("cap2a row 1",
            "SELECT TOT1 || ' ' || LOC1 || ' ' || ALTE1 || ' ' || INTRA1 || ' ' || EXTRA1 FROM CAP2A "
            "WHERE IDID = 1 AND ANUL = 2010",
            "15000 12000 3000 2000 10000");
        row("cap2a forests and din care",
            "SELECT TOT11 || ' ' || TOT12 || ' ' || EXTRA11 FROM CAP2A WHERE IDID = 1 "
            "AND ANUL = 2010",
            "20000 20000 20000");
        row("cap2a totals",
            "SELECT TOT10 || ' ' || TOT17 || ' ' || TOT18 || ' ' || LOC18 FROM CAP2A WHERE IDID = 1 "
            "AND ANUL = 2010",
            "15000 20000 35000 32000");
        row("cap2a other years untouched", "SELECT SUM(TOT18) FROM CAP2A WHERE IDID = 1 AND ANUL > 2010",
            "0");
        // Cap.2b: every year of the cycle, areas inside or outside the village.
        row("parcel per year", "SELECT COUNT(*) FROM CAP2B WHERE IDID = 1", "10");
        // 0.5 ha inside the village gives 5000 m2, and the photo path comes from the parcel's
        // CODT.
        row("parcel inside",
            "SELECT SUPIN || ' ' || SUPEX || ' ' || CATEG || ' ' || FISIER || ' ' || IDCINEL || ' ' || "
            "BLOCF FROM CAP2B WHERE IDID = 1 AND ANUL = 2012 AND RAND = 1",
            "5000 0 5 poze/p100.jpg -1 0");
        row("parcel texts",
            "SELECT MENTIUNI || '|' || ACT || '|' || NRACT || '|' || TARLA || '|' || NRTARLA || '|' || "
            "NRPARC || "
            "'|' || NRCAD || '|' || VECN || '|' || VECV FROM CAP2B WHERE IDID = 1 AND ANUL = 2010 AND RAND = "
            "1",
            "lot casa|TITLU|45|LA DEAL|7|12/3|c1|NORD|VEST");
        row("parcel date", "SELECT DATAELIB FROM CAP2B WHERE IDID = 1 AND ANUL = 2010 AND RAND = 1",
            "2005-03-12");
        // 1.2345 ha outside the village gives 12345 m2, and the unknown category becomes 1.
        row("parcel outside",
            "SELECT SUPIN || ' ' || SUPEX || ' ' || CATEG || ' ' || IFNULL(FISIER, '') FROM CAP2B WHERE IDID "
            "= 1 "
            "AND ANUL = 2014 AND RAND = 2",
            "0 12345 1 ");
        // The unreadable date stays NULL in all five yearly copies of the second parcel.
        row("unreadable date", "SELECT COUNT(*) FROM CAP2B WHERE IDID = 1 AND RAND = 2 AND DATAELIB IS NULL",
            "5");
        row("holders",
            "SELECT GROUP_CONCAT(TITULAR, '|') FROM CAP2BTITULARI WHERE IDID = 1 AND ANUL = 2011 AND RAND = "
            "1",
            "POPESCU I. Ion|POPESCU Maria");
        // Two holders for each of the five yearly copies of the first parcel.
        row("holders per year", "SELECT COUNT(*) FROM CAP2BTITULARI WHERE IDID = 1", "10");
        // Cap.3: rows 5 and 6 add up in row 7; row 1 repeats Cap.2a.
        row("cap3",
            "SELECT S1 || ' ' || S2 || ' ' || S3 || ' ' || S7 || ' ' || S9 || ' ' || S14 || ' ' || S17 FROM "
            "CAP3 "
            "WHERE IDID = 1 AND ANUL = 2010",
            "12000 11500 10000 1500 100 100 23400");
        // Cap.4a: rows moved, repeated, skipped, and totals kept through the rows of other crops.
        row("cap4a rows",
            "SELECT S2 || ' ' || S27 || ' ' || S28 || ' ' || S37 || ' ' || S38 || ' ' || S39 FROM CAP4A "
            "WHERE IDID = 1 AND ANUL = 2010",
            "20000 5000 5000 10000 4000 6000");
        row("cap4a fodder",
            "SELECT S76 || ' ' || S80 || ' ' || S81 FROM CAP4A WHERE IDID = 1 AND ANUL = 2010",
            "30000 10000 20000");
        row("cap4a skipped row 33", "SELECT S33 FROM CAP4A WHERE IDID = 1 AND ANUL = 2010", "0");
        row("cap4a totals",
            "SELECT S1 || ' ' || S150 || ' ' || S153 FROM CAP4A WHERE IDID = 1 AND ANUL = 2010",
            "20000 65000 65000");
        // Cap.5a: counts.
        row("cap5a",
            "SELECT R1 || ' ' || R2 || ' ' || R7 || ' ' || R14 || ' ' || T1 || ' ' || T22 FROM CAP5A "
            "WHERE IDID = 1 AND ANUL = 2010",
            "7 4 4 3 6 6");
        // Cap.7: rows with a decimal, rows added to their groups, totals.
        row("cap7",
            "SELECT SEMI1 || ' ' || SEMI2 || ' ' || SEMI3 || ' ' || SEMI11 || ' ' || SEMI17 || ' ' || SEMI19 "
            "|| ' ' || SEMI20 || ' ' || SEMI26 || ' ' || SEMI27 || ' ' || SEMI31 FROM CAP7 WHERE IDID = 1 "
            "AND "
            "ANUL = 2010",
            "7 2 2 5 5 5 5 11 4 7");
        row("cap7 second half untouched", "SELECT SEMII1 + SEMII2 FROM CAP7 WHERE IDID = 1 AND ANUL = 2010",
            "0");
        // Cap.9: machines.
        row("cap9", "SELECT N2 || ' ' || N21 || ' ' || N55 FROM CAP9 WHERE IDID = 1 AND ANUL = 2010",
            "3 1 5");
        // Cap.11: areas in hundredths of m2, codes and years as they are.
        row("cap11",
            "SELECT S1 || ' ' || S2 || ' ' || S3 || ' ' || DET1 FROM CAP11 WHERE IDID = 1 AND ANUL = 2010",
            "8550 2 1975 casa");
        // Cap.13: the remarks memo.
        row("cap13", "SELECT GROUP_CONCAT(OBS, '') FROM (SELECT OBS FROM CAP13 WHERE IDID = 1 ORDER BY RAND)",
            "Prima linie~A doua 'linie'");
        // Only the latest year of the old register.
        row("positions", "SELECT COUNT(*) FROM IDENTIFICARE", "4");
    }
    // The first row builds the shared register; taken is 4 because the 2008 household is left out.
    void convertedValues()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        if (!m_converted) {
            m_converted = std::make_unique<Register>(folder(QStringLiteral("converted")));
            const QString old = folder(QStringLiteral("old"));
            QVERIFY(detailedRegister().write(old));
            Driver driver;
            const transfer::ImportOutcome outcome = runImport(*m_converted, old, driver);
            QCOMPARE(int(outcome.status), int(transfer::ImportStatus::Done));
            QCOMPARE(outcome.taken, 4);
        }
        // Checks the engine's error first, so a bad column name fails here instead of comparing an
        // empty value.
        const QVariant value = m_converted->db.scalar(sql);
        QVERIFY2(m_converted->db.lastError().isEmpty(), qPrintable(m_converted->db.lastError()));
        QCOMPARE(value.toString(), expected);
    }

    // Each locality and register type starts at volume 1; volumes hold the
    // size asked, each numbered from position 1.
    void volumes()
    {
        const QString old = folder(QStringLiteral("old"));
        QVERIFY(plainRegister().write(old));
        Register reg(folder(QStringLiteral("reg")));
        Driver driver;
        const transfer::ImportOutcome outcome = runImport(reg, old, driver);
        QCOMPARE(int(outcome.status), int(transfer::ImportStatus::Done));
        // All 75 households, in five volumes: three for ARINI type 1, and one each for ARINI type
        // 2 and BRAZI.
        QCOMPARE(outcome.taken, 75);
        QCOMPARE(outcome.volumes, 5);
        QCOMPARE(driver.asked,
                 QStringList({"ARINI/1/1", "ARINI/1/2", "ARINI/1/3", "ARINI/2/1", "BRAZI/1/1"}));
        // One entry per volume of position count and volume number, in id order; ARINI type 1's 60
        // households split as 25, 25 and 10.
        QCOMPARE(
            reg.value(
                "SELECT GROUP_CONCAT(C, ' ') FROM (SELECT COUNT(*) || '@' || V.VOLUM AS C FROM VOLUME V, "
                "IDENTIFICARE I WHERE I.IDVOL = V.IDVOL GROUP BY V.IDVOL ORDER BY V.IDVOL)"),
            QStringLiteral("25@1 25@2 10@3 10@1 5@1"));
        QCOMPARE(reg.value("SELECT MIN(POZ) || '-' || MAX(POZ) FROM IDENTIFICARE WHERE IDVOL = 2"),
                 QStringLiteral("1-25"));
        // NRFILE is the size the driver gave, 25, although BRAZI's volume holds only 5 positions.
        QCOMPARE(reg.value("SELECT NRFILE || ' ' || POZSTART || ' ' || SIRUTA FROM VOLUME WHERE IDVOL = 5"),
                 QStringLiteral("25 1 1002"));
        // The old order is kept: the 26th old household opens volume 2.
        QCOMPARE(reg.value("SELECT ROL FROM IDENTIFICARE WHERE IDVOL = 2 AND POZ = 1"), QStringLiteral("26"));
        // A finished import leaves no saved state behind.
        QVERIFY(!transfer::ReadImportState(reg.where).present);
        QList<store::LogLine> log;
        QVERIFY(store::ReadLog(reg.db, &log));
        QCOMPARE(log.last().action, QStringLiteral("S-au importat date din 2009. Pozitii importate: 75/75."));

        // A register that holds volumes is not imported into again.
        Driver again;
        // The second run is refused, and the volume count shows nothing was added.
        QCOMPARE(int(runImport(reg, old, again).status), int(transfer::ImportStatus::NotEmpty));
        QCOMPARE(reg.count("SELECT COUNT(*) FROM VOLUME"), 5);
    }

    void orderByStreet()
    {
        oldfix::OldRegister old;
        // The third household's street sorts first, and in the other street number 9 must come
        // before 10.
        old.position(1, QStringLiteral("ARINI"), 1, 1, 1, {}, QStringLiteral("MORII"), QStringLiteral("10"),
                     QStringLiteral("a"));
        old.position(2, QStringLiteral("ARINI"), 1, 1, 2, {}, QStringLiteral("MORII"), QStringLiteral("9"),
                     QStringLiteral("b"));
        old.position(3, QStringLiteral("ARINI"), 1, 1, 3, {}, QStringLiteral("LUNGA"), QStringLiteral("2"),
                     QStringLiteral("c"));
        const QString dir = folder(QStringLiteral("old"));
        QVERIFY(old.write(dir));
        Register reg(folder(QStringLiteral("reg")));
        Driver driver;
        transfer::ImportOptions options;
        options.oldDataFolder = dir;
        options.order = transfer::OldOrder::ByStreet;
        QCOMPARE(int(transfer::ImportOldRegister(reg.db, reg.where, options, driver).status),
                 int(transfer::ImportStatus::Done));
        // "cba" puts the street that sorts first before the other, and within the same street puts
        // 9 before 10, so numbers compare as numbers, not as text.
        QCOMPARE(reg.value("SELECT GROUP_CONCAT(ROL, '') FROM (SELECT ROL FROM IDENTIFICARE ORDER BY POZ)"),
                 QStringLiteral("cba"));
    }

    void oldYearRefused()
    {
        oldfix::OldRegister old(2006);
        // The same households as elsewhere, but of 2006, which the import finds nothing to take
        // from.
        old.households(1, 3, QStringLiteral("ARINI"), 1, {});
        const QString dir = folder(QStringLiteral("old"));
        QVERIFY(old.write(dir));
        Register reg(folder(QStringLiteral("reg")));
        Driver driver;
        const transfer::ImportOutcome outcome = runImport(reg, dir, driver);
        QCOMPARE(int(outcome.status), int(transfer::ImportStatus::NoData));
        QCOMPARE(outcome.error, QStringLiteral("Baza de date nu contine nimic concret!"));
        // A refused import leaves the register without volumes.
        QCOMPARE(reg.count("SELECT COUNT(*) FROM VOLUME"), 0);
    }

    // Stopped after a volume, failed inside one, or with its state behind
    // the data: the import resumes after its last whole volume and ends
    // with the register a run without a break makes.
    void interruptionAndResumption_data()
    {
        QTest::addColumn<int>("stopAfterVolumes");
        QTest::addColumn<int>("failAtPosition");
        QTest::addColumn<bool>("stateBehind");
        QTest::addColumn<int>("takenBefore");
        // takenBefore counts the positions of whole volumes: e.g. four volumes hold 25 + 25 + 10 +
        // 10 = 70, and a failure at position 40, in the second volume, leaves only the first 25.
        QTest::newRow("stopped after the first volume") << 1 << -1 << false << 25;
        QTest::newRow("stopped after the fourth volume") << 4 << -1 << false << 70;
        QTest::newRow("failure inside the second volume") << -1 << 40 << false << 25;
        QTest::newRow("failure at the first position") << -1 << 1 << false << 0;
        QTest::newRow("state not written after a volume") << 2 << -1 << true << 50;
    }
    void interruptionAndResumption()
    {
        QFETCH(int, stopAfterVolumes);
        QFETCH(int, failAtPosition);
        QFETCH(bool, stateBehind);
        QFETCH(int, takenBefore);
        const QString old = folder(QStringLiteral("old"));
        QVERIFY(plainRegister().write(old));
        // A single uninterrupted import into its own folder, used as the reference the resumed
        // register must match.
        Register whole(folder(QStringLiteral("whole")));
        Driver straight;
        QCOMPARE(int(runImport(whole, old, straight).status), int(transfer::ImportStatus::Done));

        Register reg(folder(QStringLiteral("reg")));
        Driver first;
        first.stopAfterVolumes = stopAfterVolumes;
        first.failAtPosition = failAtPosition;
        const transfer::ImportOutcome stopped = runImport(reg, old, first);
        QCOMPARE(int(stopped.status),
                 int(failAtPosition > 0 ? transfer::ImportStatus::Failed : transfer::ImportStatus::Stopped));
        QCOMPARE(stopped.taken, takenBefore);
        // Only whole volumes, and no record of a position that is not there.
        QCOMPARE(reg.count("SELECT COUNT(*) FROM IDENTIFICARE"), takenBefore);
        // The new register keeps five CAP1 rows for each position taken.
        QCOMPARE(reg.count("SELECT COUNT(*) FROM CAP1"), takenBefore * 5);
        QCOMPARE(reg.count("SELECT COUNT(*) FROM CAP4A WHERE IDID NOT IN (SELECT IDID FROM IDENTIFICARE)"),
                 0);
        transfer::ImportState state = transfer::ReadImportState(reg.where);
        QVERIFY(state.present);
        QCOMPARE(state.taken, takenBefore);
        if (stateBehind) {
            // As if the process died between a volume's commit and its state.
            state.taken -= 25;
            state.volume -= 1;
            QVERIFY(transfer::WriteImportState(reg.where, state));
        }

        Driver second;
        const transfer::ImportOutcome resumed = runImport(reg, old, second, true);
        QCOMPARE(int(resumed.status), int(transfer::ImportStatus::Done));
        QCOMPARE(resumed.taken, 75);
        // Compares content, not ids, against the reference register, so volumes, sizes and
        // positions must match exactly.
        QCOMPARE(reg.positions(), whole.positions());
        QCOMPARE(reg.count("SELECT COUNT(*) FROM CAP1"), 75 * 5);
        QVERIFY(!transfer::ReadImportState(reg.where).present);
    }

    // A process killed in the middle of a volume leaves the volumes before
    // it whole and nothing of that one; the next run goes on from there.
    void killedProcess()
    {
        const QString old = folder(QStringLiteral("old"));
        QVERIFY(plainRegister().write(old));
        const QString dir = folder(QStringLiteral("reg"));
        QProcess child;
        // Runs this test binary as the child, dying at position 40, inside the second volume.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "killedPredecessorImport", dir, old, "40"});
        QVERIFY(child.waitForFinished(120000));
        // SIGKILL gives a crash exit, not a normal one.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        Register reg(dir);
        // Only the first volume, with its 25 positions and their rows, survives the kill.
        QCOMPARE(reg.count("SELECT COUNT(*) FROM VOLUME"), 1);
        QCOMPARE(reg.count("SELECT COUNT(*) FROM IDENTIFICARE"), 25);
        QCOMPARE(reg.count("SELECT COUNT(*) FROM CAP2A"), 25 * 5);
        QCOMPARE(transfer::ReadImportState(reg.where).taken, 25);
        Driver second;
        QCOMPARE(int(runImport(reg, old, second, true).status), int(transfer::ImportStatus::Done));
        QCOMPARE(reg.count("SELECT COUNT(*) FROM IDENTIFICARE"), 75);
        // Each of the 75 positions gets CAP1 rows exactly once, with no duplicates left by the
        // killed run.
        QCOMPARE(reg.count("SELECT COUNT(DISTINCT IDID) FROM CAP1"), 75);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<int>("exitCode");
        // A size of 24 is refused as too small, while 30 is accepted.
        QTest::newRow("volume too small") << QStringList{"--volume-size", "24"} << true << 2;
        QTest::newRow("volume not a number") << QStringList{"--volume-size", "abc"} << true << 2;
        QTest::newRow("no old tables") << QStringList{} << false << 2;
        QTest::newRow("imported") << QStringList{"--volume-size", "30"} << true << 0;
    }
    void commandLine()
    {
        QFETCH(QStringList, extra);
        QFETCH(bool, withSource);
        QFETCH(int, exitCode);
        const QString old = folder(QStringLiteral("old"));
        if (withSource) {
            // The tool is given the parent folder; the tables sit in its Data subfolder.
            QVERIFY(plainRegister().write(old + QStringLiteral("/Data")));
        } else {
            QDir().mkpath(old);
        }
        const QString dir = folder(QStringLiteral("reg"));
        QDir().mkpath(dir);
        QProcess cli;
        cli.start(QStringLiteral(ZAVOK_CLI), QStringList{"import-predecessor", dir, old} + extra);
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), exitCode);
        if (exitCode == 0) {
            // With volumes of 30, ARINI type 1's 60 households fill two volumes, and ARINI type 2
            // and BRAZI one each: four in all.
            QCOMPARE(cli.readAllStandardOutput(), QByteArray("imported 75/75 positions in 4 volumes\n"));
            Register reg(dir);
            QCOMPARE(reg.value("SELECT GROUP_CONCAT(NRFILE, ' ') FROM VOLUME"),
                     QStringLiteral("30 30 30 30"));
        } else {
            // Every failing case must explain itself on standard error.
            QVERIFY(!cli.readAllStandardError().isEmpty());
        }
    }
};

ZAVOK_TEST(PredecessorTest)
#include "predecessor_test.moc"
