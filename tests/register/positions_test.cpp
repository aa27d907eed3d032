/*
 * Tests adding, changing, moving and deleting positions through `AddPosition`, `ModifyPosition`,
 * `DeletePosition` and `CreatePosition`, plus the next number `OfferedPosition` suggests. Each
 * test makes a `fixture::Register` and volumes with given position numbers. It then checks the
 * numbering with `positions`, which record holds each number with `idid`, and that refused or
 * cancelled commands leave `snapshot` unchanged. `fixture::answering` feeds a list of yes/no
 * answers to the questions a command asks and collects their texts. With no list, the tests expect
 * the commands to go through. Questions and refusals are compared by their exact notice text.
 */
#include "register/positions.h"
#include "store/settings.h"
#include "test_registry.h"
#include "volumes_fixture.h"

using reg::CommandStatus;

// Registers the type so `PositionFields` can be a QTest data column and be read back with
// `QFETCH`.
Q_DECLARE_METATYPE(reg::PositionFields)

namespace {

// Builds fields for one position. The page is always 12, and the defaults put it in SAT, type 1,
// volume 1 with rol "0".
reg::PositionFields position(qint64 number, const QString& rol = "0", const QString& locality = "SAT",
                             qint64 volume = 1, int type = 1)
{
    reg::PositionFields f;
    f.rol = rol;
    f.locality = locality;
    f.type = type;
    f.volume = volume;
    f.position = number;
    f.page = 12;
    return f;
}

} // namespace

