/*
 * Drives the tool's position, member and volume-delete commands against one data folder made by
 * init in a temporary home. Each step checks exit codes, messages and, through the sql command,
 * the rows each run leaves. run sets ZAVOK_MACHINE_DIR to a machine folder in that home and starts
 * the tool from the home itself, so a test can see which of the two receives a settings file. The
 * slots run in declaration order on the same folder and build on each other. positions creates
 * IDID 1 and 2 in volume 1. members adds people under those IDIDs. volumeDelete adds volume 2 and
 * removes it again.
 */
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome
{
    // -1 when the tool timed out after 120000 ms or did not exit normally.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// zavok2010-cli position, member and volume-delete: "A&dauga pozitie",
// "Adau&ga persoana" and "&Sterge Volum" with their checks; a question is answered only with --yes, else the
// command stops there with the question on stderr and writes nothing.
class HouseholdCliTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString data() const { return m_home.filePath(QStringLiteral("Data")); }

    Outcome run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZAVOK_MACHINE_DIR"), m_home.filePath(QStringLiteral("machine")));
        process.setProcessEnvironment(env);
        // The working directory is the home, so positions can prove that no settings file is
        // written into the folder the tool was started from.
        process.setWorkingDirectory(m_home.path());
        process.start(QStringLiteral(ZAVOK_CLI), arguments);
        Outcome result;
        if (!process.waitForFinished(120000)) {
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Only stdout is kept. A select prints a line of column names and then one tab-separated line
    // per row, as the expected strings below show.
    QString sql(const QString& select) const { return run({"sql", data(), select}).out; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(data()));
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("machine"))));
        QCOMPARE(run({"init", data()}).exitCode, 0);
        // Volume 1 in ARINI must exist before any position can be added to it.
        QCOMPARE(run({"sql", data(),
                      "INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) "
                      "VALUES (1, 'ARINI', 1, 1, 10, 1)",
                      "--write"})
                     .exitCode,
                 0);
    }

    void positions()
    {
        // Volume 1, position 1; the new IDID, 1, is the only stdout line.
        const Outcome first = run({"position", data(), "1", "1", "--rol", "r12"});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.out, QStringLiteral("1\n"));
        // a taken number is a question
        const Outcome taken = run({"position", data(), "1", "1"});
        // Without --yes the question ends the run with exit 1, and the count shows nothing was
        // written.
        QCOMPARE(taken.exitCode, 1);
        QVERIFY2(taken.err.contains("Pozitia 1 exista deja!"), qPrintable(taken.err));
        QCOMPARE(sql("SELECT COUNT(*) FROM IDENTIFICARE"), QStringLiteral("COUNT(*)\n1\n"));
        // Da inserts there, moving the other one down
        const Outcome inserted = run({"position", data(), "1", "1", "--yes"});
        QCOMPARE(inserted.exitCode, 0);
        // The new record, IDID 2, takes POZ 1 with ROL 0. IDID 1 keeps its ROL r12 and moves to
        // POZ 2.
        QCOMPARE(sql("SELECT IDID, POZ, ROL FROM IDENTIFICARE ORDER BY POZ"),
                 QStringLiteral("IDID\tPOZ\tROL\n2\t1\t0\n1\t2\tr12\n"));
        // every year has the head's row
        QCOMPARE(sql("SELECT COUNT(*) FROM CAP1 WHERE IDID = 2 AND RAND = 1"),
                 QStringLiteral("COUNT(*)\n5\n"));

        // the number offered next goes to this machine's settings, never
        // into the folder the tool was started from
        QVERIFY(QFileInfo::exists(m_home.filePath("machine/PLM.dII")));
        QVERIFY(!QFileInfo::exists(m_home.filePath("PLM.dII")));

        // Volume 7 does not exist and is refused with 1. A volume that is not a number, or
        // position 0, is a command line error with 2.
        QCOMPARE(run({"position", data(), "7", "1"}).exitCode, 1);
        QCOMPARE(run({"position", data(), "x", "1"}).exitCode, 2);
        QCOMPARE(run({"position", data(), "1", "0"}).exitCode, 2);
    }

    void members()
    {
        // The same CNP is reused below for the household with IDID 2, to trigger the duplicate
        // question.
        const QString cnp = QStringLiteral("1800101221144");
        const Outcome added = run(
            {"member", data(), "1", "2012", "POPESCU", "ion vasile", "--kinship", "fiu/fiica", "--cnp", cnp});
        QCOMPARE(added.exitCode, 0);
        // Row 2 is printed because row 1 of IDID 1 is the head's row made by position.
        QCOMPARE(added.out, QStringLiteral("2\n"));
        QCOMPARE(
            sql("SELECT RAND, NUME, PRENUME, CNP, COD FROM CAP1 WHERE IDID = 1 AND ANUL = 2012 AND RAND = 2"),
            QStringLiteral("RAND\tNUME\tPRENUME\tCNP\tCOD\n2\tPOPESCU\tIon Vasile\t%1\t3\n").arg(cnp));
        QVERIFY(sql("SELECT ACTIUNE FROM LOG").contains("Adaugare persoana POPESCU"));

        // the same CNP in another household asks first
        const QStringList again{"member", data(),      "2",         "2012",  "IONESCU",
                                "ana",    "--kinship", "fiu/fiica", "--cnp", cnp};
        const Outcome asked = run(again);
        QCOMPARE(asked.exitCode, 1);
        QVERIFY2(asked.err.contains("CNP-ul deja exista"), qPrintable(asked.err));
        // Only the head's row remains for IDID 2 after the unanswered question; --yes then adds
        // the member.
        QCOMPARE(sql("SELECT COUNT(*) FROM CAP1 WHERE IDID = 2 AND ANUL = 2012"),
                 QStringLiteral("COUNT(*)\n1\n"));
        QCOMPARE(run(again + QStringList{"--yes"}).exitCode, 0);
        QCOMPARE(sql("SELECT COUNT(*) FROM CAP1 WHERE IDID = 2 AND ANUL = 2012"),
                 QStringLiteral("COUNT(*)\n2\n"));

        // the checks of the dialog refuse
        const Outcome refused = run({"member", data(), "1", "2012", "PO", "ion", "--kinship", "fiu/fiica"});
        // A surname of two letters fails a dialog check, which is exit 1 and not a command line
        // error.
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("Nume incorect!"), qPrintable(refused.err));
        // The year 2019 and the date 31.02.2000, a day that does not exist, are both refused as
        // command line errors.
        QCOMPARE(run({"member", data(), "1", "2019", "POPESCU", "ion"}).exitCode, 2);
        QCOMPARE(run({"member", data(), "1", "2012", "POPESCU", "ion", "--born", "31.02.2000"}).exitCode, 2);
    }

    // "&Sterge Volum": both questions need --yes; then the volume, its
    // positions and their rows of every chapter go, and nothing of the others.
    void volumeDelete()
    {
        // Volume 2 in BRAZI gets one household with a member and a Cap.2a value, so the delete has
        // rows in several tables to remove.
        QCOMPARE(run({"sql", data(),
                      "INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) "
                      "VALUES (2, 'BRAZI', 1, 2, 10, 1)",
                      "--write"})
                     .exitCode,
                 0);
        const Outcome added = run({"position", data(), "2", "1"});
        QCOMPARE(added.exitCode, 0);
        // position prints the new IDID, which the later commands and counts use.
        const QString idid = added.out.trimmed();
        QCOMPARE(run({"member", data(), idid, "2012", "VASILE", "dan", "--kinship", "fiu/fiica"}).exitCode,
                 0);
        QCOMPARE(run({"chapter", data(), idid, "2012", "2a", "01.4=3"}).exitCode, 0);
        // %1 takes each table name in turn.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDID = ") + idid;
        const QStringList tables{"IDENTIFICARE", "CAP1", "CAP2A", "CAP2C", "CAP3", "CAP13"};
        // CAP1 rows of other households, counted before the delete and compared after it.
        const QString kept = sql("SELECT COUNT(*) FROM CAP1 WHERE IDID <> " + idid);

        const Outcome asked = run({"volume-delete", data(), "2"});
        // The unanswered question leaves the identification row in place.
        QCOMPARE(asked.exitCode, 1);
        QVERIFY2(asked.err.contains("Doriti sa stergeti Volumul 2 din BRAZI"), qPrintable(asked.err));
        QVERIFY2(asked.err.contains("--yes"), qPrintable(asked.err));
        QCOMPARE(sql(count.arg("IDENTIFICARE")), QStringLiteral("COUNT(*)\n1\n"));

        QCOMPARE(run({"volume-delete", data(), "2", "--yes"}).exitCode, 0);
        for (const QString& table : tables) {
            QCOMPARE(sql(count.arg(table)), QStringLiteral("COUNT(*)\n0\n"));
        }
        QCOMPARE(sql("SELECT COUNT(*) FROM VOLUME WHERE IDVOL = 2"), QStringLiteral("COUNT(*)\n0\n"));
        QCOMPARE(sql("SELECT COUNT(*) FROM CAP1 WHERE IDID <> " + idid), kept);
        QVERIFY(sql("SELECT ACTIUNE FROM LOG").contains("Stergere Volumul 2 loc.BRAZI"));

        const Outcome gone = run({"volume-delete", data(), "2", "--yes"});
        // A second delete finds no volume 2 and stops with exit 1.
        QCOMPARE(gone.exitCode, 1);
        QVERIFY2(gone.err.contains("Nu aveti ce sterge!"), qPrintable(gone.err));
        QCOMPARE(run({"volume-delete", data(), "x"}).exitCode, 2);
    }
};

ZAVOK_TEST(HouseholdCliTest)
#include "household_cli_test.moc"
