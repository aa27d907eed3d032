#include "register/positions.h"
#include "test_registry.h"
#include "volumes_fixture.h"

#include <functional>

namespace {

// The register window's progress: its start comes after the position's
// checks and before its records are written, the moment another machine's
// position can land.
class Landing : public reg::Progress
{
public:
    explicit Landing(std::function<void()> land) : m_land(std::move(land)) {}
    void begin(int) override
    {
        if (m_land) {
            std::exchange(m_land, {})();
        }
    }
    void step() override {}
    void end() override {}

private:
    std::function<void()> m_land;
};

} // namespace

// Two clerks giving the same position number in one volume of a shared
// folder, one adding a position, the other adding or moving one there: the
// second one's number is checked again once the positions are its to write,
// so it is asked whether to insert there and never makes a second position
// with that number.
class PositionRaceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numberTakenMeanwhile_data()
    {
        QTest::addColumn<bool>("moving");
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<QStringList>("asked");
        // the other machine's 2 lands; the clerk's position goes in at 2 and
        // the other machine's moves to 3
        QTest::newRow("adding") << false << QList<qint64>{1} << QStringList{"1", "2"};
        QTest::newRow("moving 5 to 2") << true << QList<qint64>{1, 5} << QStringList{"1", "2", "5"};
    }

    void numberTakenMeanwhile()
    {
        QFETCH(bool, moving);
        QFETCH(QList<qint64>, before);
        QFETCH(QStringList, asked);
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, before);
        const qint64 moved = moving ? r.idid(idvol, before.last()) : 0;
        dbase::Database other;
        QVERIFY(other.open(r.dir.path()));
        Landing landing([&] {
            QString error;
            QVERIFY2(reg::CreatePosition(other, r.ctx.where, idvol, 2, "NU", "0", 0, &error) != 0,
                     qPrintable(error));
        });
        reg::CommandContext ctx = r.ctx;
        ctx.progress = &landing;
        reg::PositionFields fields;
        fields.locality = "SAT";
        fields.type = 1;
        fields.volume = 1;
        fields.position = 2;
        const auto give = [&](const reg::Answers& answers) {
            return moving ? reg::ModifyPosition(ctx, moved, fields, answers)
                          : reg::AddPosition(ctx, idvol, fields, answers);
        };
        const reg::CommandResult question = give({});
        QVERIFY2(question.isQuestion(), qPrintable(question.notice.text));
        QVERIFY(question.question == reg::Question::InsertAtOccupied);
        QCOMPARE(r.positions(idvol), asked);

        const reg::CommandResult done = give({reg::Question::InsertAtOccupied});
        QVERIFY2(done.done(), qPrintable(done.notice.text));
        QCOMPARE(r.positions(idvol), (QStringList{"1", "2", "3"}));
        QCOMPARE(r.idid(idvol, 2), done.idid);
    }
};

ZAVOK_TEST(PositionRaceTest)
#include "position_race_test.moc"
