#include "register/identification.h"
#include "register/person_search.h"
#include "register/volume_fields.h"
#include "register/volume_index.h"
#include "register_fixture.h"
#include "sheets/xlsx_workbook.h"
#include "common/distinct_values.h"
#include "test_registry.h"

#include <algorithm>

namespace {

constexpr int Year = 2011;

// Six households, each in a volume of its own locality, entered in an order
// where code order and Romanian order differ.
const QStringList Localities{"ZĂVOI", "ŢIGĂNEŞTI", "ŞIRNA", "ÎNTORSURA", "ĂRMAŞ", "ALBA"};
const QStringList Surnames{"ZAMFIR", "ŢURCANU", "ŞERBAN", "ÎNCEU", "ĂLDEA", "ALBU"};
const QStringList Streets{"ZORILOR", "ŢARINII", "ŞCOLII", "ÎNVĂŢĂTORULUI", "ĂRMAŞILOR", "ARMATEI"};

QStringList romanian(QStringList texts)
{
    // the order a Romanian reader expects: Ă after A, Î after I, Ş after S,
    // Ţ after T; here simply the lists above read backwards
    std::reverse(texts.begin(), texts.end());
    return texts;
}

void fill(fixture::HouseholdRegister& r)
{
    dbase::Transaction tx(r.db);
    for (int i = 0; i < Localities.size(); ++i) {
        r.addVolume(i + 1, Localities.at(i), 1, 1, "1000" + QString::number(i));
        r.addPosition(10 + i, i + 1, 1, Surnames.at(i) + " ION");
        r.setIdentification(10 + i, "STRADA1", Streets.at(i));
        r.addMember(10 + i, Year, 1, Surnames.at(i), "Ion", "1");
    }
    // the volume index: volume 2 of ALBA holds the six names, without members
    r.addVolume(100, "ALBA", 1, 2, "10005");
    for (int i = 0; i < Surnames.size(); ++i) {
        r.addPosition(100 + i, 100, i + 1, Surnames.at(i) + " ION");
    }
    QVERIFY(tx.commit());
}

} // namespace

// The lists the clerk reads sort in Romanian order; the tables keep theirs.
class RomanianOrderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void localityLists()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // the register window's filter and the volume dialog
        QCOMPARE(common::DistinctValues(r.db, "VOLUME", "LOCALIT"), romanian(Localities));
        reg::LocalityCodes codes;
        QVERIFY(reg::ReadLocalityCodes(r.db, &codes));
        QCOMPARE(codes.localities, romanian(Localities));
        // each SIRUTA code stays beside its locality
        QCOMPARE(codes.sirutas.first(), QString("10005"));
        QCOMPARE(codes.sirutas.last(), QString("10000"));
        // numbers keep their order
        QCOMPARE(common::DistinctValues(r.db, "VOLUME", "VOLUM", "LOCALIT = ?", {"ALBA"}),
                 QStringList({"1", "2"}));
    }

    void streetSuggestions()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QCOMPARE(reg::IdentificationSuggestions(r.db, 1).value("Strada1"), romanian(Streets));
    }

    void personSearch()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QList<reg::FoundPerson> all;
        QVERIFY(reg::LoadPersons(r.db, Year, &all));
        QCOMPARE(reg::DomicileLocalities(all), QStringList{reg::AnyDomicile()} + romanian(Localities));
        const auto column = [&](const QString& orderBy, QString reg::FoundPerson::*field) {
            reg::PersonFilter filter;
            filter.orderBy = orderBy;
            QStringList values;
            for (const reg::FoundPerson& p : reg::FilterPersons(all, filter)) {
                values << p.*field;
            }
            return values;
        };
        QStringList members;
        for (const QString& surname : romanian(Surnames)) {
            members << surname + " ION";
        }
        QCOMPARE(column("NUMEP", &reg::FoundPerson::memberName), members);
        QCOMPARE(column("NUMEG", &reg::FoundPerson::positionName), members);
        QCOMPARE(column("LOCALIT", &reg::FoundPerson::locality), romanian(Localities));
        QCOMPARE(column("STRADA", &reg::FoundPerson::street), romanian(Streets));
    }

    void volumeIndexByName()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QTemporaryDir program;
        QString file;
        const reg::CommandResult done =
            reg::WriteVolumeIndex(r.db, {program.path(), r.dir.path(), program.path()}, {"ALBA", 1, 2},
                                  reg::IndexOrder::ByName, [&](const QString& path) { file = path; });
        QVERIFY2(done.done(), qPrintable(done.notice.text));
        QString error;
        const auto book = sheets::openXlsx(file, &error);
        QVERIFY2(book, qPrintable(error));
        QStringList names;
        for (int row = 1; row <= book->lastRow(1); ++row) {
            if (book->cell(1, row, 1).kind == sheets::CellValue::Number) {
                names << book->cell(1, row, 2).toText();
            }
        }
        QStringList expected;
        for (const QString& surname : romanian(Surnames)) {
            expected << surname + " ION";
        }
        QCOMPARE(names, expected);
        // stored as entered
        QCOMPARE(fixture::rows(r.db, "SELECT NUME1 FROM IDENTIFICARE WHERE IDVOL = 100").first(),
                 QString("ZAMFIR ION"));
    }
};

ZAVOK_TEST(RomanianOrderTest)
#include "romanian_order_test.moc"
