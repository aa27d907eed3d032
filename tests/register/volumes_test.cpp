/*
 * Tests the volume commands AddVolume, ModifyVolume and DeleteVolume, each against a fresh
 * register database built by fixture::Register. A test seeds volumes through the fixture, runs one
 * command and checks its status, refusal and notice. It then checks the rows left in VOLUME,
 * IDENTIFICARE, the chapter tables and LOG. Commands that ask questions are driven through
 * fixture::answering, which records each question, gives the next reply and calls the command
 * again until it stops asking. Refusals, cancellations and failures are compared against a
 * whole-database snapshot taken beforehand, so they must leave every table exactly as it was.
 */
#include "register/volumes.h"
#include "test_registry.h"
#include "volumes_fixture.h"

using reg::CommandStatus;
using reg::Question;

namespace {

// Fills VolumeFields as the add or modify dialog would, so each test passes only what it varies;
// the defaults give 25 positions starting at 1, a nonblank SIRUTA code and type 1. For example
// fields("SAT", 1, 5, 1, "", 2) asks for volume 1 of SAT with 5 positions, a blank code and type
// 2.
reg::VolumeFields fields(const QString& locality, qint64 volume, qint64 size = 25, qint64 first = 1,
                         const QString& siruta = "12345", int type = 1)
{
    reg::VolumeFields f;
    f.locality = locality;
    f.type = type;
    f.siruta = siruta;
    f.volume = volume;
    f.positions = size;
    f.firstPosition = first;
    return f;
}

} // namespace