// Adding, changing, moving and deleting positions.
class PositionsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Before any add there is no offered number. After adding 4, the offered number is 5.
    void addAtAFreeNumber()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1});
        QCOMPARE(reg::OfferedPosition(r.ctx.where), QString());
        // The rol is stored trimmed ("r 12") with its case kept.
        reg::PositionFields f = position(4, "  r 12 ");
        f.cancelled = "DA";
        const reg::CommandResult done = reg::AddPosition(r.ctx, idvol, f);
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(fixture::rows(r.db, "SELECT IDVOL, POZ, PAG, ROL, ANULAT FROM IDENTIFICARE WHERE IDID = ?",
                               {done.idid}),
                 QStringList{QString("%1|4|12|r 12|DA").arg(idvol)});
        // A new position gets its chapter rows created with it: five in CAP3 and twenty in CAP2C.
        QCOMPARE(r.count("CAP3", "IDID = ?", {done.idid}), 5);
        QCOMPARE(r.count("CAP2C", "IDID = ?", {done.idid}), 20);
        QCOMPARE(reg::OfferedPosition(r.ctx.where), QString("5"));
        // Adding a position writes no history line.
        QCOMPARE(r.logLines().size(), 1);
        // Volume id 0 is refused. The notice points at the control for adding a volume.
        const reg::CommandResult none = reg::AddPosition(r.ctx, 0, position(5));
        QCOMPARE(none.refusal, reg::Refusal::NoVolumeSelected);
        QCOMPARE(none.notice.control, QString("AddVolB"));
        QCOMPARE(none.notice.text, QString("Adaugati mai intai un volum!"));
    }

    // Number 2 is taken, so the command asks before inserting there. Answering no cancels and
    // changes nothing. Answering yes shifts the old 2 and 3 up to 3 and 4.
    void addAtAnOccupiedNumberMakesRoom()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2, 3});
        const qint64 two = r.idid(idvol, 2);
        const qint64 three = r.idid(idvol, 3);
        const QStringList before = r.snapshot();
        QStringList asked;
        const reg::CommandResult no = fixture::answering(
            [&](const reg::Answers& a) { return reg::AddPosition(r.ctx, idvol, position(2), a); }, {false},
            &asked);
        QCOMPARE(no.status, CommandStatus::Cancelled);
        QCOMPARE(asked, QStringList{"Pozitia 2 exista deja!\rDoriti sa inseram pozitia in acel loc ?"});
        QCOMPARE(r.snapshot(), before);

        const reg::CommandResult done = fixture::answering(
            [&](const reg::Answers& a) { return reg::AddPosition(r.ctx, idvol, position(2), a); });
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(r.positions(idvol), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(r.idid(idvol, 2), done.idid);
        QCOMPARE(r.idid(idvol, 3), two);
        QCOMPARE(r.idid(idvol, 4), three);
    }

    // A second connection holds an uncommitted write, and the short lock timeout makes this
    // connection's writes fail quickly. Both the low-level call and `AddPosition` must fail
    // without a partial position or an offered number. The final rollback releases the lock.
    void failedAddLeavesNoHalfPosition()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2});
        const QStringList before = r.snapshot();
        dbase::Database other;
        QVERIFY(other.open(r.dir.path()));
        QVERIFY(other.transaction());
        QVERIFY(other.exec("UPDATE CAP9 SET N1 = 0"));
        r.db.setLockTimeout(100);
        QString error;
        // `CreatePosition` reports failure with id 0 and fills `error`.
        QCOMPARE(reg::CreatePosition(r.db, r.ctx.where, idvol, 3, "NU", "0", 0, &error), 0);
        QVERIFY2(!error.isEmpty(), "the failure is told");
        const reg::CommandResult failed = fixture::answering(
            [&](const reg::Answers& a) { return reg::AddPosition(r.ctx, idvol, position(1), a); });
        QCOMPARE(failed.status, CommandStatus::Failed);
        QCOMPARE(failed.notice.title, QString("Adaugare pozitie"));
        QCOMPARE(r.snapshot(), before);
        QCOMPARE(reg::OfferedPosition(r.ctx.where), QString());
        QVERIFY(other.rollback());
    }

    // Each row breaks one field of the dialog and expects its refusal and exact text. A blank
    // locality counts as none. R7 is already the rol of position 3 in volume 2 of SAT. Volume 8 of
    // type 2 does not exist.
    void dialogChecks_data()
    {
        QTest::addColumn<reg::PositionFields>("fields");
        QTest::addColumn<reg::Refusal>("refusal");
        QTest::addColumn<QString>("text");
        QTest::newRow("no locality") << position(5, "0", " ") << reg::Refusal::NoLocality
                                     << "Nu ati ales Localitatea!!";
        QTest::newRow("no volume") << position(5, "0", "SAT", 0) << reg::Refusal::NoVolume
                                   << "Nu ati ales Volumul!!";
        QTest::newRow("no position") << position(0) << reg::Refusal::NoPosition
                                     << "Nu ati scris nicio pozitie!";
        QTest::newRow("rol of another volume") << position(5, "R7") << reg::Refusal::RolExists
                                               << "ROLUL R7 exista in SAT la Volumul 2\r pozitia 3 TIP 1!";
        QTest::newRow("no such volume") << position(5, "0", "SAT", 8, 2) << reg::Refusal::TargetVolumeMissing
                                        << "Volumul 8 loc.SAT TIP 2 nu exista!";
    }

    // Every refusal happens before any write, so the snapshot stays the same.
    void dialogChecks()
    {
        QFETCH(reg::PositionFields, fields);
        QFETCH(reg::Refusal, refusal);
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2});
        const qint64 other = r.volume("SAT", 1, 2, {3});
        QVERIFY(r.db.exec("UPDATE IDENTIFICARE SET ROL = 'R7' WHERE IDVOL = ?", {other}));
        const QStringList before = r.snapshot();
        const reg::CommandResult refused = reg::ModifyPosition(r.ctx, r.idid(idvol, 2), fields);
        QCOMPARE(refused.status, CommandStatus::Refused);
        QCOMPARE(refused.refusal, refusal);
        QTEST(refused.notice.text, "text");
        QCOMPARE(r.snapshot(), before);
    }

    // The rol only has to be unique within its locality, so R7 in DEPARTE does not block SAT. A
    // second R7 in SAT is refused. An empty rol is stored as "0", and several positions may hold
    // "0".
    void rolIsUniqueWithinItsLocalityOnly()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2});
        const qint64 far = r.volume("DEPARTE", 1, 1, {1});
        QVERIFY(r.db.exec("UPDATE IDENTIFICARE SET ROL = 'R7' WHERE IDVOL = ?", {far}));
        QCOMPARE(reg::AddPosition(r.ctx, idvol, position(3, "R7")).status, CommandStatus::Done);
        // Its own ROL does not count against it, and "0" is never checked.
        QCOMPARE(reg::ModifyPosition(r.ctx, r.idid(idvol, 3), position(3, "R7")).status, CommandStatus::Done);
        QCOMPARE(reg::AddPosition(r.ctx, idvol, position(4, "R7")).refusal, reg::Refusal::RolExists);
        QCOMPARE(reg::AddPosition(r.ctx, idvol, position(4, "")).status, CommandStatus::Done);
        QCOMPARE(fixture::rows(r.db, "SELECT ROL FROM IDENTIFICARE WHERE IDVOL = ? AND POZ = 4", {idvol}),
                 QStringList{"0"});
        QCOMPARE(reg::AddPosition(r.ctx, idvol, position(5, "0")).status, CommandStatus::Done);
    }

    // Moves the only position of a SAT volume to number 1 of volume 3, type 2, in LUNCA. The
    // emptied volume is deleted and the target's 1 and 2 become 2 and 3. The moved record keeps
    // its `idid` and its CAP4A rows, and takes the new rol and page.
    void movingTheOnlyPositionDeletesItsVolume()
    {
        fixture::Register r;
        const qint64 from = r.volume("SAT", 1, 1, {1});
        const qint64 to = r.volume("LUNCA", 2, 3, {1, 2});
        const qint64 moved = r.idid(from, 1);
        const QStringList chapters =
            fixture::rows(r.db, "SELECT COUNT(*) FROM CAP4A WHERE IDID = ?", {moved});
        const reg::CommandResult done = fixture::answering([&](const reg::Answers& a) {
            return reg::ModifyPosition(r.ctx, moved, position(1, "R1", "LUNCA", 3, 2), a);
        });
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(done.idid, moved);
        QCOMPARE(done.show.locality, QString("LUNCA"));
        QCOMPARE(r.count("VOLUME", "IDVOL = ?", {from}), 0);
        QCOMPARE(r.positions(to), QStringList({"1", "2", "3"}));
        QCOMPARE(r.idid(to, 1), moved);
        QCOMPARE(fixture::rows(r.db, "SELECT COUNT(*) FROM CAP4A WHERE IDID = ?", {moved}), chapters);
        QCOMPARE(fixture::rows(r.db, "SELECT ROL, PAG FROM IDENTIFICARE WHERE IDID = ?", {moved}),
                 QStringList{"R1|12"});
    }

    // Moving 3 to 1 shifts the old 1 and 2 up by one. The volume still has positions, so it stays.
    void movingWithinItsVolumeKeepsTheVolume()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2, 3});
        const qint64 three = r.idid(idvol, 3);
        const qint64 one = r.idid(idvol, 1);
        QCOMPARE(fixture::answering([&](const reg::Answers& a) {
                     return reg::ModifyPosition(r.ctx, three, position(1), a);
                 }).status,
                 CommandStatus::Done);
        QCOMPARE(r.positions(idvol), QStringList({"1", "2", "3"}));
        QCOMPARE(r.idid(idvol, 1), three);
        QCOMPARE(r.idid(idvol, 2), one);
        QCOMPARE(r.count("VOLUME"), 1);
    }

    // Ten positions, deleting 5 or the last one. Renumbering closes the gap, otherwise 6 to 10
    // keep their numbers. `shown` names the position whose record is shown afterwards: the one
    // that followed, or the new last one when 10 is deleted.
    void deleteWithOrWithoutRenumbering_data()
    {
        QTest::addColumn<qint64>("deleted");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<qint64>("shown");
        QTest::newRow("renumbered") << qint64(5) << true
                                    << QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"})
                                    << qint64(6);
        QTest::newRow("gap kept") << qint64(5) << false
                                  << QStringList({"1", "2", "3", "4", "6", "7", "8", "9", "10"}) << qint64(6);
        QTest::newRow("last") << qint64(10) << true
                              << QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}) << qint64(9);
    }

    void deleteWithOrWithoutRenumbering()
    {
        QFETCH(qint64, deleted);
        QFETCH(bool, renumber);
        QFETCH(qint64, shown);
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        const qint64 victim = r.idid(idvol, deleted);
        // The `idid` is taken before the delete, so the check follows the record even when
        // renumbering changes its number.
        const qint64 expectedShown = r.idid(idvol, shown);
        // Adds a CAP12 row for the victim, to check that chapter rows are deleted with it.
        QVERIFY(r.db.exec("INSERT INTO CAP12 (IDID, RAND, OBS) VALUES (?, 1, 'x')", {victim}));
        QStringList asked;
        const reg::CommandResult done =
            fixture::answering([&](const reg::Answers& a) { return reg::DeletePosition(r.ctx, victim, a); },
                               {true, renumber}, &asked);
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(asked,
                 QStringList({QString("Doriti sa stergeti Pozitia %1 din Volumul 1 loc.SAT ??").arg(deleted),
                              "Dupa stergere, renumerotam pozitiile urmatoare?"}));
        QTEST(r.positions(idvol), "left");
        QCOMPARE(done.idid, expectedShown);
        for (const QString& table : QStringList{"IDENTIFICARE"} + reg::ChapterTables()) {
            QCOMPARE(r.count(table, "IDID = ?", {victim}), 0);
        }
        // The nine remaining positions keep five CAP1 rows each: 9 × 5 = 45.
        QCOMPARE(r.count("CAP1"), 9 * 5);
        QCOMPARE(r.logLines().last(), QString("Stergere Pozitie %1 Vol.1 loc.SAT").arg(deleted));
    }

    // Answering no to the first question cancels and writes nothing. An `idid` of 0 gets its own
    // notice without any question.
    void deleteAnsweredNuChangesNothing()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1, 2});
        const QStringList before = r.snapshot();
        QCOMPARE(fixture::answering(
                     [&](const reg::Answers& a) { return reg::DeletePosition(r.ctx, r.idid(idvol, 1), a); },
                     {false})
                     .status,
                 CommandStatus::Cancelled);
        QCOMPARE(r.snapshot(), before);
        QCOMPARE(reg::DeletePosition(r.ctx, 0).notice.text, QString("Nu aveti ce sterge!"));
    }

    // Deleting the only position turns into deleting volume 4. This takes two confirmations and
    // removes the volume along with the position's chapter rows.
    void deletingTheOnlyPositionDeletesTheVolume()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 4, {7});
        QStringList asked;
        const reg::CommandResult done = fixture::answering(
            [&](const reg::Answers& a) { return reg::DeletePosition(r.ctx, r.idid(idvol, 7), a); }, {},
            &asked);
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(asked, QStringList({"Doriti sa stergeti Volumul 4 din SAT ??",
                                     "ATENTIE !\rIl stergem de tot de tot !!\rSigur continuam ?"}));
        QCOMPARE(r.count("VOLUME"), 0);
        QCOMPARE(r.count("CAP11"), 0);
    }
};

ZAVOK_TEST(PositionsTest)
#include "positions_test.moc"
