/*
 * Tests the renumbering command on the volumes of one locality and type. Each data case builds
 * volumes and positions, confirms the command, and checks where every position lands and which
 * volumes remain. It also checks that another type and another locality are untouched, that
 * cancelled flags survive and that the log line is written. The fixture's answering helper
 * supplies answers and records the questions asked. The refusal and cancellation cases check that
 * the database snapshot is unchanged.
 */
#include "register/renumbering.h"
#include "test_registry.h"
#include "volumes_fixture.h"

using reg::CommandStatus;

namespace {

// "volume:position" of each position, in the order of ids.
QStringList layout(fixture::Register& r, const QList<qint64>& ids)
{
    // One entry per id, in the order given; a position that no longer exists shows as "-".
    QStringList out;
    for (qint64 idid : ids) {
        out << fixture::rows(r.db,
                             "SELECT V.VOLUM || ':' || I.POZ FROM IDENTIFICARE I, VOLUME V "
                             "WHERE V.IDVOL = I.IDVOL AND I.IDID = ?",
                             {idid})
                   .value(0, "-");
    }
    return out;
}

} // namespace

// "Renumeroteaza" over the volumes of one locality and type.
class RenumberingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void examples_data()
    {
        // Volumes as "number:first:size", positions as "volume:position" in
        // the order they are created; the expected places follow that order.
        QTest::addColumn<QStringList>("volumes");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("volumesLeft");
        // Positions are packed in creation order into consecutive places from each volume's first
        // position. Volume 1 of size 3 takes three of them (1:1, 1:3 and 1:5 become 1:1, 1:2 and
        // 1:3), and 2:2 moves to 2:1.
        QTest::newRow("gaps closed") << QStringList({"1:1:3", "2:1:3"})
                                     << QStringList({"1:1", "1:3", "1:5", "2:2"}) << qint64(1)
                                     << QStringList({"1:1", "1:2", "1:3", "2:1"}) << QStringList({"1", "2"});
        // Three positions fill volume 1 of size 3, so volume 2 is left with none and is removed.
        QTest::newRow("emptied volume deleted")
            << QStringList({"1:1:3", "2:1:3"}) << QStringList({"1:1", "1:3", "2:2"}) << qint64(1)
            << QStringList({"1:1", "1:2", "1:3"}) << QStringList({"1"});
        // Starting from volume 2 leaves volume 1 untouched, its gap at 1:3 included, and only 2:2
        // moves to 2:1.
        QTest::newRow("from volume 2")
            << QStringList({"1:1:3", "2:1:3"}) << QStringList({"1:1", "1:3", "2:2"}) << qint64(2)
            << QStringList({"1:1", "1:3", "2:1"}) << QStringList({"1", "2"});
        // Volume 1 holds two positions from place 1. Volume 2 starts at place 5 and, being the
        // last, takes all four remaining positions past its size of 2, up to 2:8.
        QTest::newRow("last takes the rest")
            << QStringList({"1:1:2", "2:5:2"}) << QStringList({"1:1", "1:2", "1:3", "2:1", "2:9", "2:12"})
            << qint64(1) << QStringList({"1:1", "1:2", "2:5", "2:6", "2:7", "2:8"})
            << QStringList({"1", "2"});
        // Volume 1 of size 5 takes all three positions, so both the size-0 volume 2 and volume 3
        // are removed.
        QTest::newRow("volume of no size past the last position goes")
            << QStringList({"1:1:5", "2:1:0", "3:1:3"}) << QStringList({"1:1", "1:2", "3:1"}) << qint64(1)
            << QStringList({"1:1", "1:2", "1:3"}) << QStringList({"1"});
        // Volume 1 holds one position; the last volume, of size 0, takes the other two from place
        // 1 instead of keeping their old places 4 and 7.
        QTest::newRow("last volume of no size takes the rest")
            << QStringList({"1:1:1", "2:1:0"}) << QStringList({"1:1", "2:4", "2:7"}) << qint64(1)
            << QStringList({"1:1", "2:1", "2:2"}) << QStringList({"1", "2"});
    }

    void examples()
    {
        QFETCH(QStringList, volumes);
        QFETCH(QStringList, positions);
        QFETCH(qint64, from);
        fixture::Register r;
        dbase::Transaction setup(r.db);
        QHash<qint64, qint64> idvols;
        for (const QString& v : volumes) {
            const QStringList p = v.split(':');
            reg::CreatedVolume created;
            // The data reads number:first:size, so the split parts are passed in reverse order:
            // size, first position, then number.
            QVERIFY(reg::CreateVolume(r.ctx, p[2].toLongLong(), p[1].toLongLong(), p[0].toLongLong(), "", 1,
                                      "SAT", &created));
            // Removes the position row that CreateVolume reports for the new volume, so the only
            // positions are the ones listed in the data row.
            QVERIFY(r.db.exec("DELETE FROM IDENTIFICARE WHERE IDID = ?", {created.idid}));
            idvols.insert(p[0].toLongLong(), created.idvol);
        }
        QList<qint64> ids;
        for (const QString& place : positions) {
            const QStringList p = place.split(':');
            // Every position at an odd index is created cancelled; four positions give two, the
            // count checked at the end.
            ids << reg::CreatePosition(r.db, r.ctx.where, idvols.value(p[0].toLongLong()), p[1].toLongLong(),
                                       ids.size() % 2 ? "DA" : "NU", "0", 0);
        }
        QVERIFY(setup.commit());
        // Another type and another locality are left alone.
        const qint64 otherType = r.volume("SAT", 2, 1, {4, 9});
        const qint64 otherPlace = r.volume("ALT", 1, 2, {4, 9});
        // Positions of the two unrelated volumes, compared after the command to show they did not
        // move.
        const QStringList before = r.positions(otherType) + r.positions(otherPlace);

        QStringList asked;
        const reg::CommandResult done = fixture::answering(
            [&](const reg::Answers& a) {
                return reg::Renumber(r.ctx, {"SAT", 1, from}, a);
            },
            {}, &asked);
        QCOMPARE(done.status, CommandStatus::Done);
        QCOMPARE(
            asked,
            QStringList{
                QString("Doriti sa renumerotati localitatea SAT TIP 1\rincepand cu volumul %1?").arg(from)});
        QCOMPARE(done.notice.text, QString("Renumerotarea s-a facut cu bine!"));
        QTEST(layout(r, ids), "expected");
        QTEST(fixture::rows(r.db,
                            "SELECT VOLUM FROM VOLUME WHERE LOCALIT = 'SAT' AND TIPRA = 1 ORDER BY VOLUM"),
              "volumesLeft");
        QCOMPARE(r.positions(otherType) + r.positions(otherPlace), before);
        QCOMPARE(r.logLines().last(),
                 QString("Renumerotare localitate SAT TIP 1, incepand cu volumul %1.").arg(from));
        // Cancelled positions stay cancelled.
        QCOMPARE(r.count("IDENTIFICARE", "ANULAT = 'DA'"), ids.size() / 2);
    }

    // Imported volumes may have no size: one in the middle would take no
    // position and pile the rest into the volumes after it.
    void volumeOfNoSizeInTheMiddleIsRefused()
    {
        fixture::Register r;
        r.volume("SAT", 1, 1, {1, 2}, 2);
        const qint64 middle = r.volume("SAT", 1, 2, {1, 2}, 0);
        r.volume("SAT", 1, 3, {1}, 3);
        const QStringList before = r.snapshot();
        const reg::CommandResult refused = fixture::answering([&](const reg::Answers& a) {
            return reg::Renumber(r.ctx, {"SAT", 1, 1}, a);
        });
        QCOMPARE(refused.status, CommandStatus::Refused);
        QCOMPARE(refused.notice.title, QString("Renumerotare"));
        QCOMPARE(refused.notice.text,
                 QString("Volumul 2 are 0 pozitii fizice!\rScrieti numarul lui de pozitii (Modifica Volum), "
                         "apoi renumerotati."));
        QCOMPARE(refused.notice.kind, reg::KindEroare);
        // The snapshot equals the earlier one, so the refusal wrote nothing.
        QCOMPARE(r.snapshot(), before);
        // once the volume has its size, the renumbering goes through
        QVERIFY(r.db.exec("UPDATE VOLUME SET NRFILE = 2 WHERE IDVOL = ?", {middle}));
        QCOMPARE(fixture::answering([&](const reg::Answers& a) {
                     return reg::Renumber(r.ctx, {"SAT", 1, 1}, a);
                 }).status,
                 CommandStatus::Done);
        // With NRFILE set to 2, the middle volume now holds places 1 and 2.
        QCOMPARE(r.positions(middle), QStringList({"1", "2"}));
    }

    void nuOrNothingChangesNothing()
    {
        fixture::Register r;
        r.volume("SAT", 1, 1, {3, 5});
        const QStringList before = r.snapshot();
        QCOMPARE(fixture::answering(
                     [&](const reg::Answers& a) {
                         return reg::Renumber(r.ctx, {"SAT", 1, 1}, a);
                     },
                     {false})
                     .status,
                 CommandStatus::Cancelled);
        const reg::CommandResult empty = fixture::answering([&](const reg::Answers& a) {
            return reg::Renumber(r.ctx, {"SAT", 1, 2}, a);
        });
        // SAT has no volumes of type 2, so there is nothing to renumber.
        QCOMPARE(empty.refusal, reg::Refusal::NothingToRenumber);
        QCOMPARE(empty.notice.text, QString("Nu aveti ce renumerota!"));
        QCOMPARE(r.snapshot(), before);
    }
};

ZAVOK_TEST(RenumberingTest)
#include "renumbering_test.moc"
