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

// Two clerks adding the same position number to one volume of a shared
// folder: the second one's number is checked again once the positions are
// its to write, so it is asked whether to insert there and never makes a
// second position with that number.
class PositionRaceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numberTakenMeanwhile()
    {
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 1, {1});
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
        fields.position = 2;
        const reg::CommandResult asked = reg::AddPosition(ctx, idvol, fields);
        QVERIFY(asked.isQuestion());
        QVERIFY(asked.question == reg::Question::InsertAtOccupied);
        QCOMPARE(r.positions(idvol), (QStringList{"1", "2"}));

        // Da: the new one goes in at 2, the other machine's moves to 3
        const reg::CommandResult done =
            reg::AddPosition(ctx, idvol, fields, {reg::Question::InsertAtOccupied});
        QVERIFY2(done.done(), qPrintable(done.notice.text));
        QCOMPARE(r.positions(idvol), (QStringList{"1", "2", "3"}));
        QCOMPARE(r.idid(idvol, 2), done.idid);
    }
};

ZAVOK_TEST(PositionRaceTest)
#include "position_race_test.moc"
