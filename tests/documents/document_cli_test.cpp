/*
 * Runs the command-line program as a child process on a filled document folder and checks what it
 * prints, the file it writes and how it moves the NRADEV counter. The helper passes the machine
 * folder through the environment and collects the exit code and both output streams. One test
 * creates a certificate type and then issues two certificates with it. A data-driven test gives
 * bad argument lists and expects each one to be refused with a set message, no standard output and
 * an unchanged counter.
 */
#include "document_fixture.h"
#include "documents/certificate_types.h"
#include "store/identifiers.h"
#include "test_files.h"
#include "test_registry.h"

#include <QProcess>

namespace {

// exitCode stays -1 when the program does not finish normally within the wait, so a hang or crash
// fails any check against 0, 1 or 2.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Both streams are read only after the wait of up to 60 seconds, and are decoded as UTF-8.
Run cli(const QString& machineDir, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZAVOK_MACHINE_DIR"), machineDir);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZAVOK_CLI), arguments);
    Run run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// certificate-type and certificate run the dialogs' code: the same checks,
// the same counter, the same documents.
class DocumentCliTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeThenCertificate()
    {
        fixture::DocumentFolder f;
        f.fill();
        f.db.close();
        const QString folder = f.dir.path();
        const QString machine = f.where.machineDir;
        // On success the program prints 1 and a newline.
        Run r = cli(machine, {"certificate-type", folder, "Adeverinta teren", "--purpose", "APIA", "--tax",
                              "2", "--chapters", "1,2,22"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("1\n"));

        // No --clerk is passed, so the clerk comes from this machine setting; that is why the
        // document holds 'Ana Rus' and not the council's 'ANA RUS'. The counter at 31 gives 'Nr.
        // 31'.
        store::WriteMachineSetting(f.where, "RAIntocmit", "Ana Rus");
        store::SetNextId(f.where, "NRADEV", 31);
        const QString out = f.dir.filePath("adev.rtf");
        // The type is named in lower case here and in upper case below, so looking it up by name
        // ignores case.
        r = cli(machine, {"certificate", folder, QString::number(f.idid), "2011", "--type",
                          "adeverinta teren", "--receipt", "9", "--date", "02.03.2011", "--out", out});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, out + "\n");
        const QByteArray doc = testing::readFile(out);
        for (const char* text : {"Nr. 31 din 02.03.2011", "POPESCU I. ION CNP 1800101123456", "Ana Rus",
                                 "servi la APIA", "Venit anual: 0 lei;", "cu chitanta nr. 9 / "}) {
            QVERIFY2(doc.contains(text), text);
        }
        QCOMPARE(store::PeekId(f.where, "NRADEV"), qint64(32));

        // without --out: a free name in the machine's Temp folder
        r = cli(machine, {"certificate", folder, QString::number(f.idid), "2011", "--type",
                          "ADEVERINTA TEREN", "--number", "125", "--titular", "POPESCU MARIA"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QDir(machine).filePath("Temp/Adev0.rtf") + "\n");
        // With an explicit --number 125 the counter is not used for the number, and it is left at
        // 126, one past the given number.
        QCOMPARE(store::PeekId(f.where, "NRADEV"), qint64(126));
    }

    // Exit code 1 marks refusals with the dialogs' messages, and exit code 2 marks arguments that
    // cannot be parsed or resolved. refusals() fills in {f} and {idid}.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("type without purpose")
            << QStringList{"certificate-type", "{f}", "X"} << 1 << "Adeverinta asta nu serveste la nimic!\n";
        // 'teren' clashes with the existing 'TEREN'.
        QTest::newRow("type taken") << QStringList{"certificate-type", "{f}", "teren", "--purpose", "A"} << 1
                                    << "Acesta Denumire exista deja!\n";
        QTest::newRow("bad box") << QStringList{"certificate-type", "{f}", "X", "--purpose", "A",
                                                "--chapters",       "23"}
                                 << 2 << "no chapter box 23: 1..22 expected\n";
        QTest::newRow("bad tax")
            << QStringList{"certificate-type", "{f}", "X", "--purpose", "A", "--tax", "doi"} << 2
            << "bad tax doi: lei expected\n";
        QTest::newRow("no type") << QStringList{"certificate", "{f}", "{idid}", "2011"} << 1
                                 << "Alegeti mai intai un Tip de Adeverinta!\n";
        // This fixture has neither --clerk nor a RAIntocmit setting.
        QTest::newRow("no clerk") << QStringList{"certificate", "{f}", "{idid}", "2011", "--type", "TEREN"}
                                  << 1 << "Cum va cheama?\n";
        QTest::newRow("same titular")
            << QStringList{"certificate", "{f}",     "{idid}", "2011",       "--type",
                           "TEREN",       "--clerk", "A",      "--titular2", "POPESCU I. ION"}
            << 1 << "Individul asta apare si la Titular!\n";
        QTest::newRow("year") << QStringList{"certificate", "{f}", "{idid}", "2015", "--type", "TEREN"} << 2
                              << "year 2015 is outside 2010-2014\n";
        QTest::newRow("household") << QStringList{"certificate", "{f}", "999", "2011", "--type", "TEREN"} << 2
                                   << "unknown household 999\n";
        // The row has no --type, yet the date error is reported, so the date is checked first.
        QTest::newRow("date") << QStringList{"certificate", "{f}", "{idid}", "2011", "--date", "2011-03-02"}
                              << 2 << "bad date 2011-03-02: dd.mm.yyyy expected\n";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        fixture::DocumentFolder f;
        f.fill();
        // Every row runs against this one type, TEREN.
        QVERIFY(documents::CreateCertificateType(f.db, f.where, {"TEREN", "APIA", 0, {}}).done());
        f.db.close();
        store::SetNextId(f.where, "NRADEV", 5);
        arguments.replaceInStrings("{f}", f.dir.path());
        arguments.replaceInStrings("{idid}", QString::number(f.idid));
        const Run r = cli(f.where.machineDir, arguments);
        QCOMPARE(r.err, message);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, QString());
        // A refused run uses up no number, so the counter stays at 5.
        QCOMPARE(store::PeekId(f.where, "NRADEV"), qint64(5));
    }
};

ZAVOK_TEST(DocumentCliTest)
#include "document_cli_test.moc"
