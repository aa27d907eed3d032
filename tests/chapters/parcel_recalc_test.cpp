/*
 * Exercises the recalculation of Cap.2a and Cap.3 from the parcels in CAP2B. ParcelFolder writes
 * the parcels through the clerk's commands, and the tests then read the stored rows back. The
 * recalc helper calls Recalculate with the many-households question already answered, so runs over
 * several households go ahead without asking; refusalsAndQuestion calls Recalculate directly to
 * get that question. The cases cover category-to-row mapping, capping of part rows, leases in
 * Cap.3, the choice of chapters, missing or blank records, a failed run that keeps no partial
 * writes, and the household filter.
 */
#include "chapters/parcel_recalc.h"
#include "parcel_fixture.h"
#include "test_registry.h"

#include <QTest>

using chapters::RecalcChoice;
using chapters::RecalcFilter;

namespace {

// Pre-answers RecalcQuestion::ManyHouseholds; count, when given, receives the number of households
// recalculated.
common::CommandResult recalc(fixture::ParcelFolder& f, const RecalcFilter& filter = {},
                             RecalcChoice choice = {}, qint64* count = nullptr)
{
    return chapters::Recalculate(f.db, f.context, f.year, filter, choice,
                                 common::Answers{chapters::RecalcQuestion::ManyHouseholds}, {}, count);
}

// TOT|LOC|ALTE|INTRA|EXTRA of a Cap.2a row.
QString cap2aRow(fixture::ParcelFolder& f, int row, qint64 household = 0)
{
    // Builds column names such as TOT7 and LOC7 for the row; value(0) gives an empty string when
    // the household has no record for the year.
    const QString n = QString::number(row);
    return f
        .rows(QStringLiteral(
                  "SELECT TOT%1, LOC%1, ALTE%1, INTRA%1, EXTRA%1 FROM CAP2A WHERE IDID = ? AND ANUL = ?")
                  .arg(n),
              {household ? household : f.idid, f.year})
        .value(0);
}

// Narrows the run to one position; every other field keeps its default, which selects all.
RecalcFilter onePosition(int position)
{
    RecalcFilter filter;
    filter.position = position;
    return filter;
}

} // namespace

class ParcelRecalcTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two arable parcels, 3000 m2 inside and 7000 m2 outside the built-up
    // area, with 500 m2 in other localities.
    void twoParcelExample()
    {
        fixture::ParcelFolder f;
        // Both parcels are category 1, so both go to row 01: 3000 inside plus 7000 outside gives
        // LOC 10000, the stored 500 in other localities stays, and TOT becomes 10500.
        f.addParcel(3000, false, 1);
        f.addParcel(7000, true, 1);
        QVERIFY(f.set("CAP2A", "ALTE1 = 500, TOT1 = 500"));
        qint64 count = 0;
        // Position 7 is the fixture's own household, so exactly one household is counted.
        QVERIFY(recalc(f, onePosition(7), {}, &count).done());
        QCOMPARE(count, 1);
        QCOMPARE(cap2aRow(f, 1), QStringLiteral("10500|10000|500|3000|7000"));
        // Row 10 repeats the sum of its group and row 18 the sum of all rows; row 17 stays zero
        // because no parcel falls in its group. Cap.3 S1 takes only the parcels' 10000, not the
        // 500 held elsewhere.
        QCOMPARE(cap2aRow(f, 10), QStringLiteral("10500|10000|500|3000|7000"));
        QCOMPARE(cap2aRow(f, 17), QStringLiteral("0|0|0|0|0"));
        QCOMPARE(cap2aRow(f, 18), QStringLiteral("10500|10000|500|3000|7000"));
        QCOMPARE(f.field("CAP3", "S1").toLongLong(), 10000);
        QCOMPARE(f.history().last(),
                 QStringLiteral(
                     "Recalculare Cap.2a) si Cap.3 loc.* indiferent * TIP * indiferent * Vol.* indiferent * "
                     "Pozitia 7."));
    }

    // Each category lands in its own row; a row without parcels is emptied.
    void categoriesToRows_data()
    {
        // totalRow is the subtotal that must repeat the figure: row 10 for categories 1, 4, 5 and
        // 6, and row 17 for 7, 9 and 11.
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("totalRow");
        QTest::newRow("arable") << 1 << 1 << 10;
        QTest::newRow("vines") << 4 << 4 << 10;
        QTest::newRow("orchards") << 5 << 7 << 10;
        QTest::newRow("gardens") << 6 << 9 << 10;
        QTest::newRow("forest") << 7 << 11 << 17;
        QTest::newRow("buildings") << 9 << 14 << 17;
        QTest::newRow("water") << 11 << 16 << 17;
    }
    void categoriesToRows()
    {
        QFETCH(int, category);
        QFETCH(int, row);
        QFETCH(int, totalRow);
        fixture::ParcelFolder f;
        f.addParcel(2500, false, category);
        // Row 02 starts at 900, but no parcel here has its category, so recalculation must clear
        // it.
        QVERIFY(f.set("CAP2A", "TOT2 = 900, LOC2 = 900, EXTRA2 = 900"));
        QVERIFY(recalc(f, onePosition(7)).done());
        QCOMPARE(cap2aRow(f, row), QStringLiteral("2500|2500|0|2500|0"));
        QCOMPARE(cap2aRow(f, totalRow), QStringLiteral("2500|2500|0|2500|0"));
        QCOMPARE(cap2aRow(f, 18), QStringLiteral("2500|2500|0|2500|0"));
        QCOMPARE(cap2aRow(f, 2), QStringLiteral("0|0|0|0|0"));
    }

    // The "din care" rows keep their own figures, cut to what their parent
    // row leaves, so none exceeds it in any column and Total = Localitate +
    // Alte local. everywhere.
    void partRows_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("expected"); // rows 05, 06, 08, 12
        // After recalculation the parents hold: row 04 1000 inside and 200 outside, row 07 500
        // inside, row 11 3000 inside. Rows 05 and 06 share row 04, row 08 sits under 07 and row 12
        // under 11.
        QTest::newRow("within their parents")
            << "LOC5 = 300, INTRA5 = 300, TOT5 = 300, LOC6 = 200, EXTRA6 = 200, TOT6 = 200, "
               "LOC8 = 400, INTRA8 = 400, TOT8 = 400, LOC12 = 100, INTRA12 = 100, TOT12 = 100"
            << QStringList{"300|300|0|300|0", "200|200|0|0|200", "400|400|0|400|0", "100|100|0|100|0"};
        // Each part is cut to its parent: 2000 inside becomes 1000, 5000 becomes 500 and 9000
        // becomes 3000, while row 06 gets 0 because row 05 already used all 1000 inside.
        QTest::newRow("above their parents")
            << "LOC5 = 2000, INTRA5 = 2000, TOT5 = 2000, LOC6 = 900, INTRA6 = 900, TOT6 = 900, "
               "LOC8 = 5000, INTRA8 = 5000, TOT8 = 5000, LOC12 = 9000, INTRA12 = 9000, TOT12 = 9000"
            << QStringList{"1000|1000|0|1000|0", "0|0|0|0|0", "500|500|0|500|0", "3000|3000|0|3000|0"};
        // Row 05 keeps 600 of row 04's 1000 inside, which leaves 1000 - 600 = 400 for row 06.
        QTest::newRow("06 takes what 05 leaves")
            << "LOC5 = 600, INTRA5 = 600, TOT5 = 600, LOC6 = 700, INTRA6 = 700, TOT6 = 700"
            << QStringList{"600|600|0|600|0", "400|400|0|400|0", "0|0|0|0|0", "0|0|0|0|0"};
        // 150 of Localitate with no intra/extra split goes into the EXTRA column, where row 04's
        // 200 outside has room for it.
        QTest::newRow("localitate not split")
            << "LOC5 = 150, TOT5 = 150"
            << QStringList{"150|150|0|0|150", "0|0|0|0|0", "0|0|0|0|0", "0|0|0|0|0"};
        // Row 04 keeps its stored 100 in other localities, so row 05's 250 there is cut to 100.
        QTest::newRow("alte local. capped too")
            << "ALTE4 = 100, TOT4 = 100, ALTE5 = 250, TOT5 = 250"
            << QStringList{"100|0|100|0|0", "0|0|0|0|0", "0|0|0|0|0", "0|0|0|0|0"};
    }
    void partRows()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, expected);
        fixture::ParcelFolder f;
        f.addParcel(1000, false, 4); // vines, row 04: 1000 inside
        f.addParcel(3000, false, 7); // forest, row 11: 3000 inside
        f.addParcel(200, true, 4);   // vines outside: 200
        f.addParcel(500, false, 5);  // orchards, row 07: 500 inside
        QVERIFY(f.set("CAP2A", stored));
        QVERIFY(recalc(f, onePosition(7)).done());
        const QStringList rows{cap2aRow(f, 5), cap2aRow(f, 6), cap2aRow(f, 8), cap2aRow(f, 12)};
        QCOMPARE(rows, expected);
        // Row 04 itself is only the parcels.
        QVERIFY(cap2aRow(f, 4).endsWith(QStringLiteral("|1000|200")));
    }

    // Cap.3: row 01 the agricultural area, row 10 what the household leases
    // out, row 03 what others lease to it; 02, 09, 17 from them.
    void leasesGivenAndReceived()
    {
        fixture::ParcelFolder f;
        const qint64 other = f.addHousehold(8, "B");
        // The fixture household leases 4000 inside to other; through the household argument, other
        // leases its own 600 back to the fixture household.
        f.addParcel(4000, false, 1, other);
        f.addParcel(1000, true, 2);
        f.addParcel(600, false, 1, f.idid, other);
        QVERIFY(f.set("CAP3", "S4 = 50, S11 = 70"));
        // The fixture household's figures fit S1 = 5000 from its own parcels, S3 = 600 received,
        // S2 = S3 + stored S4 = 650, S10 = 4000 given, S9 = S10 + stored S11 = 4070, and S17 = S1
        // + S2 - S9 = 5000 + 650 - 4070 = 1580. For other the same gives 600 + 4000 - 600 = 4000.
        QVERIFY(recalc(f).done());
        QCOMPARE(
            f.rows("SELECT S1, S3, S2, S10, S9, S17 FROM CAP3 WHERE IDID = ? AND ANUL = ?", {f.idid, f.year}),
            QStringList{"5000|600|650|4000|4070|1580"});
        QCOMPARE(
            f.rows("SELECT S1, S3, S2, S10, S9, S17 FROM CAP3 WHERE IDID = ? AND ANUL = ?", {other, f.year}),
            QStringList{"600|4000|4000|600|600|4000"});
    }

    // Cap.3 alone still takes row 01 from the parcels; Cap.2a stays.
    void onlyCap3()
    {
        fixture::ParcelFolder f;
        f.addParcel(3000, false, 1);
        QVERIFY(f.set("CAP2A", "TOT1 = 10, LOC1 = 10, INTRA1 = 10"));
        RecalcChoice choice;
        // Only Cap.2a is switched off; cap3 keeps its default.
        choice.cap2a = false;
        QVERIFY(recalc(f, {}, choice).done());
        QCOMPARE(cap2aRow(f, 1), QStringLiteral("10|10|0|10|0"));
        QCOMPARE(f.field("CAP3", "S1").toLongLong(), 3000);
    }

    // Missing records of the year are made; a household without parcels
    // gets zeros, never an empty total.
    void missingRecords()
    {
        fixture::ParcelFolder f;
        f.addParcel(3000, false, 1);
        // Removing both chapter records of the fixture household makes recalculation create them
        // again.
        QVERIFY(f.db.exec("DELETE FROM CAP2A WHERE IDID = ?", {f.idid}));
        QVERIFY(f.db.exec("DELETE FROM CAP3 WHERE IDID = ?", {f.idid}));
        // A second household with no parcels, inside the default all-households filter.
        const qint64 empty = f.addHousehold(8, "B");
        QVERIFY(recalc(f).done());
        QCOMPARE(cap2aRow(f, 1), QStringLiteral("3000|3000|0|3000|0"));
        QCOMPARE(f.field("CAP3", "S1").toLongLong(), 3000);
        QCOMPARE(f.rows("SELECT S3, S10, S17 FROM CAP3 WHERE IDID = ? AND ANUL = ?", {empty, f.year}),
                 QStringList{"0|0|0"});
    }

    // A record already holding what the parcels give is not rewritten, but
    // one with an empty field gets its zeros stored.
    void blankFieldsStored()
    {
        fixture::ParcelFolder f;
        f.addParcel(3000, false, 1);
        QVERIFY(recalc(f).done());
        // After the first run every field matches the parcels, so nulling one field in each
        // chapter leaves only that field out of step.
        QVERIFY(f.db.exec("UPDATE CAP2A SET TOT17 = NULL WHERE IDID = ?", {f.idid}));
        QVERIFY(f.db.exec("UPDATE CAP3 SET S10 = NULL WHERE IDID = ?", {f.idid}));
        QCOMPARE(f.rows("SELECT TOT17 IS NULL FROM CAP2A WHERE IDID = ? AND ANUL = ?", {f.idid, f.year}),
                 QStringList{"1"});
        QVERIFY(recalc(f).done());
        QCOMPARE(f.rows("SELECT TOT17 FROM CAP2A WHERE IDID = ? AND ANUL = ?", {f.idid, f.year}),
                 QStringList{"0"});
        QCOMPARE(f.rows("SELECT S10, S1 FROM CAP3 WHERE IDID = ? AND ANUL = ?", {f.idid, f.year}),
                 QStringList{"0|3000"});
        QCOMPARE(cap2aRow(f, 1), QStringLiteral("3000|3000|0|3000|0"));
    }

    // A household whose totals cannot be stored fails the run; the
    // households written with it stay as they were, Cap.2a and Cap.3 alike.
    void failureChangesNothing()
    {
        fixture::ParcelFolder f;
        const qint64 second = f.addHousehold(8, "B");
        f.addParcel(3000, false, 1);
        // Two parcels for the second household are inserted straight into CAP2B, bypassing
        // CheckParcel, each with 999999999999 outside; the first household keeps its 3000 m2
        // parcel.
        for (int r = 1; r <= 2; ++r) {
            QVERIFY(f.db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, CATEG, SUPIN, SUPEX, IDCINEL) "
                              "VALUES (?, ?, ?, 1, 0, 999999999999, -1)",
                              {second, f.year, r}));
        }
        const QStringList before = f.history();
        const common::CommandResult result = recalc(f);
        QCOMPARE(result.status, common::CommandStatus::Failed);
        // Zeros here, instead of the 3000 the first household's parcel would give, show that its
        // writes were not kept.
        QCOMPARE(cap2aRow(f, 1), QStringLiteral("0|0|0|0|0"));
        QCOMPARE(f.field("CAP3", "S1").toLongLong(), 0);
        // The failed run adds no history entry.
        QCOMPARE(f.history(), before);
    }

    void selection_data()
    {
        // An empty locality and type 0 match any value, and -1 for volume or position means no
        // filter, as the "all" row shows.
        QTest::addColumn<QString>("locality");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        // Three households: the fixture's and B in Sat, TIP 1, Vol.3 at positions 7 and 8, and C
        // moved below into volume 2 in Deal with TIP 2.
        QTest::newRow("all") << "" << 0 << -1 << -1 << 3;
        QTest::newRow("locality") << "Sat" << 0 << -1 << -1 << 2;
        QTest::newRow("other locality") << "Deal" << 0 << -1 << -1 << 1;
        QTest::newRow("type") << "" << 2 << -1 << -1 << 1;
        QTest::newRow("volume") << "" << 0 << 3 << -1 << 2;
        QTest::newRow("position") << "Sat" << 1 << 3 << 8 << 1;
        QTest::newRow("nothing") << "Sat" << 4 << -1 << -1 << 0;
        // The quote and comment marker are compared as literal locality text, so no household
        // matches.
        QTest::newRow("quote in locality") << "Sat\" OR 1=1 --" << 0 << -1 << -1 << 0;
    }
    void selection()
    {
        QFETCH(QString, locality);
        QFETCH(int, type);
        QFETCH(int, volume);
        QFETCH(int, position);
        QFETCH(int, count);
        fixture::ParcelFolder f;
        f.addHousehold(8, "B");
        // Volume 2, locality Deal, type 2; the third household is moved into it just after.
        QVERIFY(f.db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                          "VALUES (2, 'Deal', 2, '', 1, 10, 1)"));
        const qint64 third = f.addHousehold(9, "C");
        QVERIFY(f.db.exec("UPDATE IDENTIFICARE SET IDVOL = 2 WHERE IDID = ?", {third}));
        RecalcFilter filter;
        filter.locality = locality;
        filter.type = type;
        filter.volume = volume;
        filter.position = position;
        QList<qint64> households;
        QVERIFY(chapters::SelectRecalcHouseholds(f.db, filter, &households));
        QCOMPARE(households.size(), count);
    }

    // No household: the message, nothing written; several: the question
    // first; no chapter: the balloon.
    void refusalsAndQuestion()
    {
        fixture::ParcelFolder f;
        f.addHousehold(8, "B");
        const QStringList before = f.history();
        RecalcFilter none;
        none.locality = "Nicaieri";
        // A filter that matches nobody gives an error notice, and its title differs from that of
        // the question below.
        const common::CommandResult empty = recalc(f, none);
        QCOMPARE(empty.notice.title, QStringLiteral("Recalculare Cap.2a) si 3"));
        QCOMPARE(empty.notice.text, QStringLiteral("Nu exista nicio gospodarie cu aceste conditii!"));
        QCOMPARE(empty.notice.kind, common::KindEroare);

        // With no answers and two households to process, Recalculate returns the confirmation
        // question, carrying the count, instead of writing.
        const common::CommandResult asked = chapters::Recalculate(f.db, f.context, f.year, {}, {}, {});
        QVERIFY(asked.isQuestion());
        QCOMPARE(asked.notice.title, QStringLiteral("Recalculare Cap.2a) si Cap.3"));
        QCOMPARE(asked.notice.text,
                 QStringLiteral("Exista 2 gospodarii cu aceste conditii.\rLe recalculam ?"));

        // With both chapters switched off the run is refused, and the notice names the control
        // Cap2aR.
        RecalcChoice neither;
        neither.cap2a = false;
        neither.cap3 = false;
        const common::CommandResult refused = recalc(f, {}, neither);
        QCOMPARE(refused.notice.control, QStringLiteral("Cap2aR"));
        QCOMPARE(refused.notice.text, QStringLiteral("Trebuie sa alegeti macar un capitol de recalculat!"));
        // None of the three calls added a history entry.
        QCOMPARE(f.history(), before);
    }
};

ZAVOK_TEST(ParcelRecalcTest)
#include "parcel_recalc_test.moc"