// Adding, changing and deleting volumes.
class VolumesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One added volume must bring its first position and, for each year 2010 to 2014, a row in
    // CAP1 and in every listed chapter table, plus 20 CAP2C rows, while CAP2B, CAP2BTITULARI,
    // CAP12 and CAP13 stay empty.
    void newVolumeHasItsFirstPositionWithZeroedChapters()
    {
        fixture::Register r;
        const reg::CommandResult done = reg::AddVolume(r.ctx, fields("SAT NOU", 1));
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(done.notice.text, QString("Volumul a fost adaugat cu succes!"));
        QCOMPARE(done.notice.title, QString("Adaugare volum"));
        QCOMPARE(done.show.locality, QString("SAT NOU"));
        QCOMPARE(
            fixture::rows(r.db, "SELECT IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART FROM VOLUME"),
            QStringList{QString::number(done.idvol) + "|SAT NOU|1|12345|1|25|1"});
        // The single IDENTIFICARE row takes POZ from firstPosition (1 here), with PAG and ROL at 0
        // and ANULAT "NU".
        QCOMPARE(fixture::rows(r.db, "SELECT IDID, IDVOL, POZ, PAG, ROL, ANULAT FROM IDENTIFICARE"),
                 QStringList{QString("%1|%2|1|0|0|NU").arg(done.idid).arg(done.idvol)});
        // Each year gets one CAP1 row in RAND 1 with a blank name.
        QCOMPARE(fixture::rows(
                     r.db, "SELECT ANUL, RAND, DECEDAT, CODSEX, COD, DENUM, NUME FROM CAP1 ORDER BY ANUL"),
                 QStringList({"2010|1|NU|1|1|cap de gospodarie|~", "2011|1|NU|1|1|cap de gospodarie|~",
                              "2012|1|NU|1|1|cap de gospodarie|~", "2013|1|NU|1|1|cap de gospodarie|~",
                              "2014|1|NU|1|1|cap de gospodarie|~"}));
        for (const QString& table :
             QStringList{"CAP2A", "CAP3", "CAP4A", "CAP4B", "CAP4C", "CAP5A", "CAP5B", "CAP5C", "CAP5D",
                         "CAP6", "CAP7", "CAP8", "CAP9", "CAP10A", "CAP10B", "CAP11"}) {
            QCOMPARE(fixture::rows(r.db, "SELECT ANUL FROM " + table + " WHERE IDID = ? ORDER BY ANUL",
                                   {done.idid}),
                     QStringList({"2010", "2011", "2012", "2013", "2014"}));
        }
        for (const QString& table : QStringList{"CAP2B", "CAP2BTITULARI", "CAP12", "CAP13"}) {
            QCOMPARE(r.count(table), 0);
        }
        // CAP2C holds rows 1 to 20 for the position, and the zero sum of TOTAL, S1 and S5 shows
        // their numbers start at zero.
        QCOMPARE(fixture::rows(r.db,
                               "SELECT MIN(RAND), MAX(RAND), COUNT(*), SUM(TOTAL + S1 + S5) FROM CAP2C "
                               "WHERE IDID = ?",
                               {done.idid}),
                 QStringList{"1|20|20|0"});
        // Numbers are zero, not blank; texts stay blank.
        QCOMPARE(fixture::rows(r.db, "SELECT S166, S1 FROM CAP4A WHERE ANUL = 2012"), QStringList{"0|0"});
        QCOMPARE(fixture::rows(r.db, "SELECT SEMII79 FROM CAP8 WHERE ANUL = 2014"), QStringList{"0"});
        QCOMPARE(fixture::rows(r.db, "SELECT POC20, TS1 FROM CAP10B WHERE ANUL = 2010"), QStringList{"0|0"});
        QCOMPARE(fixture::rows(r.db, "SELECT S19, DET19, FISIER FROM CAP11 WHERE ANUL = 2010"),
                 QStringList{"0|~|~"});
        // The log line carries the volume number, type, locality and position count from the
        // fields.
        QCOMPARE(r.logLines(), QStringList{"Adaugare volum 1 tip 1 loc.SAT NOU, 25 pozitii."});
    }

    // Each row breaks one rule and names the refusal, the dialog control the balloon points at and
    // its text. The first rows also leave later fields empty, so the volume number must be checked
    // before the size and the size before the first position. "duplicate" repeats volume 1 of type
    // 1 in SAT, which the test seeds.
    void dialogChecks_data()
    {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<qint64>("volume");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<reg::Refusal>("refusal");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("no volume") << "SAT" << qint64(0) << qint64(0) << qint64(0)
                                   << reg::Refusal::NoVolumeNumber << "VolumE"
                                   << "Lipseste numarul volumului!";
        QTest::newRow("no size") << "SAT" << qint64(2) << qint64(0) << qint64(0)
                                 << reg::Refusal::NoPositionCount << "NrFileE"
                                 << "Lipseste numarul de pozitii!";
        QTest::newRow("no first") << "SAT" << qint64(2) << qint64(5) << qint64(-1)
                                  << reg::Refusal::NoFirstPosition << "PozStartE"
                                  << "Lipseste numarul primei pozitii!";
        QTest::newRow("short locality") << "  X  " << qint64(2) << qint64(5) << qint64(1)
                                        << reg::Refusal::LocalityIncomplete << "LocalitC"
                                        << "Numele localitatii este incomplet!";
        QTest::newRow("duplicate") << "SAT" << qint64(1) << qint64(5) << qint64(1)
                                   << reg::Refusal::VolumeExists << "VolumE"
                                   << "Volumul exista deja !!";
    }

    void dialogChecks()
    {
        QFETCH(QString, locality);
        QFETCH(qint64, volume);
        QFETCH(qint64, size);
        QFETCH(qint64, first);
        QFETCH(reg::Refusal, refusal);
        fixture::Register r;
        // Volume 1 of SAT, type 1, exists in every row so that the duplicate row has something to
        // clash with.
        QVERIFY(r.volume("SAT", 1, 1, {1}));
        // Taken before the command so that a refusal is shown to change no row in any table.
        const QStringList before = r.snapshot();
        const reg::CommandResult refused = reg::AddVolume(r.ctx, fields(locality, volume, size, first));
        QCOMPARE(refused.status, CommandStatus::Refused);
        QCOMPARE(refused.refusal, refusal);
        QCOMPARE(refused.notice.type, reg::Notice::Balloon);
        QTEST(refused.notice.control, "control");
        QTEST(refused.notice.text, "text");
        QCOMPARE(r.snapshot(), before);
    }

    // A volume number must be unique only within one locality and type: volume 1 of type 2 in SAT
    // and volume 1 in ALT SAT are both accepted beside the seeded one, making three rows.
    void sameNumberInAnotherTypeOrLocalityIsAccepted()
    {
        fixture::Register r;
        QVERIFY(r.volume("SAT", 1, 1, {1}));
        QCOMPARE(reg::AddVolume(r.ctx, fields("SAT", 1, 5, 1, "", 2)).status, CommandStatus::Done);
        QCOMPARE(reg::AddVolume(r.ctx, fields("ALT SAT", 1)).status, CommandStatus::Done);
        QCOMPARE(r.count("VOLUME"), 3);
    }

    // A first position other than 1 raises a question; a "no" cancels and writes nothing, a "yes"
    // creates the volume with its first position numbered 7.
    void firstPositionAboveOneIsAsked()
    {
        fixture::Register r;
        QStringList asked;
        QCOMPARE(fixture::answering(
                     [&](const reg::Answers& a) { return reg::AddVolume(r.ctx, fields("SAT", 1, 5, 7), a); },
                     {false}, &asked)
                     .status,
                 CommandStatus::Cancelled);
        QCOMPARE(asked,
                 QStringList{"Dupa lege, volumul se numeroteaza incepand cu pozitia 001.\rContinuam asa cum "
                             "ati ales?"});
        QCOMPARE(r.count("VOLUME"), 0);
        const reg::CommandResult done = fixture::answering(
            [&](const reg::Answers& a) { return reg::AddVolume(r.ctx, fields("SAT", 1, 5, 7), a); }, {true});
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(r.positions(done.idvol), QStringList{"7"});
    }

    // A nonblank code is written to every volume of the same locality; a blank one leaves the
    // others alone and the new volume blank.
    void sirutaGoesToEveryVolumeOfTheLocality()
    {
        fixture::Register r;
        QVERIFY(r.volume("SAT", 1, 1, {1}));
        QVERIFY(r.volume("ALT", 1, 1, {1}));
        // A blank code does not wipe the codes already there.
        QCOMPARE(reg::AddVolume(r.ctx, fields("SAT", 2, 5, 1, "")).status, CommandStatus::Done);
        // The seeded volume keeps the code the fixture gave it, and the new volume 2 stays blank.
        QCOMPARE(fixture::rows(r.db, "SELECT SIRUTA FROM VOLUME WHERE LOCALIT = 'SAT' ORDER BY VOLUM"),
                 QStringList({"1234", "~"}));
        // Code 99 on volume 3 replaces the code on all three SAT volumes, while ALT keeps its own.
        QCOMPARE(reg::AddVolume(r.ctx, fields("SAT", 3, 5, 1, "99")).status, CommandStatus::Done);
        QCOMPARE(fixture::rows(r.db, "SELECT DISTINCT SIRUTA FROM VOLUME WHERE LOCALIT = 'SAT'"),
                 QStringList{"99"});
        QCOMPARE(fixture::rows(r.db, "SELECT SIRUTA FROM VOLUME WHERE LOCALIT = 'ALT'"), QStringList{"1234"});
    }

    // Saving a volume under its own number is no clash, but taking the number of another volume of
    // the same locality and type is refused.
    void modifyKeepsItsOwnNumberButNotAnother()
    {
        fixture::Register r;
        const qint64 one = r.volume("SAT", 1, 1, {1, 2});
        QVERIFY(r.volume("SAT", 1, 2, {1}));
        reg::VolumeFields same = fields("SAT", 1, 40);
        QCOMPARE(reg::ModifyVolume(r.ctx, one, same).status, CommandStatus::Done);
        QCOMPARE(fixture::rows(r.db, "SELECT NRFILE, SIRUTA FROM VOLUME WHERE IDVOL = ?", {one}),
                 QStringList{"40|12345"});
        QCOMPARE(reg::ModifyVolume(r.ctx, one, fields("SAT", 2)).refusal, reg::Refusal::VolumeExists);
        // IDVOL 0 stands for no selected volume and is refused before anything is checked.
        const reg::CommandResult nothing = reg::ModifyVolume(r.ctx, 0, same);
        QCOMPARE(nothing.refusal, reg::Refusal::NothingToModify);
        QCOMPARE(nothing.notice.text, QString("Nu aveti ce modifica!"));
    }

    // Volume 4 starts with positions 1, 3 and 7. Without renumbering, a first position of 101
    // shifts every position by 100 and keeps the gaps (101, 103, 107); with renumbering they
    // become consecutive from the first. A first position of 1 without renumbering leaves them as
    // they were.
    void modifyMovesOrRenumbersPositions_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("moved") << qint64(101) << false << QStringList({"101", "103", "107"});
        QTest::newRow("renumbered") << qint64(101) << true << QStringList({"101", "102", "103"});
        QTest::newRow("renumbered from 1") << qint64(1) << true << QStringList({"1", "2", "3"});
        QTest::newRow("unchanged") << qint64(1) << false << QStringList({"1", "3", "7"});
    }

    void modifyMovesOrRenumbersPositions()
    {
        QFETCH(qint64, first);
        QFETCH(bool, renumber);
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 4, {1, 3, 7});
        // A second volume in the same locality with the same position numbers must not be touched
        // by the change.
        const qint64 other = r.volume("SAT", 1, 5, {1, 3, 7});
        // The row of the last position is remembered so the test can check that positions keep
        // their rows and their order rather than being recreated.
        const qint64 third = r.idid(idvol, 7);
        reg::VolumeFields changed = fields("LUNCA", 9, 20, first, "", 2);
        changed.renumber = renumber;
        // No replies are given, so any question asked on the way is answered yes.
        const reg::CommandResult done = fixture::answering(
            [&](const reg::Answers& a) { return reg::ModifyVolume(r.ctx, idvol, changed, a); });
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(done.show.locality, QString("LUNCA"));
        QCOMPARE(done.show.volume, 9);
        QTEST(r.positions(idvol), "expected");
        QCOMPARE(r.idid(idvol, r.positions(idvol).last().toLongLong()), third);
        QCOMPARE(r.positions(other), QStringList({"1", "3", "7"}));
        QCOMPARE(fixture::rows(r.db,
                               "SELECT LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART FROM VOLUME WHERE IDVOL = ?",
                               {idvol}),
                 QStringList{QString("LUNCA|2|9|20|%1").arg(first)});
        // The log line records the old and new number, locality and type along with the size and
        // first position, and is compared exactly.
        QCOMPARE(r.logLines().last(),
                 QString("Modificare Volum 4 loc.SAT TIP 1 in Volum 9 / LUNCATIP 2 pozitii 20 prima %1")
                     .arg(first));
    }

    // Deleting asks two questions in turn and, once both are answered yes, removes the volume, its
    // positions and their rows in every chapter table while a second volume of the same locality
    // keeps its rows.
    void deleteAsksTwiceThenRemovesEveryRow()
    {
        fixture::Register r;
        const qint64 kept = r.volume("SAT", 1, 1, {1, 2});
        const qint64 idvol = r.volume("SAT", 1, 2, {1, 2, 3});
        const QStringList keptRows =
            fixture::rows(r.db,
                          "SELECT COUNT(*) FROM CAP4A WHERE IDID IN (SELECT IDID FROM "
                          "IDENTIFICARE WHERE IDVOL = ?)",
                          {kept});
        const qint64 victim = r.idid(idvol, 2);
        // CAP2B and CAP13 get no rows when a volume is added, so rows are written here to show the
        // cascade clears those tables too.
        QVERIFY(r.db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND) VALUES (?, 2010, 1)", {victim}));
        QVERIFY(r.db.exec("INSERT INTO CAP13 (IDID, RAND, OBS) VALUES (?, 1, 'x')", {victim}));
        const QStringList before = r.snapshot();

        // A "no" to the first question, and a "yes" then a "no", must each stop at that question
        // and change nothing; the number of questions asked equals the number of replies given.
        for (const QList<bool>& replies : {QList<bool>{false}, QList<bool>{true, false}}) {
            QStringList asked;
            const reg::CommandResult no = fixture::answering(
                [&](const reg::Answers& a) { return reg::DeleteVolume(r.ctx, idvol, a); }, replies, &asked);
            QCOMPARE(no.status, CommandStatus::Cancelled);
            QCOMPARE(asked.size(), replies.size());
            QCOMPARE(r.snapshot(), before);
        }
        // With no replies every question is answered yes.
        QStringList asked;
        const reg::CommandResult done = fixture::answering(
            [&](const reg::Answers& a) { return reg::DeleteVolume(r.ctx, idvol, a); }, {}, &asked);
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(asked, QStringList({"Doriti sa stergeti Volumul 2 din SAT ??",
                                     "ATENTIE !\rIl stergem de tot de tot !!\rSigur continuam ?"}));
        QCOMPARE(r.count("VOLUME"), 1);
        QCOMPARE(r.count("IDENTIFICARE", "IDVOL = ?", {idvol}), 0);
        // No chapter table may keep a row whose IDID has lost its identification row.
        for (const QString& table : reg::ChapterTables()) {
            QCOMPARE(r.count(table, "IDID NOT IN (SELECT IDID FROM IDENTIFICARE)"), 0);
        }
        QCOMPARE(fixture::rows(r.db,
                               "SELECT COUNT(*) FROM CAP4A WHERE IDID IN (SELECT IDID FROM "
                               "IDENTIFICARE WHERE IDVOL = ?)",
                               {kept}),
                 keptRows);
        QCOMPARE(r.logLines().last(), QString("Stergere Volumul 2 loc.SAT"));
        // IDVOL 0 is refused at once.
        QCOMPARE(reg::DeleteVolume(r.ctx, 0).refusal, reg::Refusal::NothingToDelete);
    }

    // A failure partway through the delete must roll back the whole cascade, and the same delete
    // must succeed once the obstacle is gone.
    void failureInTheDeleteCascadeChangesNothing()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2, 3});
        const QStringList before = r.snapshot();
        // Another machine holds the write lock of a table in the middle of
        // the cascade.
        dbase::Database other;
        QVERIFY(other.open(r.dir.path()));
        QVERIFY(other.transaction());
        // The open transaction of a second connection holds the write lock on CAP7, so the delete
        // fails when it reaches that table; the 100 ms lock timeout keeps the wait short.
        QVERIFY(other.exec("UPDATE CAP7 SET SEMI1 = 0"));
        r.db.setLockTimeout(100);
        // Both questions are answered in advance, so the command goes straight to the delete.
        const reg::CommandResult failed = reg::DeleteVolume(
            r.ctx, idvol, reg::Answers({Question::DeleteVolume, Question::DeleteVolumeAgain}));
        QCOMPARE(failed.status, CommandStatus::Failed);
        QCOMPARE(failed.notice.type, reg::Notice::Message);
        QCOMPARE(failed.notice.kind, reg::KindEroare);
        QVERIFY2(failed.notice.text.contains("Datele au ramas cum erau."), qPrintable(failed.notice.text));
        // After the failure no transaction may be left open on the register's connection.
        QVERIFY(!r.db.inTransaction());
        QCOMPARE(r.snapshot(), before);
        QVERIFY(other.commit());
        QCOMPARE(reg::DeleteVolume(r.ctx, idvol,
                                   reg::Answers({Question::DeleteVolume, Question::DeleteVolumeAgain}))
                     .status,
                 CommandStatus::Done);
        // The deleted volume was the only one, so its CAP1 rows leave the table empty.
        QCOMPARE(r.count("CAP1"), 0);
    }
};

ZAVOK_TEST(VolumesTest)
#include "volumes_test.moc"
