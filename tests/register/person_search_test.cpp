/*
 * Tests the person search against a small household register. `fill()` builds four volumes and
 * five positions, eight members in 2011 and one more in 2012. Every test gets a fresh register and
 * fills it. It then runs `LoadPersons`, `FindPerson`, `ChoosePerson` or `LoadSearchList` and
 * compares the names or fields that come back. The `filters` test is data driven: each row of
 * `filters_data` pairs a `PersonFilter` with the names expected, in the order expected. So every
 * row checks the order as well as the matches.
 */
#include "register/person_search.h"
#include "register_fixture.h"
#include "test_registry.h"

using reg::CommandResult;
using reg::CommandStatus;
using reg::FoundPerson;
using reg::Notice;
using reg::PersonFilter;

namespace {

// The year every search uses. `fill` also adds a member in the following year, so the year
// condition is exercised.
constexpr int Year = 2011;

// One position of each type, with their members in 2011 and one in 2012.
void fill(fixture::HouseholdRegister& r)
{
    // Everything is written in one transaction. If the commit fails, the `QVERIFY` fails the test
    // before any search runs.
    dbase::Transaction tx(r.db);
    // The expected rows show these arguments as volume id, locality, type and volume number. For
    // example, volume 3 is DEAL, type 3, volume 4.
    r.addVolume(1, "SAT", 1, 1);
    r.addVolume(2, "SAT", 2, 1);
    r.addVolume(3, "DEAL", 3, 4);
    r.addVolume(4, "DEAL", 4, 2);
    r.addPosition(10, 1, 7, "POPESCU ION");
    // Identification keys carry the type's digit. Type 2 still gets its street from `STRADA1`, as
    // the expected row for 2001 shows.
    r.setIdentification(10, "STRADA1", "Morii");
    r.setIdentification(10, "NR1", "12");
    r.addPosition(11, 1, 3, "POPA DAN");
    r.setIdentification(11, "STRADA1", "Garii");
    r.setIdentification(11, "NR1", "1");
    r.addPosition(20, 2, 1, "IONESCU VASILE");
    r.setIdentification(20, "LOC2", "BUCURESTI");
    r.setIdentification(20, "STRADA1", "Lunga");
    // Positions of types 3 and 4 get no name here. Their position name comes from `NUME3` or
    // `NUME4`.
    r.addPosition(30, 3, 2);
    r.setIdentification(30, "NUME3", "SC AGRO SRL");
    r.setIdentification(30, "LOC3", "CLUJ");
    r.setIdentification(30, "STRADA3", "Fabricii");
    r.setIdentification(30, "NR3", "1");
    r.setIdentification(30, "BLOC3", "A");
    r.addPosition(40, 4, 9);
    r.setIdentification(40, "NUME4", "FERMA 2");
    r.setIdentification(40, "LOC4", "VALE");
    // Relation "1" marks a head for the `onlyHeads` filter. The "DA" in the last argument of the
    // next-but-one call marks a deceased member, who is hidden unless `withDeceased` is set.
    r.addMember(10, Year, 1, "POPESCU", "ion", "1", "1800101221144");
    r.addMember(10, Year, 2, "POPESCU", "Maria", "2", "2701231700120");
    r.addMember(10, Year, 3, "POPESCU", "Vasile", "3", {}, "DA");
    r.addMember(11, Year, 1, "POPA", "Dan", "1");
    // A blank deceased field counts as living, so POPA ANA is in the default list.
    r.addMember(11, Year, 2, "POPA", "Ana", "3", {}, {}); // DECEDAT blank
    r.addMember(20, Year, 1, "IONESCU", "Vasile", "1", "1900101700016");
    r.addMember(30, Year, 1, "GEORGESCU", "Radu", "1");
    r.addMember(40, Year, 1, "MARIN", "Ilie", "1");
    // This member belongs to the following year and must never appear in a search for `Year`.
    r.addMember(10, Year + 1, 1, "POPESCU", "Ion", "1");
    QVERIFY(tx.commit());
}

// Keeps the list order, so comparing the result also checks the ordering.
QStringList names(const QList<FoundPerson>& rows)
{
    QStringList out;
    for (const FoundPerson& p : rows) {
        out << p.memberName;
    }
    return out;
}

} // namespace

