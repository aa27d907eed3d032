/*
 * Runs one locality text and one ROL text, holding quotes, SQL or format marks, through adding,
 * moving, renumbering, indexing and deleting. It checks that the database and the log hold exactly
 * the cleaned texts. CleanText gives the expected stored form. A separate volume in another
 * locality must end with its rows unchanged, and the table count must hold. The commands run in
 * sequence on the same volumes, so each step depends on the rows the previous step left.
 */
#include "common/text.h"
#include "register/renumbering.h"
#include "register/volume_index.h"
#include "test_registry.h"
#include "volumes_fixture.h"

using reg::CommandStatus;
using reg::Question;

// Texts with quotes, backslashes, semicolons, SQL keywords and format
// marks go through every command as typed (after CleanText) and touch
// nothing else.
class TypedTextsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedAsTyped_data()
    {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("rol");
        QTest::newRow("double quotes") << "SAT \"MARE\""
                                       << "R\"1\"";
        QTest::newRow("apostrophes") << "O'NEIL' OR '1'='1"
                                     << "1' OR '1";
        QTest::newRow("backslashes") << "C:\\SAT\\NOU\\"
                                     << "\\N\\";
        QTest::newRow("statements") << "X; DROP TABLE VOLUME; --"
                                    << "1;DELETE";
        QTest::newRow("format marks") << "SAT %1 %2 %3"
                                      << "%1%2";
        QTest::newRow("blanks") << "   SAT    NOU  "
                                << " R   9 ";
    }

    void storedAsTyped()
    {
        QFETCH(QString, locality);
        QFETCH(QString, rol);
        // The expected stored forms, since the commands receive the raw texts.
        const QString place = common::CleanText(locality);
        const QString code = common::CleanText(rol);
        fixture::Register r;
        const qint64 bystander = r.volume("VECIN", 1, 1, {1, 2});
        const QStringList bystanderRows =
            fixture::rows(r.db, "SELECT * FROM IDENTIFICARE WHERE IDVOL = ?", {bystander});

        reg::VolumeFields volume;
        volume.locality = locality;
        // SIRUTA takes the first eight characters of the ROL text, so its stored value is the
        // cleaned eight-character prefix.
        volume.siruta = rol.left(8);
        volume.volume = 1;
        volume.positions = 10;
        volume.firstPosition = 1;
        const reg::CommandResult added = reg::AddVolume(r.ctx, volume);
        QCOMPARE(added.status, CommandStatus::Done);
        QCOMPARE(added.show.locality, place);
        QCOMPARE(fixture::rows(r.db, "SELECT LOCALIT, SIRUTA FROM VOLUME WHERE IDVOL = ?", {added.idvol}),
                 QStringList{place + "|" + common::CleanText(rol.left(8))});
        QCOMPARE(r.logLines().last(), QString("Adaugare volum 1 tip 1 loc.%1, 10 pozitii.").arg(place));
        // Adding the same volume a second time is refused as existing.
        QCOMPARE(reg::AddVolume(r.ctx, volume).refusal, reg::Refusal::VolumeExists);

        reg::PositionFields position;
        position.rol = rol;
        position.position = 2;
        const reg::CommandResult second = reg::AddPosition(r.ctx, added.idvol, position);
        QCOMPARE(second.status, CommandStatus::Done);
        QCOMPARE(fixture::rows(r.db, "SELECT ROL FROM IDENTIFICARE WHERE IDID = ?", {second.idid}),
                 QStringList{code});
        position.position = 3;
        // The same ROL at another place is refused. The expected message embeds the cleaned ROL
        // and locality through a single arg call, so marks such as %1 in them stay literal.
        const reg::CommandResult twice = reg::AddPosition(r.ctx, added.idvol, position);
        QCOMPARE(twice.refusal, reg::Refusal::RolExists);
        QCOMPARE(twice.notice.text,
                 QString("ROLUL %1 exista in %2 la Volumul 1\r pozitia 2 TIP 1!").arg(code, place));

        // Moved into a second volume of the same locality, found by its name.
        volume.volume = 2;
        const reg::CommandResult other = reg::AddVolume(r.ctx, volume);
        QCOMPARE(other.status, CommandStatus::Done);
        position.locality = place;
        position.type = 1;
        position.volume = 2;
        position.position = 5;
        // The target volume is found by locality text, type and number, so the cleaned name must
        // match the stored one.
        const reg::CommandResult moved = reg::ModifyPosition(r.ctx, second.idid, position);
        QCOMPARE(moved.status, CommandStatus::Done);
        QCOMPARE(r.idid(other.idvol, 5), second.idid);

        const reg::CommandResult renumbered =
            reg::Renumber(r.ctx, {place, 1, 1}, reg::Answers({Question::RenumberLocality}));
        QCOMPARE(renumbered.status, CommandStatus::Done);
        QCOMPARE(r.logLines().last(),
                 QString("Renumerotare localitate %1 TIP 1, incepand cu volumul 1.").arg(place));

        QTemporaryDir program;
        // An empty callback is passed; only the success of writing the index is checked.
        const reg::CommandResult index = reg::WriteVolumeIndex(
            r.db, {program.path(), r.dir.path(), program.path()}, {place, 1, 1}, reg::IndexOrder::ByName, {});
        QVERIFY2(index.done(), qPrintable(index.notice.text));

        const reg::CommandResult deleted = reg::DeleteVolume(
            r.ctx, added.idvol, reg::Answers({Question::DeleteVolume, Question::DeleteVolumeAgain}));
        QCOMPARE(deleted.status, CommandStatus::Done);
        QCOMPARE(r.logLines().last(), QString("Stergere Volumul 1 loc.%1").arg(place));

        // The table count is still 26, so no typed statement removed a table.
        QCOMPARE(r.db.tableNames().size(), 26);
        QCOMPARE(fixture::rows(r.db, "SELECT * FROM IDENTIFICARE WHERE IDVOL = ?", {bystander}),
                 bystanderRows);
        // Only the bystander's locality remains in VOLUME.
        QCOMPARE(fixture::rows(r.db, "SELECT LOCALIT FROM VOLUME ORDER BY LOCALIT"), QStringList({"VECIN"}));
    }
};

ZAVOK_TEST(TypedTextsTest)
#include "typed_texts_test.moc"
