/*
 * Tests the parcel commands directly. CheckParcel validates a ParcelInput into a Parcel, then
 * AddParcel, ModifyParcel, MoveParcel and DeleteParcel write it to CAP2B, with its titulars in
 * CAP2BTITULARI, and log each change to the history. With the auto-lease flag set they also keep
 * the Cap.3 lease rows up to date. A command that needs confirmation returns a question until it
 * is called again with the matching ParcelQuestion answer. Further cases cover RAND numbering,
 * tenants, photo paths and relinking, area conversion, and the printed parcel list, which is read
 * back through the xlsx reader.
 */
#include "chapters/parcel_commands.h"
#include "chapters/parcel_lease.h"
#include "chapters/parcel_list.h"
#include "chapters/parcel_photos.h"
#include "chapters/parcel_record.h"
#include "parcel_fixture.h"
#include "sheets/workbook_reader.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTest>

using chapters::Parcel;
using chapters::ParcelInput;

namespace {

// Input that passes CheckParcel: RAND 3 and 0.5 ha, plus a blank titular and doubled spaces that
// the checks remove, as storedTexts shows.
ParcelInput goodInput()
{
    ParcelInput input;
    input.rand = QStringLiteral("3");
    input.act = QStringLiteral("titlu  de proprietate");
    input.date = QDate(2005, 4, 12);
    input.titulars = {QStringLiteral("POP ION"), QStringLiteral("  "), QStringLiteral("POP  MARIA")};
    input.tarla = QStringLiteral("la  moara");
    input.hectares = 0.5;
    return input;
}

// Every text cell of the first sheet, row by row.
QStringList sheetTexts(const QString& file)
{
    // Gives one string per row with cells joined by |, up to the first sheet's last row and
    // column; if the file does not open, a single ERROR line makes comparisons fail with the
    // reason in view.
    QString error;
    const auto book = sheets::openXlsx(file, &error);
    if (!book) {
        return {"ERROR: " + error};
    }
    QStringList out;
    for (int row = 1; row <= book->lastRow(1); ++row) {
        QStringList cells;
        for (int column = 1; column <= book->lastColumn(1); ++column) {
            cells << book->cell(1, row, column).toText();
        }
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

class ParcelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The dialog's checks in their order, each on its own field.
    void checks_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("rand");
        QTest::addColumn<double>("ari");
        QTest::addColumn<double>("mp");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        const QDate ok(2005, 4, 12);
        // Each row passes every check before the one it breaks, so the rows confirm the order:
        // date, then missing RAND, then area, then RAND in use. control names the field the notice
        // points to, and an empty control means the input passes.
        QTest::newRow("date before day 0") << QDate(1899, 12, 29) << "0" << 0.0 << 0.0 << "DataElib"
                                           << "Data aiurita!";
        QTest::newRow("rand missing") << ok << "0" << 1.0 << 0.0 << "Rand"
                                      << "Codul Rand lipseste!";
        QTest::newRow("rand empty") << ok << "" << 1.0 << 0.0 << "Rand"
                                    << "Codul Rand lipseste!";
        QTest::newRow("zero area") << ok << "2" << 0.0 << 0.0 << "Ari"
                                   << "Nu ati scris suprafata!";
        // 0.4 m2 counts as no area, while the 1 m2 row below passes.
        QTest::newRow("half a square metre") << ok << "2" << 0.0 << 0.4 << "Ari"
                                             << "Nu ati scris suprafata!";
        QTest::newRow("rand in use") << ok << "1" << 1.0 << 0.0 << "Rand"
                                     << "Acest Cod Rand exista deja !";
        // RAND 1.7 clashes with the used RAND 1, so its decimals are dropped before the
        // comparison.
        QTest::newRow("rand in use with decimals") << ok << "1.7" << 1.0 << 0.0 << "Rand"
                                                   << "Acest Cod Rand exista deja !";
        // 1899-12-30 is taken as no date and passes, while the day before it is refused.
        QTest::newRow("day 0 is no date") << QDate(1899, 12, 30) << "2" << 0.0 << 1.0 << ""
                                          << "";
        QTest::newRow("one square metre") << ok << "2" << 0.0 << 1.0 << ""
                                          << "";
    }
    void checks()
    {
        QFETCH(QDate, date);
        QFETCH(QString, rand);
        QFETCH(double, ari);
        QFETCH(double, mp);
        QFETCH(QString, control);
        QFETCH(QString, text);
        ParcelInput input;
        input.date = date;
        input.rand = rand;
        input.ares = ari;
        input.squareMetres = mp;
        Parcel p;
        // RANDs 1 and 5 count as taken.
        const common::CommandResult result = chapters::CheckParcel(input, {1, 5}, &p);
        QCOMPARE(result.notice.control, control);
        QCOMPARE(result.notice.text, text);
        // Passing and an empty control must go together.
        QCOMPARE(result.done(), control.isEmpty());
    }

    // What reaches the table: the cleaned fields cleaned, the others as
    // typed (upper case), whatever characters they hold.
    void storedTexts()
    {
        fixture::ParcelFolder f;
        ParcelInput input = goodInput();
        // Quotes, semicolons, percent signs and underscores must reach the table as plain text.
        input.actNumber = QStringLiteral("12\"a'; --");
        input.parcelNumber = QStringLiteral("p\"1', 2)");
        input.cadastral = QStringLiteral("cad \"x\"");
        input.block = QStringLiteral("b%_");
        input.mentions = QStringLiteral("str. \"Lunga\"\nnr. 5");
        input.north = QStringLiteral("  drum  \"comunal\" ");
        Parcel p;
        p.idid = f.idid;
        p.year = f.year;
        QVERIFY(chapters::CheckParcel(input, {}, &p).done());
        QVERIFY(chapters::AddParcel(f.db, f.context, false, p).done());
        // ACT, TARLA and VECN have their spaces collapsed and are upper-cased, and VECN is also
        // trimmed with its double quotes turned into single ones. MENTIUNI keeps its case but
        // loses the newline. The date is stored as yyyy-MM-dd.
        QCOMPARE(f.rows("SELECT ACT, NRACT, NRPARC, NRCAD, BLOCF, MENTIUNI, VECN, TARLA, DATAELIB FROM CAP2B "
                        "WHERE IDID = ?",
                        {f.idid}),
                 QStringList{"TITLU DE PROPRIETATE|12\"A'; --|P\"1', 2)|CAD \"X\"|B%_|str. \"Lunga\"nr. 5|"
                             "DRUM 'COMUNAL'|LA MOARA|2005-04-12"});
        // The blank titular is dropped and the double space in POP  MARIA is collapsed.
        QCOMPARE(f.rows("SELECT TITULAR FROM CAP2BTITULARI WHERE IDID = ? ORDER BY rowid", {f.idid}),
                 (QStringList{"POP ION", "POP MARIA"}));
        QCOMPARE(f.history(), QStringList{"Adaugare Parcela Cap.2 b) Sat TIP 1 Vol.3 Poz.7 Rand 3"});
    }

    // 1 ha 5 ari 20 mp extravilan is stored outside the built-up area and
    // shows the same three figures again.
    void areaRoundTrip()
    {
        fixture::ParcelFolder f;
        ParcelInput input = goodInput();
        // 1 ha + 5 ari + 20 mp = 10000 + 500 + 20 = 10520 m2, all stored in the outside column
        // because extravilan is set.
        input.hectares = 1;
        input.ares = 5;
        input.squareMetres = 20;
        input.extravilan = true;
        Parcel p;
        p.idid = f.idid;
        p.year = f.year;
        QVERIFY(chapters::CheckParcel(input, {}, &p).done());
        QVERIFY(chapters::AddParcel(f.db, f.context, false, p).done());
        Parcel stored;
        QVERIFY(chapters::LoadParcel(f.db, f.idid, f.year, 3, &stored));
        QCOMPARE(stored.inside, 0);
        QCOMPARE(stored.outside, 10520);
        QVERIFY(stored.extravilan());
        const chapters::AreaParts parts = chapters::SplitArea(stored.area());
        QCOMPARE(parts.hectares, 1);
        QCOMPARE(parts.ares, 5);
        QCOMPARE(parts.squareMetres, 20);
        // 10520 m2 shows as 1.0520 ha, with four decimals.
        QCOMPARE(chapters::HectaresText(stored.outside), QStringLiteral("1.0520"));
        QCOMPARE(stored.actDate, QDate(2005, 4, 12));
        QCOMPARE(chapters::ActDateText(stored.actDate), QStringLiteral("12.04.2005"));
    }

    // Modifying renumbers the parcel and replaces its titulars, kept in the
    // order typed; a RAND another parcel took meanwhile is refused.
    void modify()
    {
        fixture::ParcelFolder f;
        // addParcel returns the RAND it assigned: 1 here, then 2.
        QCOMPARE(f.addParcel(100, false, 1, -1, 0, false, {"A", "B"}), 1);
        QCOMPARE(f.addParcel(200), 2);
        Parcel p;
        QVERIFY(chapters::LoadParcel(f.db, f.idid, f.year, 1, &p));
        p.rand = 7;
        p.titulars = {"ZETA", "ALFA", "MU"};
        // The old RAND 1 is passed so the stored row can be found and renumbered to 7.
        QVERIFY(chapters::ModifyParcel(f.db, f.context, false, 1, p).done());
        QCOMPARE(f.parcelRands(f.idid), (QStringList{"2", "7"}));
        QCOMPARE(
            f.rows("SELECT TITULAR FROM CAP2BTITULARI WHERE IDID = ? AND RAND = 7 ORDER BY rowid", {f.idid}),
            (QStringList{"ZETA", "ALFA", "MU"}));
        QCOMPARE(f.history().last(),
                 QStringLiteral("Modificare Parcela Cap.2 b) Sat TIP 1 Vol.3 Poz.7 Rand 7"));

        p.rand = 2;
        // The parcel is now RAND 7; moving it to 2 clashes with the other parcel, and both rows
        // stay as they were.
        const common::CommandResult taken = chapters::ModifyParcel(f.db, f.context, false, 7, p);
        QCOMPARE(taken.notice.text, QStringLiteral("Acest Cod Rand exista deja !"));
        QCOMPARE(f.parcelRands(f.idid), (QStringList{"2", "7"}));
    }

    void deleteAsksThenRemovesTitulars()
    {
        fixture::ParcelFolder f;
        f.addParcel(100, false, 1, -1, 0, false, {"A"});
        // Without the DeleteParcel answer only the question comes back, and nothing is deleted.
        const common::CommandResult asked =
            chapters::DeleteParcel(f.db, f.context, false, f.idid, f.year, 1, {});
        QVERIFY(asked.isQuestion());
        QCOMPARE(asked.notice.text, QStringLiteral("Doriti sa stergeti parcela de la randul 1?"));
        QCOMPARE(f.parcelRands(f.idid), QStringList{"1"});
        QVERIFY(chapters::DeleteParcel(f.db, f.context, false, f.idid, f.year, 1,
                                       {chapters::ParcelQuestion::DeleteParcel})
                    .done());
        QCOMPARE(f.parcelRands(f.idid), QStringList());
        // The parcel's titulars go with it.
        QCOMPARE(f.rows("SELECT COUNT(*) FROM CAP2BTITULARI", {}), QStringList{"0"});
    }

    void nextRand_data()
    {
        QTest::addColumn<QList<qint64>>("rands");
        QTest::addColumn<qint64>("next");
        // With n parcels the candidate is n+1 if that RAND is free, otherwise one past the
        // highest: {1,5} gives 3 because 3 is free, while {1,3} and {2,3} give 4 because 3 is
        // taken.
        QTest::newRow("none") << QList<qint64>{} << qint64(1);
        QTest::newRow("1..3") << QList<qint64>{1, 2, 3} << qint64(4);
        QTest::newRow("gap before") << QList<qint64>{2, 3} << qint64(4);
        QTest::newRow("count taken") << QList<qint64>{1, 3} << qint64(4);
        QTest::newRow("count free") << QList<qint64>{1, 5} << qint64(3);
    }
    void nextRand()
    {
        QFETCH(QList<qint64>, rands);
        QFETCH(qint64, next);
        QList<Parcel> parcels;
        for (qint64 r : rands) {
            Parcel p;
            p.rand = r;
            parcels << p;
        }
        QCOMPARE(chapters::NextParcelRand(parcels), next);
    }

    // Into a household with parcels 1..3 the parcel becomes number 4, with
    // its titulars, tenant and photo.
    void moveNumbersAfterTheTarget()
    {
        fixture::ParcelFolder f;
        const qint64 target = f.addHousehold(8, "ION VASILE");
        const qint64 tenant = f.addHousehold(9, "ARENDAS");
        for (int i = 0; i < 3; ++i) {
            // The target household gets RANDs 1, 2 and 3.
            f.addParcel(50, false, 1, -1, target);
        }
        f.addParcel(100, false, 1, -1, 0, false, {"X", "Y"});
        f.addParcel(300, true, 2, tenant, 0, false, {"T1", "T2"});
        QVERIFY(chapters::SetParcelPhoto(f.db, f.context, f.idid, f.year, 2, "/poze/p.jpg").done());
        qint64 r = 0;
        // r receives the parcel's new RAND in the target household.
        QVERIFY(chapters::MoveParcel(f.db, f.context, false, f.idid, f.year, 2, target, &r).done());
        QCOMPARE(r, 4);
        QCOMPARE(f.parcelRands(f.idid), QStringList{"1"});
        QCOMPARE(f.parcelRands(target), (QStringList{"1", "2", "3", "4"}));
        // The outside area, tenant and photo path move with the parcel.
        QCOMPARE(f.rows("SELECT SUPEX, IDCINEL, FISIER FROM CAP2B WHERE IDID = ? AND RAND = 4", {target}),
                 QStringList{QStringLiteral("300|%1|/poze/p.jpg").arg(tenant)});
        QCOMPARE(
            f.rows("SELECT TITULAR FROM CAP2BTITULARI WHERE IDID = ? AND RAND = 4 ORDER BY rowid", {target}),
            (QStringList{"T1", "T2"}));
        // The history entry names the source and target positions and both RANDs.
        QCOMPARE(f.history().last(),
                 QStringLiteral(
                     "Mutare Parcela Cap.2 b) Sat TIP 1 Vol.3 Poz.7 Rand 2 la Sat TIP 1 Vol.3 Poz.8 Rand 4"));
    }

    void moveRefusals_data()
    {
        QTest::addColumn<int>("which"); // 0 itself, 1 its tenant, 2 a deleted household
        QTest::addColumn<QString>("text");
        QTest::newRow("same household") << 0 << "Alegeti o alta gospodarie, nu tot asta!";
        QTest::newRow("the tenant") << 1 << "Nu puteti muta parcela la Arendas!";
        QTest::newRow("deleted meanwhile")
            << 2 << "Gospodaria aleasa nu mai exista in registru! Parcela nu a fost mutata.";
    }
    void moveRefusals()
    {
        QFETCH(int, which);
        QFETCH(QString, text);
        fixture::ParcelFolder f;
        const qint64 tenant = f.addHousehold(9, "ARENDAS");
        const qint64 gone = f.addHousehold(10, "PLECAT");
        f.addParcel(300, false, 1, tenant);
        // gone received an id and was then removed from the register, so moving to it must fail
        // the existence check.
        QVERIFY(f.db.exec("DELETE FROM IDENTIFICARE WHERE IDID = ?", {gone}));
        const QStringList before = f.history();
        // Maps which to its household: 0 to the owner, 1 to the tenant, 2 to the removed one.
        const qint64 target = which == 0 ? f.idid : which == 1 ? tenant : gone;
        const common::CommandResult result =
            chapters::MoveParcel(f.db, f.context, false, f.idid, f.year, 1, target);
        // Each refusal leaves the parcel with its owner and adds no history entry.
        QCOMPARE(result.status, common::CommandStatus::Refused);
        QCOMPARE(result.notice.title, QStringLiteral("Mutare parcela"));
        QCOMPARE(result.notice.text, text);
        QCOMPARE(f.parcelRands(f.idid), QStringList{"1"});
        QCOMPARE(f.history(), before);
    }

    void tenantCannotBeTheOwner()
    {
        QCOMPARE(chapters::CheckTenant(5, 5).notice.text,
                 QStringLiteral("Nu puteti alege Arendasul tot persoana care arendeaza!"));
        QVERIFY(chapters::CheckTenant(5, 6).done());
    }

    void tenantName()
    {
        fixture::ParcelFolder f;
        // -1 means no tenant and gives an empty name; an id with no household gives the
        // placeholder text.
        QCOMPARE(chapters::TenantName(f.db, -1), QString());
        QCOMPARE(chapters::TenantName(f.db, f.idid), QStringLiteral("POP ION"));
        QCOMPARE(chapters::TenantName(f.db, f.idid + 50), QStringLiteral("* neidentificat! *"));
    }

    // With AUTOARENDA every change keeps rows 03 and 10 of Cap.3 of the
    // owner, the old and new tenant and the target of a move.
    void leasesFollowChanges()
    {
        fixture::ParcelFolder f;
        const qint64 a = f.addHousehold(8, "A");
        const qint64 b = f.addHousehold(9, "B");
        const qint64 target = f.addHousehold(10, "T");
        // Reads S3, S10, S2 and S9 of one household's Cap.3 for the year.
        auto lease = [&f](qint64 h) {
            return f.rows("SELECT S3, S10, S2, S9 FROM CAP3 WHERE IDID = ? AND ANUL = ?", {h, f.year})
                .value(0);
        };
        // 1000 m2 leased to a with auto-lease on; the 500 m2 parcel has no tenant and adds nothing
        // to the lease rows.
        f.addParcel(1000, false, 1, a, 0, true);
        f.addParcel(500, true, 1, -1, 0, true);
        // The owner gives 1000 (S10 and S9), and a receives 1000 (S3 and S2).
        QCOMPARE(lease(f.idid), QStringLiteral("0|1000|0|1000"));
        QCOMPARE(lease(a), QStringLiteral("1000|0|1000|0"));

        Parcel p;
        QVERIFY(chapters::LoadParcel(f.db, f.idid, f.year, 1, &p));
        p.tenant = b;
        // Changing the tenant to b moves the received 1000 from a to b.
        QVERIFY(chapters::ModifyParcel(f.db, f.context, true, 1, p).done());
        QCOMPARE(lease(a), QStringLiteral("0|0|0|0"));
        QCOMPARE(lease(b), QStringLiteral("1000|0|1000|0"));

        // After the move the target is the one giving 1000, the original owner gives nothing, and
        // b still receives.
        QVERIFY(chapters::MoveParcel(f.db, f.context, true, f.idid, f.year, 1, target).done());
        QCOMPARE(lease(f.idid), QStringLiteral("0|0|0|0"));
        QCOMPARE(lease(target), QStringLiteral("0|1000|0|1000"));
        QCOMPARE(lease(b), QStringLiteral("1000|0|1000|0"));

        // Deleting the parcel in the target clears both sides of the lease.
        QVERIFY(chapters::DeleteParcel(f.db, f.context, true, target, f.year, 1,
                                       {chapters::ParcelQuestion::DeleteParcel})
                    .done());
        QCOMPARE(lease(target), QStringLiteral("0|0|0|0"));
        QCOMPARE(lease(b), QStringLiteral("0|0|0|0"));
    }

    void leasesStayWithoutAutoArenda()
    {
        fixture::ParcelFolder f;
        const qint64 a = f.addHousehold(8, "A");
        // Without auto-lease the tenant is stored, but Cap.3 stays at 0 for both households.
        f.addParcel(1000, false, 1, a, 0, false);
        QCOMPARE(f.field("CAP3", "S10").toLongLong(), 0);
        QCOMPARE(f.field("CAP3", "S3", a).toLongLong(), 0);
    }

    void photoSetAndRemove()
    {
        fixture::ParcelFolder f;
        f.addParcel(100);
        // Quotes and spaces in the path are stored unchanged.
        QVERIFY(chapters::SetParcelPhoto(f.db, f.context, f.idid, f.year, 1, "/x/\"a b\".jpg").done());
        QCOMPARE(f.field("CAP2B", "FISIER").toString(), QStringLiteral("/x/\"a b\".jpg"));
        // Removal first asks; nothing is removed until the RemovePhoto answer is given.
        QVERIFY(chapters::RemoveParcelPhoto(f.db, f.context, f.idid, f.year, 1, {}).isQuestion());
        QVERIFY(chapters::RemoveParcelPhoto(f.db, f.context, f.idid, f.year, 1,
                                            {chapters::ParcelQuestion::RemovePhoto})
                    .done());
        QCOMPARE(f.field("CAP2B", "FISIER").toString(), QString());
        // mid(1) skips the first entry, which the addParcel above wrote.
        QCOMPARE(f.history().mid(1),
                 (QStringList{"Alegere Poza Parcela Cap.2 b) Sat TIP 1 Vol.3 Poz.7 Rand 1",
                              "Stergere Poza Parcela Cap.2 b) Sat TIP 1 Vol.3 Poz.7 Rand 1"}));
        // A 241-character path is refused.
        QVERIFY(!chapters::SetParcelPhoto(f.db, f.context, f.idid, f.year, 1, QString(241, u'x')).done());
    }

    void findPhoto()
    {
        QTemporaryDir dir;
        const QString present = dir.filePath("p.jpg");
        QFile file(present);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The result depends on whether the file exists, and if not, whether its folder does.
        QCOMPARE(chapters::FindPhoto(present), chapters::PhotoPlace::Present);
        QCOMPARE(chapters::FindPhoto(dir.filePath("q.jpg")), chapters::PhotoPlace::FileMissing);
        QCOMPARE(chapters::FindPhoto(dir.filePath("gone/q.jpg")), chapters::PhotoPlace::FolderMissing);
        // Paths with backslashes are split at the last one into folder and file name.
        QCOMPARE(chapters::PhotoFolder("C:\\POZE\\a.jpg"), QStringLiteral("C:\\POZE"));
        QCOMPARE(chapters::PhotoFileName("C:\\POZE\\a.jpg"), QStringLiteral("a.jpg"));
    }

    // A moved folder: every photo that lay in it, in every household and
    // year, now points into the new folder; a folder that only starts with
    // the same letters keeps its photos.
    // "Tipareste": the list under the household's place; nothing to print
    // on an empty list.
    void printList()
    {
        fixture::ParcelFolder f;
        QTemporaryDir program;
        const common::ReportPlaces places{program.path(), f.dir.path(), program.filePath("temp")};
        QStringList opened;
        // Records the paths it is asked to open, so the test can read the workbook instead of
        // showing it.
        const auto open = [&](const QString& path) { opened << path; };
        // With no parcels the list is refused with a notice on the Parcele control, and nothing is
        // opened.
        const common::CommandResult empty = chapters::PrintParcelList(f.db, places, f.idid, f.year, open);
        QCOMPARE(empty.notice.text, QStringLiteral("Nu aveti ce Tipari!"));
        QCOMPARE(empty.notice.control, QStringLiteral("Parcele"));
        QVERIFY(opened.isEmpty());

        ParcelInput input = goodInput();
        input.hectares = 1.2345;
        input.category = 6;
        input.north = "DRUM";
        Parcel p;
        p.idid = f.idid;
        p.year = f.year;
        QVERIFY(chapters::CheckParcel(input, {}, &p).done());
        QVERIFY(chapters::AddParcel(f.db, f.context, false, p).done());
        // The household already holds RAND 3, so with one parcel the candidate 2 is free; the row
        // shows 500 m2 as 0.0500 in the outside column with the category 1 name.
        f.addParcel(500, true);
        const common::CommandResult printed = chapters::PrintParcelList(f.db, places, f.idid, f.year, open);
        QVERIFY2(printed.done(), qPrintable(printed.notice.text));
        QCOMPARE(opened.size(), 1);
        const QStringList rows = sheetTexts(opened.first());
        QVERIFY2(rows.join('\n').contains("Sat"), qPrintable(rows.join('\n')));
        QVERIFY2(rows.contains("|2|0.0000|0.0500||||Teren arabil||||-||||"), qPrintable(rows.join('\n')));
        // RAND 3 shows 1.2345 ha inside, the category 6 name, the act upper-cased, the date as
        // dd.MM.yyyy and the north neighbour.
        QVERIFY2(
            rows.contains("LA MOARA|3|1.2345|0.0000||||Gradini familiale||TITLU DE PROPRIETATE||12.04.2005|"
                          "DRUM|||"),
            qPrintable(rows.join('\n')));
    }

    void relinkAllYears()
    {
        fixture::ParcelFolder f;
        const qint64 other = f.addHousehold(8, "B");
        f.addParcel(100);
        f.addParcel(100);
        f.addParcel(100, false, 1, -1, other);
        // The year is switched so addParcel writes into 2013, then set back to 2011.
        f.year = 2013;
        f.addParcel(100, false, 1, -1, other);
        f.year = 2011;
        auto photo = [&f](qint64 h, int year, int rand, const QString& path) {
            QVERIFY(f.db.exec("UPDATE CAP2B SET FISIER = ? WHERE IDID = ? AND ANUL = ? AND RAND = ?",
                              {path, h, year, rand}));
        };
        // Photos are placed in two households and two years, including a near-miss folder and a
        // different letter case.
        photo(f.idid, 2011, 1, "/old/poze/a.jpg");
        photo(f.idid, 2011, 2, "/old/poze2/b.jpg");
        photo(other, 2011, 1, "/OLD/Poze/c.jpg");
        photo(other, 2013, 1, "/old/poze/d.jpg");
        qint64 count = 0;
        // Only paths inside /old/poze itself change. The match ignores case (/OLD/Poze), spans
        // households and years, and leaves /old/poze2 alone, and the trailing slash on the new
        // folder gives no double slash, for a count of 3.
        QVERIFY(chapters::RelinkPhotoFolder(f.db, f.context, "/old/poze", "/new/photos/", &count).done());
        QCOMPARE(count, 3);
        QCOMPARE(
            f.rows("SELECT FISIER FROM CAP2B ORDER BY IDID, ANUL, RAND", {}),
            (QStringList{"/new/photos/a.jpg", "/old/poze2/b.jpg", "/new/photos/c.jpg", "/new/photos/d.jpg"}));
    }
};

ZAVOK_TEST(ParcelTest)
#include "parcel_test.moc"