// The person search: what the list holds for each register type, the quick
// filter, the check boxes, the order and the choice.
class PersonSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnsByType()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QList<FoundPerson> all;
        QVERIFY(reg::LoadPersons(r.db, Year, &all));
        // Eight is every 2011 member, the deceased one included. The following year's member is
        // left out.
        QCOMPARE(all.size(), 8);
        QStringList lines;
        for (const FoundPerson& p : all) {
            // The expected keys are the position id times 100 plus the member order. For example,
            // position 10 and member 2 give 1002.
            lines << QStringList{QString::number(p.personKey()),
                                 p.memberName,
                                 p.positionName,
                                 p.locality,
                                 QString::number(p.type),
                                 QString::number(p.volume),
                                 QString::number(p.position),
                                 p.domicile,
                                 p.address,
                                 p.street,
                                 p.number}
                         .join('|');
        }
        // Sorting the lines leaves out the load order, so only the column contents are compared.
        lines.sort();
        // Names and streets come back upper-cased ("ion" becomes ION). The address is always built
        // from all six labelled parts, even when they are empty. The domicile of a type 1 position
        // is the volume's locality.
        QCOMPARE(
            lines,
            QStringList({
                "1001|POPESCU ION|POPESCU ION|SAT|1|1|7|SAT|str.Morii nr.12 bl. sc. et. ap.|MORII|12",
                "1002|POPESCU MARIA|POPESCU ION|SAT|1|1|7|SAT|str.Morii nr.12 bl. sc. et. ap.|MORII|12",
                "1003|POPESCU VASILE|POPESCU ION|SAT|1|1|7|SAT|str.Morii nr.12 bl. sc. et. ap.|MORII|12",
                "1101|POPA DAN|POPA DAN|SAT|1|1|3|SAT|str.Garii nr.1 bl. sc. et. ap.|GARII|1",
                "1102|POPA ANA|POPA DAN|SAT|1|1|3|SAT|str.Garii nr.1 bl. sc. et. ap.|GARII|1",
                "2001|IONESCU VASILE|IONESCU VASILE|SAT|2|1|1|BUCURESTI|str.Lunga nr. bl. sc. et. ap.|LUNGA|",
                "3001|GEORGESCU RADU|SC AGRO SRL|DEAL|3|4|2|CLUJ|str.Fabricii nr.1 bl.A sc. et. "
                "ap.|FABRICII|1",
                "4001|MARIN ILIE|FERMA 2|DEAL|4|2|9|VALE|str. nr. bl. sc. et. ap.||",
            }));
        // The " * indiferent *" entry comes first, then each distinct domicile once, sorted. SAT
        // is listed once although five members share it.
        QCOMPARE(reg::DomicileLocalities(all),
                 QStringList({" * indiferent *", "BUCURESTI", "CLUJ", "SAT", "VALE"}));
    }

    void filters_data()
    {
        QTest::addColumn<PersonFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        // The default filter shows only living members, ordered by name, across all types.
        const PersonFilter none;
        QTest::newRow("the living, by name")
            << none << QStringList{"GEORGESCU RADU", "IONESCU VASILE", "MARIN ILIE",   "POPA ANA",
                                   "POPA DAN",       "POPESCU ION",    "POPESCU MARIA"};
        PersonFilter f = none;
        // A lower-case prefix matches the upper-cased names.
        f.memberName = "pop";
        QTest::newRow("name prefix, any case")
            << f << QStringList{"POPA ANA", "POPA DAN", "POPESCU ION", "POPESCU MARIA"};
        // The doubled space is collapsed, so the prefix matches POPESCU ION only.
        f.memberName = "POPESCU  I";
        QTest::newRow("name prefix cleaned") << f << QStringList{"POPESCU ION"};
        f = none;
        f.withDeceased = true;
        f.memberName = "POPESCU";
        QTest::newRow("with the deceased")
            << f << QStringList{"POPESCU ION", "POPESCU MARIA", "POPESCU VASILE"};
        f = none;
        // Only members with relation "1" remain, one for each position.
        f.onlyHeads = true;
        QTest::newRow("only heads") << f
                                    << QStringList{"GEORGESCU RADU", "IONESCU VASILE", "MARIN ILIE",
                                                   "POPA DAN", "POPESCU ION"};
        f = none;
        // Matches as a prefix of the CNP. Only Maria's starts with 270.
        f.cnp = "270";
        QTest::newRow("CNP prefix") << f << QStringList{"POPESCU MARIA"};
        f = none;
        // Matches the position name, not the member name. Only GEORGESCU RADU lives in position SC
        // AGRO SRL.
        f.positionName = "sc ";
        QTest::newRow("position name prefix") << f << QStringList{"GEORGESCU RADU"};
        f = none;
        f.street = "GA";
        QTest::newRow("street prefix") << f << QStringList{"POPA ANA", "POPA DAN"};
        f = none;
        // The number must match whole. "1" picks GARII 1 and FABRICII 1 but not MORII 12.
        f.number = "1";
        QTest::newRow("whole number") << f << QStringList{"GEORGESCU RADU", "POPA ANA", "POPA DAN"};
        f = none;
        f.domicile = "BUCURESTI";
        QTest::newRow("locality of domicile") << f << QStringList{"IONESCU VASILE"};
        // The "any" entry switches the domicile condition off, so the result equals the default
        // list.
        f.domicile = reg::AnyDomicile();
        QTest::newRow("any locality")
            << f << QStringList{"GEORGESCU RADU", "IONESCU VASILE", "MARIN ILIE",   "POPA ANA",
                                "POPA DAN",       "POPESCU ION",    "POPESCU MARIA"};
        f = none;
        // Conditions combine with AND. The prefix POP, number 12 and heads only leave a single
        // member.
        f.memberName = "POP";
        f.number = "12";
        f.onlyHeads = true;
        QTest::newRow("conditions together") << f << QStringList{"POPESCU ION"};
        f = none;
        // Quotes in the text are matched literally. Nothing matches, and the call still has to
        // succeed.
        f.memberName = "x' OR '1'='1";
        QTest::newRow("quotes are text") << f << QStringList();
        f = none;
        // Sorted by position number alone, whatever the type or volume: 1, 2, 3, 3, 7, 7, 9.
        // Members of the same position keep their order.
        f.orderBy = "POZ";
        QTest::newRow("ordered by position")
            << f << QStringList{"IONESCU VASILE", "GEORGESCU RADU", "POPA DAN",  "POPA ANA",
                                "POPESCU ION",    "POPESCU MARIA",  "MARIN ILIE"};
        // `f` keeps the earlier settings and only changes the order. The domiciles run BUCURESTI,
        // CLUJ, SAT, VALE. Within SAT, position 10's members come before position 11's.
        f.orderBy = "LOCDOM";
        QTest::newRow("ordered by domicile")
            << f << QStringList{"IONESCU VASILE", "GEORGESCU RADU", "POPESCU ION", "POPESCU MARIA",
                                "POPA DAN",       "POPA ANA",       "MARIN ILIE"};
    }
    void filters()
    {
        QFETCH(PersonFilter, filter);
        QFETCH(QStringList, expected);
        // Each data row builds its own register, so rows share no state.
        fixture::HouseholdRegister r;
        fill(r);
        QList<FoundPerson> shown;
        const CommandResult o = reg::FindPerson(r.db, Year, filter, &shown);
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
        QCOMPARE(names(shown), expected);
    }

    // `ChoosePerson` takes the row at the given index. The choice carries the position's `idid`
    // (10), not the member key.
    void choice()
    {
        fixture::HouseholdRegister r;
        fill(r);
        PersonFilter filter;
        filter.memberName = "POPESCU M";
        QList<FoundPerson> shown;
        QVERIFY(reg::FindPerson(r.db, Year, filter, &shown).done());
        reg::PersonChoice chosen;
        QVERIFY(reg::ChoosePerson(shown, 0, &chosen).done());
        QCOMPARE(chosen.locality, QString("SAT"));
        QCOMPARE(chosen.type, 1);
        QCOMPARE(chosen.volume, 1);
        QCOMPARE(chosen.position, 7);
        QCOMPARE(chosen.idid, qint64(10));
        QCOMPARE(chosen.memberName, QString("POPESCU MARIA"));

        // With no match the list is empty. Choosing index 0 is refused with a balloon notice, and
        // the earlier choice of Maria is reset to `idid` -1 and type 0.
        filter.memberName = "NIMENI";
        QVERIFY(reg::FindPerson(r.db, Year, filter, &shown).done());
        const CommandResult o = reg::ChoosePerson(shown, 0, &chosen);
        QCOMPARE(o.status, CommandStatus::Refused);
        QCOMPARE(o.notice.type, Notice::Balloon);
        QCOMPARE(o.notice.text, QString("Nu ati ales nimic!"));
        QCOMPARE(chosen.idid, qint64(-1));
        QCOMPARE(chosen.type, 0);
    }

    // A year with no members gives an empty list and still counts as done, unlike the engine
    // failure below.
    void aYearWithoutMembersGivesAnEmptyList()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QList<FoundPerson> shown;
        QVERIFY(reg::FindPerson(r.db, 2014, {}, &shown).done());
        QVERIFY(shown.isEmpty());
    }

    // The search list applies no filter, so it matches the count from `LoadPersons`.
    void searchListHoldsEveryMemberOfTheYear()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QList<FoundPerson> all;
        QVERIFY(reg::LoadSearchList(r.db, Year, &all).done());
        // the deceased and the members of every type, whatever a filter says
        QCOMPARE(all.size(), 8);
        QVERIFY(names(all).contains("POPESCU VASILE"));
    }

    // Both ways of loading persons must report a broken query the same way.
    void engineFailureNamesTheErrorFile_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::newRow("search list") << false;
        QTest::newRow("find in one call") << true;
    }
    void engineFailureNamesTheErrorFile()
    {
        QFETCH(bool, filtered);
        fixture::HouseholdRegister r;
        fill(r);
        // Dropping this table makes the search query fail in the engine.
        QVERIFY(r.db.dropTable("IDENTIFICARE"));
        QList<FoundPerson> shown;
        const QString errorFile = r.path("ZavokError.txt");
        const CommandResult o = filtered ? reg::FindPerson(r.db, Year, {}, &shown, errorFile)
                                         : reg::LoadSearchList(r.db, Year, &shown, errorFile);
        QCOMPARE(o.status, CommandStatus::Failed);
        QCOMPARE(o.notice.type, Notice::Message);
        QCOMPARE(o.notice.title, QString("Cautare om"));
        // The message names the error file that was passed in.
        QCOMPARE(o.notice.text, "Nu aveti oameni in anul selectat!\rVerificati " + errorFile + " !");
        // The error file begins with the search query's text in UTF-8, so the failing SQL can be
        // read there.
        QVERIFY(fixture::readFile(errorFile).startsWith(reg::PersonSearchSql().toUtf8()));
        // A failed load leaves the output list empty.
        QVERIFY(shown.isEmpty());
    }
};

ZAVOK_TEST(PersonSearchTest)
#include "person_search_test.moc"
