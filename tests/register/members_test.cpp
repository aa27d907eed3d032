/*
 * Exercises the chapter 1 member commands of the household register against a fixture database:
 * checking the member dialog, loading, preparing, adding, modifying and deleting members, opening
 * a gap for a row, listing a page and printing the members workbook. Each test builds a fresh
 * HouseholdRegister and fills it through fill(). Some tests then reshape rows with direct SQL or
 * recode(). Each then calls one reg:: command and compares its CommandResult, the CAP1 rows, the
 * IDENTIFICARE identification and the history lines. A command that needs confirmation returns Ask
 * with a Question, so the test calls it again with that question in the Answers; the same command
 * therefore runs twice, in that order. Today is passed to every command, so birth date checks do
 * not depend on the real date.
 */
#include "common/export_xls_model.h"
#include "platform/clock.h"
#include "register/members.h"
#include "register/members_list.h"
#include "register/person_text.h"
#include "register_fixture.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

using reg::Answers;
using reg::CommandResult;
using reg::CommandStatus;
using reg::MemberDialog;
using reg::MemberInput;
using reg::Notice;
using reg::Question;

namespace {

// Household used by most tests. It holds four members, coded 1, 2, 3 and 3, in both Year and Year
// + 1.
constexpr qint64 Household = 10;
// Second household. It is the one found by the duplicate CNP check, and its member count shows
// that commands on Household leave it alone.
constexpr qint64 Neighbour = 20;
// Every command works on this year. Year + 1 is checked to stay unchanged, and Year - 1 has no
// rows, which makes a delete there refuse.
constexpr int Year = 2011;
// Births on this day or the day before are refused in checksInOrder, while two days earlier passes
// the date check.
const QDate Today(2011, 6, 15);
// Stored on row 1 of Household in both years. It is reused as the "member of this household"
// duplicate case and appears in the head row of the workbook.
const QString HeadCnp = QStringLiteral("1800101221144");

// Volume 1 of SAT, type 1: household 10 at position 5 with four members in
// 2011 and 2012, household 20 at position 6 with a head and a son.
void fill(fixture::HouseholdRegister& r)
{
    // All fixture rows are written in one transaction, and the commit is verified once at the end.
    dbase::Transaction tx(r.db);
    // The locality SAT, type 1 and volume 1 show up later in history and question texts as
    // "loc.SAT TIP 1 vol.1".
    r.addVolume(1, "SAT", 1, 1);
    // Positions 5 and 6 appear as "poz.5" in Household history lines and as "Poz. 6" in the
    // duplicate CNP question about Neighbour.
    r.addPosition(Household, 1, 5, "POPESCU ION");
    r.addPosition(Neighbour, 1, 6, "IONESCU GHEORGHE");
    // Both years get identical members, so a test can prove that a command changed only Year.
    for (int year : {Year, Year + 1}) {
        // The sixth argument is the code. In the members lines compared later, code 1 goes with
        // "cap de gospodarie", 2 with "sot/sotie" and 3 with "fiu/fiica", as the workbook rows
        // show.
        r.addMember(Household, year, 1, "POPESCU", "Ion", "1", HeadCnp);
        r.addMember(Household, year, 2, "POPESCU", "Maria", "2");
        r.addMember(Household, year, 3, "POPESCU", "Dan", "3");
        r.addMember(Household, year, 4, "POPESCU", "Ana", "3");
    }
    // This CNP is the "father" of the duplicate CNP tests and is also accepted as a valid CNP in
    // the "county 70" check row.
    r.addMember(Neighbour, Year, 1, "IONESCU", "Gheorghe", "1", "2701231700120");
    // The son's CNP comes from fixture::cnpWithControl. The duplicate tests pass it to
    // CheckMember, which asks about it instead of refusing it as incorrect.
    r.addMember(Neighbour, Year, 2, "IONESCU", "Vasile", "3", fixture::cnpWithControl("500101040001"));
    QVERIFY(tx.commit());
}

// A minimal input that the checks accept at the given row: surname POPESCU, given name Elena, sex
// F and kinship "fiu/fiica". It has no CNP and no birth date, which the "no CNP, no date" row
// shows is allowed.
MemberInput child(int row)
{
    MemberInput m;
    m.row = row;
    m.surname = "POPESCU";
    m.givenNames = "Elena";
    m.kinship = "fiu/fiica";
    m.sex = "F";
    return m;
}

// The default row 5 is one past the fourth and last member of Household. livingSpouseQuestion
// treats a dialog opened there as an add rather than a modify.
MemberDialog adding(int openedRow = 5)
{
    return {Household, Year, openedRow};
}

// Codes the members of the household in the year, row by row ("5,2,1,3":
// the head replaced by the member of row 3), and marks one row deceased.
void recode(fixture::HouseholdRegister& r, qint64 idid, const QString& codes, int deceasedRow = 0)
{
    // Rows are 1-based, so row N takes list.at(N - 1). Example: "5,2,1,3" with deceasedRow 1 gives
    // row 1 COD 5 DA, row 2 COD 2 NU, row 3 COD 1 NU and row 4 COD 3 NU.
    const QStringList list = codes.split(',');
    for (int row = 1; row <= list.size(); ++row) {
        // Only COD and DECEDAT change, and only in Year. DENUM keeps its text, so kinship and code
        // may disagree afterwards. Every listed row not chosen gets "NU", which also clears
        // deceased marks set earlier.
        QVERIFY(r.db.exec("UPDATE CAP1 SET COD = ?, DECEDAT = ? WHERE IDID = ? AND ANUL = ? AND RAND = ?",
                          {list.at(row - 1), row == deceasedRow ? "DA" : "NU", idid, Year, row}));
    }
}

} // namespace

// Chapter 1: the checks of the member dialog and the add, modify and delete
// commands with their row moves, head changes and history lines.
class MembersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row breaks at least one rule. The expected control and text name the first broken rule,
    // which shows the order of the checks. An empty field means CheckMember accepts the input.
    void checksInOrder_data()
    {
        QTest::addColumn<int>("openedRow");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenNames");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("kinship");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");

        // Far enough before Today to pass the birth date check, so later rules get their turn.
        const QDate old(1990, 5, 5);
        // The surname, given names, CNP "123" and a birth on Today are all wrong too, yet only
        // NrRand is reported. The row number is therefore checked first.
        QTest::newRow("row 0, before everything") << 5 << 0 << "PO"
                                                  << "Io"
                                                  << "123" << Today << "fiu/fiica"
                                                  << "NrRand"
                                                  << "Numar rand incorect!";
        // A dialog opened on row 5 may not move a member onto row 1, even with every other field
        // acceptable.
        QTest::newRow("row 1 from another row") << 5 << 1 << "PO"
                                                << "Io"
                                                << "" << old << "fiu/fiica"
                                                << "NrRand"
                                                << "Nu puteti inlocui linia 1!";
        // This surname is reported before the short given names and the bad CNP of the same row,
        // so surnames are checked before either.
        QTest::newRow("short surname before the rest") << 5 << 5 << "  p\" "
                                                       << "Io"
                                                       << "123" << old << "fiu/fiica"
                                                       << "Nume"
                                                       << "Nume incorect!";
        // "io" is refused, while "Ion" in the following rows passes.
        QTest::newRow("short given names") << 5 << 5 << "POP"
                                           << "io"
                                           << "123" << old << "fiu/fiica"
                                           << "Prenume"
                                           << "Prenume incorect!";
        // This CNP differs from HeadCnp only in its last character. It is reported on CNP even
        // though a birth on Today would also fail, so the CNP is checked before the date.
        QTest::newRow("wrong control digit") << 5 << 5 << "POP"
                                             << "Ion"
                                             << "1800101221145" << Today << "fiu/fiica"
                                             << "CNP"
                                             << "CNP incorect!";
        // Twelve characters are refused on the CNP control.
        QTest::newRow("twelve digits") << 5 << 5 << "POP"
                                       << "Ion"
                                       << "180010122114" << old << "fiu/fiica"
                                       << "CNP"
                                       << "CNP incorect!";
        // Even a CNP completed by fixture::cnpWithControl is refused when it starts with 3. The
        // checks therefore go beyond its last digit.
        QTest::newRow("first digit 3")
            << 5 << 5 << "POP"
            << "Ion" << fixture::cnpWithControl("380010122114") << old << "fiu/fiica"
            << "CNP"
            << "CNP incorect!";
        // A head at row 5 while row 1 lives would break the head rule too. The date is reported
        // instead, so it is checked before kinship.
        QTest::newRow("born today") << 5 << 5 << "POP"
                                    << "Ion"
                                    << "" << Today << "cap de gospodarie"
                                    << "DataN"
                                    << "Data nasterii e aiurea!";
        // The day before Today is still refused.
        QTest::newRow("born yesterday") << 5 << 5 << "POP"
                                        << "Ion"
                                        << "" << Today.addDays(-1) << "fiu/fiica"
                                        << "DataN"
                                        << "Data nasterii e aiurea!";
        // Two days before Today passes the date check. Kinship "cap de gospodarie" then fails
        // because row 1, the living head, already holds that role.
        QTest::newRow("second living head") << 5 << 5 << "POP"
                                            << "Ion"
                                            << "" << Today.addDays(-2) << "cap de gospodarie"
                                            << "Denum"
                                            << "Exista deja un cap de gospodarie in viata!";
        // Changing the head on row 1 to a child is refused. checksInOrder also verifies that
        // CheckMember rewrote m.kinship back to "cap de gospodarie".
        QTest::newRow("row 1 left without head")
            << 1 << 1 << "POP"
            << "Ion"
            << "" << old << "fiu/fiica"
            << "Denum"
            << "Nu puteti lasa gospodaria fara cap!\rV-am corectat eu...";
        // This and the next four rows pass every check. They expect status Done, notice None and
        // empty control and text: three CNPs named by their row, one more CNP and an input with
        // neither CNP nor birth date.
        QTest::newRow("county 70") << 5 << 5 << "POP"
                                   << "Ion"
                                   << "2701231700120" << old << "fiu/fiica"
                                   << ""
                                   << "";
        QTest::newRow("foreign resident 7") << 5 << 5 << "POP"
                                            << "Ion"
                                            << "7000229700016" << old << "fiu/fiica"
                                            << ""
                                            << "";
        QTest::newRow("foreign resident 8") << 5 << 5 << "POP"
                                            << "Ion"
                                            << "8001014700012" << old << "fiu/fiica"
                                            << ""
                                            << "";
        QTest::newRow("foreign citizen 9") << 5 << 5 << "POP"
                                           << "Ion"
                                           << "9700101400014" << old << "fiu/fiica"
                                           << ""
                                           << "";
        QTest::newRow("no CNP, no date") << 5 << 5 << "POP"
                                         << "Ion"
                                         << "" << QDate() << "fiu/fiica"
                                         << ""
                                         << "";
    }
    // Only CheckMember runs here, so nothing is written to the database. The input is passed by
    // pointer because the check may correct it.
    void checksInOrder()
    {
        QFETCH(int, openedRow);
        QFETCH(int, row);
        QFETCH(QString, surname);
        QFETCH(QString, givenNames);
        QFETCH(QString, cnp);
        QFETCH(QDate, born);
        QFETCH(QString, kinship);
        QFETCH(QString, field);
        QFETCH(QString, text);
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m = child(row);
        m.surname = surname;
        m.givenNames = givenNames;
        m.cnp = cnp;
        m.birthDate = born;
        m.kinship = kinship;
        // The empty braces are the Answers: no question has been confirmed yet.
        const CommandResult o = reg::CheckMember(r.db, {Household, Year, openedRow}, &m, {}, Today);
        // A refusal always comes as a Balloon notice pointing at the named control. Acceptance has
        // no notice at all.
        QCOMPARE(o.status, field.isEmpty() ? CommandStatus::Done : CommandStatus::Refused);
        QCOMPARE(o.notice.type, field.isEmpty() ? Notice::None : Notice::Balloon);
        QCOMPARE(o.notice.control, field);
        QCOMPARE(o.notice.text, text);
        // Only the row 1 "Denum" case expects the input to be corrected. The other "Denum" refusal
        // leaves kinship as typed.
        if (field == "Denum" && openedRow == 1) {
            QCOMPARE(m.kinship, QString("cap de gospodarie"));
        }
    }

    // With the head on row 1 deceased, a new head may be added at row 5.
    void headMayBeChosenWhenTheFirstRowIsDeceased()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // No ANUL filter, so row 1 is marked deceased in both years. Only Year matters to the
        // check.
        QVERIFY(r.db.exec("UPDATE CAP1 SET DECEDAT = 'DA' WHERE IDID = ? AND RAND = 1", {Household}));
        MemberInput m = child(5);
        m.kinship = "cap de gospodarie";
        QVERIFY(reg::CheckMember(r.db, adding(), &m, {}, Today).done());
    }

    // The head is the member coded "1", wherever it stands; row 1 only when
    // no member is coded "1".
    void checksFollowTheHeadCodedOne_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("deceasedRow");
        QTest::addColumn<int>("openedRow");
        QTest::addColumn<QString>("kinship");
        QTest::addColumn<QString>("text");
        // The two refusal texts on Denum. Only the second comes with a correction of the input's
        // kinship.
        const QString living = "Exista deja un cap de gospodarie in viata!";
        const QString without = "Nu puteti lasa gospodaria fara cap!\rV-am corectat eu...";
        // Row 3 holds code 1, so it is the head. Row 1 being deceased does not help, and a second
        // head at row 5 is refused.
        QTest::newRow("replaced head in row 1 deceased, new head lives: no second head")
            << "5,2,1,3" << 1 << 5 << "cap de gospodarie" << living;
        // Here the member coded 1 is deceased and row 1 lives but is coded 5. The add passes, so a
        // living row 1 does not count as head when another row holds code 1.
        QTest::newRow("new head deceased too: a head may be added")
            << "5,2,1,3" << 3 << 5 << "cap de gospodarie"
            << "";
        // Row 1 is no longer the head, so changing its kinship to "neinrudit" is accepted.
        QTest::newRow("former head in row 1 keeps its relationship") << "5,2,1,3" << 1 << 1 << "neinrudit"
                                                                     << "";
        // Row 1 cannot become head again while row 3, the member coded 1, lives.
        QTest::newRow("former head in row 1 cannot become head again")
            << "5,2,1,3" << 1 << 1 << "cap de gospodarie" << living;
        // Editing the coded-1 member on row 3 into a child is refused and corrected, just like row
        // 1 in checksInOrder.
        QTest::newRow("the head in row 3 stays head") << "5,2,1,3" << 1 << 3 << "fiu/fiica" << without;
        // With no member coded 1, row 1 is the head and cannot be turned into a child.
        QTest::newRow("no member coded 1: row 1 stays head") << "3,2,3,3" << 0 << 1 << "fiu/fiica" << without;
        // Row 4 exists, so this edits it. No row is deceased, so row 1 is a living head and a
        // second head is refused.
        QTest::newRow("no member coded 1: no second head while row 1 lives")
            << "3,2,3,3" << 0 << 4 << "cap de gospodarie" << living;
    }
    void checksFollowTheHeadCodedOne()
    {
        QFETCH(QString, codes);
        QFETCH(int, deceasedRow);
        QFETCH(int, openedRow);
        QFETCH(QString, kinship);
        QFETCH(QString, text);
        fixture::HouseholdRegister r;
        fill(r);
        // The recoding must happen before the check, because the head is looked up from the stored
        // codes.
        recode(r, Household, codes, deceasedRow);
        MemberInput m = child(openedRow);
        m.kinship = kinship;
        const CommandResult o = reg::CheckMember(r.db, {Household, Year, openedRow}, &m, {}, Today);
        QVERIFY2(o.status == (text.isEmpty() ? CommandStatus::Done : CommandStatus::Refused),
                 qPrintable(fixture::describe(o)));
        QCOMPARE(o.notice.text, text);
        QCOMPARE(o.notice.control, text.isEmpty() ? QString() : QString("Denum"));
        // Only the "Nu puteti" refusal rewrites kinship to head. On the "Exista deja" refusal and
        // on success the typed value stays.
        QCOMPARE(m.kinship, text.startsWith("Nu puteti") ? QString("cap de gospodarie") : kinship);
    }

    // Deletion is refused only for the head, which is the member coded 1, or row 1 when no member
    // has that code.
    void deleteRefusesOnlyTheHead_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("refused");
        QTest::newRow("head in row 3") << "5,2,1,3" << 3 << true;
        QTest::newRow("former head in row 1") << "5,2,1,3" << 1 << false;
        QTest::newRow("no member coded 1: row 1") << "3,2,3,3" << 1 << true;
        QTest::newRow("no member coded 1: row 2") << "3,2,3,3" << 2 << false;
    }
    void deleteRefusesOnlyTheHead()
    {
        QFETCH(QString, codes);
        QFETCH(int, row);
        QFETCH(bool, refused);
        fixture::HouseholdRegister r;
        fill(r);
        // Row 1 is deceased in every case. In "3,2,3,3" it is still refused, so a deceased head
        // stays protected when no other member is coded 1.
        recode(r, Household, codes, 1);
        // Passing Question::DeleteMember as already answered skips the confirmation, so the result
        // is the refusal or the deletion itself.
        const CommandResult o =
            reg::DeleteMember(r.db, r.log, Household, Year, row, {Question::DeleteMember});
        QCOMPARE(o.status, refused ? CommandStatus::Refused : CommandStatus::Done);
        QCOMPARE(o.notice.text, refused ? QString("Nu puteti sterge Capul de gospodarie!") : QString());
        // A refusal leaves all four members, and a deletion leaves three.
        QCOMPARE(r.members(Household, Year).size(), refused ? 4 : 3);
    }

    // With two members coded 1, the first one is the head. After row 3 is saved as head, only one
    // member is coded 1.
    void savingAHeadLeavesOneMemberCodedOne()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // older data: a second member coded 1 besides the head in row 1
        recode(r, Household, "1,2,1,3");
        MemberInput m;
        QVERIFY(reg::LoadMember(r.db, Household, Year, 3, &m));
        m.kinship = "cap de gospodarie";
        // the first member coded 1 is the head: row 3 is not, while row 1 lives
        QCOMPARE(reg::ModifyMember(r.db, r.log, {Household, Year, 3}, &m, {}, Today).notice.text,
                 QString("Exista deja un cap de gospodarie in viata!"));
        // Marking row 1 deceased lets the same input, saved again unchanged, pass.
        recode(r, Household, "1,2,1,3", 1);
        QVERIFY(reg::ModifyMember(r.db, r.log, {Household, Year, 3}, &m, {}, Today).done());
        // Row 1 drops from code 1 to 5 and row 3 takes code 1, which leaves a single head.
        QCOMPARE(r.members(Household, Year),
                 QStringList({"1|POPESCU|Ion|5", "2|POPESCU|Maria|2", "3|POPESCU|Dan|1", "4|POPESCU|Ana|3"}));
        // The identification name follows the new head as "surname given names", with no initial
        // because Dan has none.
        QCOMPARE(r.db.scalar("SELECT NUME1 FROM IDENTIFICARE WHERE IDID = ?", {Household}),
                 QVariant("POPESCU Dan"));
    }

    void addAppendsWithItsHistoryLine()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // The clock is pinned only around AddMember and cleared with an empty QDateTime right
        // after. No history text compared below shows the time.
        platform::setNowForTesting(QDateTime(Today, QTime(10, 0)));
        MemberInput m;
        // For a household of four, PrepareAddMember proposes row 5 and kinship "sot/sotie", and
        // the test overwrites both.
        QVERIFY(reg::PrepareAddMember(r.db, Household, Year, "POPESCU", &m));
        QCOMPARE(m.row, 5);
        QCOMPARE(m.kinship, QString("sot/sotie"));
        // The extra spaces and lower case come back as "Elena Maria". The initial "i" is stored as
        // "I", sex F as CODSEX 2, "nepot/nepoata" as COD 4, and the newline in the remarks is
        // dropped.
        m.givenNames = "  elena   maria ";
        m.initial = "i";
        m.kinship = "nepot/nepoata";
        m.sex = "F";
        m.cnp = "6101231400011";
        m.birthDate = QDate(2010, 12, 31);
        m.remarks = "linia 1\nlinia 2";
        // The dialog is opened at the proposed row, so AddMember takes the append path.
        QVERIFY(reg::AddMember(r.db, r.log, adding(m.row), &m, {}, Today).done());
        platform::setNowForTesting({});
        QCOMPARE(m.givenNames, QString("Elena Maria"));
        QCOMPARE(fixture::rows(
                     r.db,
                     "SELECT RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, DATAN, MENTIUNI "
                     "FROM CAP1 WHERE IDID = ? AND ANUL = ? AND RAND = 5",
                     {Household, Year}),
                 QStringList{
                     "5|NU|POPESCU|I|Elena Maria|6101231400011|2|4|nepot/nepoata|2010-12-31|linia 1linia 2"});
        // The history line reads: action, surname, initial with a dot, given names, then locality,
        // type, volume and position of the household.
        QCOMPARE(r.history(),
                 QStringList{"Adaugare persoana POPESCU I. Elena Maria, loc.SAT TIP 1 vol.1 poz.5"});
        // The other year keeps its four members, so an add touches only Year.
        QCOMPARE(r.members(Household, Year + 1).size(), 4);
    }

    // Adding at occupied row 2 shifts Maria, Dan and Ana down by one and keeps their order. Elena
    // takes code 3 from "fiu/fiica".
    void addAtAnOccupiedRowMovesTheRestDown()
    {
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m = child(2);
        QVERIFY(reg::AddMember(r.db, r.log, adding(), &m, {}, Today).done());
        QCOMPARE(r.members(Household, Year),
                 QStringList({"1|POPESCU|Ion|1", "2|POPESCU|Elena|3", "3|POPESCU|Maria|2", "4|POPESCU|Dan|3",
                              "5|POPESCU|Ana|3"}));
    }

    // A row past the end is not kept as typed. AddMember rewrites m.row to 5, the first free row,
    // so no gap appears.
    void addPastTheEndTakesTheNextRow()
    {
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m = child(9);
        QVERIFY(reg::AddMember(r.db, r.log, adding(), &m, {}, Today).done());
        QCOMPARE(m.row, 5);
        QCOMPARE(r.members(Household, Year).last(), QString("5|POPESCU|Elena|3"));
    }

    // Each case gives the from row, the to row and the expected given names in row order. For "4
    // to 2", Ana lands on row 2 and Maria and Dan move down one. A target of 9 is treated as the
    // last row, 4.
    void rowMoves_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("4 to 2") << 4 << 2 << QStringList{"Ion", "Ana", "Maria", "Dan"};
        QTest::newRow("2 to 4") << 2 << 4 << QStringList{"Ion", "Dan", "Ana", "Maria"};
        QTest::newRow("3 stays") << 3 << 3 << QStringList{"Ion", "Maria", "Dan", "Ana"};
        QTest::newRow("past the end goes last") << 2 << 9 << QStringList{"Ion", "Dan", "Ana", "Maria"};
    }
    void rowMoves()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m;
        QVERIFY(reg::LoadMember(r.db, Household, Year, from, &m));
        // Moving is done by saving the loaded member with another row number. The remarks mark
        // which member moved.
        m.row = to;
        m.remarks = "mutat";
        QVERIFY(reg::ModifyMember(r.db, r.log, {Household, Year, from}, &m, {}, Today).done());
        QStringList names;
        for (const QString& line : r.members(Household, Year)) {
            // Members lines have the form "row|surname|given names|code", so section 2 is the
            // given name.
            names << line.section('|', 2, 2);
        }
        QCOMPARE(names, order);
        // After any move the rows are still exactly 1 to 4, with no gap or duplicate.
        QCOMPARE(fixture::rows(r.db, "SELECT RAND FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND",
                               {Household, Year}),
                 QStringList({"1", "2", "3", "4"}));
        // This reads at m.row. For "2 to 9" the remarks are found only if ModifyMember set m.row
        // to the final row, 4.
        QCOMPARE(r.db.scalar("SELECT MENTIUNI FROM CAP1 WHERE IDID = ? AND ANUL = ? AND RAND = ?",
                             {Household, Year, m.row}),
                 QVariant("mutat"));
        // A move logs one modify line, however many rows shifted.
        QCOMPARE(r.history().size(), 1);
        QVERIFY(r.history().first().startsWith(QStringLiteral("Modifica persoana POPESCU ")));
    }

    // The history line names the member as stored before the change, POPESCU Dan, while the row
    // afterwards holds VASILESCU.
    void modifyLogsTheFormerName()
    {
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m;
        QVERIFY(reg::LoadMember(r.db, Household, Year, 3, &m));
        m.surname = "VASILESCU";
        QVERIFY(reg::ModifyMember(r.db, r.log, {Household, Year, 3}, &m, {}, Today).done());
        QCOMPARE(r.history(), QStringList{"Modifica persoana POPESCU Dan, loc.SAT TIP 1 vol.1 poz.5"});
        QCOMPARE(r.members(Household, Year).at(2), QString("3|VASILESCU|Dan|3"));
    }

    // Saving the head copies its name into NUME1, with the new initial shown as "V.", and its CNP
    // into CNP1. Its row keeps code 1.
    void modifyingTheHeadUpdatesTheIdentification()
    {
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m;
        QVERIFY(reg::LoadMember(r.db, Household, Year, 1, &m));
        m.initial = "v";
        m.cnp = "1900101700016";
        QVERIFY(reg::ModifyMember(r.db, r.log, {Household, Year, 1}, &m, {}, Today).done());
        QCOMPARE(fixture::rows(r.db, "SELECT NUME1, CNP1 FROM IDENTIFICARE WHERE IDID = ?", {Household}),
                 QStringList{"POPESCU V. Ion|1900101700016"});
        QCOMPARE(r.members(Household, Year).first(), QString("1|POPESCU|Ion|1"));
    }

    // LoadMember takes sex and birth date from CODSEX and DATAN, not from the CNP. It also trims
    // the remarks.
    void loadTakesSexAndDateAsStored()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // a woman's CNP, stored as a man born on another day
        QVERIFY(r.db.exec("UPDATE CAP1 SET CNP = '2701231700120', CODSEX = '1', DATAN = '1971-02-03', "
                          "MENTIUNI = '  note ' WHERE IDID = ? AND RAND = 2",
                          {Household}));
        // An unknown CODSEX value on row 3 loads as "M".
        QVERIFY(r.db.exec("UPDATE CAP1 SET CODSEX = 'x' WHERE IDID = ? AND RAND = 3", {Household}));
        MemberInput m;
        QVERIFY(reg::LoadMember(r.db, Household, Year, 2, &m));
        QCOMPARE(m.sex, QString("M"));
        QCOMPARE(m.birthDate, QDate(1971, 2, 3));
        // Row 2 is coded 2 and loads with kinship "sot/sotie".
        QCOMPARE(m.kinship, QString("sot/sotie"));
        QCOMPARE(m.remarks, QString("note"));
        QVERIFY(reg::LoadMember(r.db, Household, Year, 3, &m));
        QCOMPARE(m.sex, QString("M"));
        // A row with no member makes LoadMember return false.
        QVERIFY(!reg::LoadMember(r.db, Household, Year, 7, &m));
    }

    // The first call only asks, with Da/Nu buttons and the confirmation kind. The second call,
    // carrying the answer, deletes, renumbers the following rows and sets the optional cursor
    // argument.
    void deleteAsksThenRenumbersThisYearOnly()
    {
        fixture::HouseholdRegister r;
        fill(r);
        CommandResult o = reg::DeleteMember(r.db, r.log, Household, Year, 2, {});
        QCOMPARE(o.status, CommandStatus::Ask);
        QCOMPARE(o.question, Question::DeleteMember);
        QCOMPARE(o.notice.buttons, reg::ButtonDa | reg::ButtonNu);
        QCOMPARE(o.notice.title, QString("Stergere persoana"));
        QCOMPARE(o.notice.text, QString("Doriti sa stergeti pe POPESCU Maria?"));
        QCOMPARE(o.notice.kind, reg::KindConfirmare);
        QCOMPARE(r.members(Household, Year).size(), 4);
        int cursor = 0;
        // Deleting row 2 sets the cursor to 1.
        o = reg::DeleteMember(r.db, r.log, Household, Year, 2, {o.question}, &cursor);
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
        QCOMPARE(cursor, 1);
        QCOMPARE(r.members(Household, Year),
                 QStringList({"1|POPESCU|Ion|1", "2|POPESCU|Dan|3", "3|POPESCU|Ana|3"}));
        // Renumbering and deletion leave Year + 1 with its four members.
        QCOMPARE(r.members(Household, Year + 1).size(), 4);
        QCOMPARE(r.history(), QStringList{"Stergere persoana POPESCU Maria, loc.SAT TIP 1 vol.1 poz.5"});
    }

    // Two refusals come back differently. Deleting the head gives a Message of the error kind.
    // Deleting in a year without that member, Year - 1, gives a Balloon. Neither changes members
    // or history.
    void deleteRefusals()
    {
        fixture::HouseholdRegister r;
        fill(r);
        CommandResult o = reg::DeleteMember(r.db, r.log, Household, Year, 1, {Question::DeleteMember});
        QCOMPARE(o.status, CommandStatus::Refused);
        QCOMPARE(o.notice.type, Notice::Message);
        QCOMPARE(o.notice.title, QString("Stergere persoana"));
        QCOMPARE(o.notice.text, QString("Nu puteti sterge Capul de gospodarie!"));
        QCOMPARE(o.notice.kind, reg::KindEroare);
        o = reg::DeleteMember(r.db, r.log, Household, Year - 1, 1, {Question::DeleteMember});
        QCOMPARE(o.status, CommandStatus::Refused);
        QCOMPARE(o.notice.type, Notice::Balloon);
        QCOMPARE(o.notice.text, QString("Nu aveti ce sterge!"));
        QCOMPARE(r.members(Household, Year).size(), 4);
        QVERIFY(r.history().isEmpty());
    }

    // The volume type decides which identification columns receive the new head: NUME1/CNP1 for
    // types 1 and 2, NUMER/CUIR for types 3 and 4.
    void headReplacedWhenDeceased_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("nameColumn");
        QTest::addColumn<QString>("cnpColumn");
        QTest::newRow("household") << 1 << "NUME1"
                                   << "CNP1";
        QTest::newRow("domicile elsewhere") << 2 << "NUME1"
                                            << "CNP1";
        QTest::newRow("legal entity") << 3 << "NUMER"
                                      << "CUIR";
        QTest::newRow("subunit") << 4 << "NUMER"
                                 << "CUIR";
    }
    void headReplacedWhenDeceased()
    {
        QFETCH(int, type);
        QFETCH(QString, nameColumn);
        QFETCH(QString, cnpColumn);
        fixture::HouseholdRegister r;
        fill(r);
        // No WHERE clause, so the type changes for every volume, including the one holding
        // Household.
        QVERIFY(r.db.exec("UPDATE VOLUME SET TIPRA = ?", {type}));
        QVERIFY(r.db.exec("UPDATE CAP1 SET DECEDAT = 'DA' WHERE IDID = ? AND RAND = 1", {Household}));
        // A head is added at row 3 with lower-case names while the head on row 1 is deceased.
        MemberInput m = child(3);
        m.surname = "popescu";
        m.givenNames = "dan";
        m.kinship = "cap de gospodarie";
        m.cnp = "1900101700016";
        QVERIFY(reg::AddMember(r.db, r.log, adding(), &m, {}, Today).done());
        // The new member is stored as "POPESCU Dan" with code 1. The former head on row 1 drops to
        // code 5, and the old rows 3 and 4 shift to 4 and 5.
        QCOMPARE(r.members(Household, Year),
                 QStringList({"1|POPESCU|Ion|5", "2|POPESCU|Maria|2", "3|POPESCU|Dan|1", "4|POPESCU|Dan|3",
                              "5|POPESCU|Ana|3"}));
        // The demoted head also gets the kinship text "neinrudit", matching code 5.
        QCOMPARE(
            r.db.scalar("SELECT DENUM FROM CAP1 WHERE IDID = ? AND ANUL = ? AND RAND = 1", {Household, Year}),
            QVariant("neinrudit"));
        QCOMPARE(
            fixture::rows(
                r.db,
                QStringLiteral("SELECT %1, %2 FROM IDENTIFICARE WHERE IDID = ?").arg(nameColumn, cnpColumn),
                {Household}),
            QStringList{"POPESCU Dan|1900101700016"});
        // the other year keeps its head
        QCOMPARE(r.members(Household, Year + 1).first(), QString("1|POPESCU|Ion|1"));
    }

    // The same demotion happens through ModifyMember. Row 2 becomes code 1 and the identification
    // name, while deceased row 1 gets code 5.
    void modifyToHeadDemotesTheFormerHead()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QVERIFY(r.db.exec("UPDATE CAP1 SET DECEDAT = 'DA' WHERE IDID = ? AND RAND = 1", {Household}));
        MemberInput m;
        QVERIFY(reg::LoadMember(r.db, Household, Year, 2, &m));
        m.kinship = "cap de gospodarie";
        QVERIFY(reg::ModifyMember(r.db, r.log, {Household, Year, 2}, &m, {}, Today).done());
        QCOMPARE(r.members(Household, Year).mid(0, 2), QStringList({"1|POPESCU|Ion|5", "2|POPESCU|Maria|1"}));
        QCOMPARE(r.db.scalar("SELECT NUME1 FROM IDENTIFICARE WHERE IDID = ?", {Household}),
                 QVariant("POPESCU Maria"));
    }

    // A second living "sot/sotie" needs confirmation. A deceased new spouse is not asked about,
    // and neither is row 2, the existing spouse, when it is itself edited.
    void livingSpouseQuestion_data()
    {
        QTest::addColumn<int>("openedRow");
        QTest::addColumn<bool>("deceased");
        QTest::addColumn<bool>("asked");
        QTest::newRow("second living spouse") << 5 << false << true;
        QTest::newRow("deceased spouse") << 5 << true << false;
        QTest::newRow("the spouse itself") << 2 << false << false;
    }
    void livingSpouseQuestion()
    {
        QFETCH(int, openedRow);
        QFETCH(bool, deceased);
        QFETCH(bool, asked);
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m = child(openedRow);
        m.givenNames = "Ioana";
        m.kinship = "sot/sotie";
        m.deceased = deceased;
        const MemberDialog dialog{Household, Year, openedRow};
        const auto command = [&](const Answers& answers) {
            // Row 5 is one past the last member, so it goes through AddMember. Any other row edits
            // the member there through ModifyMember.
            return openedRow == 5 ? reg::AddMember(r.db, r.log, dialog, &m, answers, Today)
                                  : reg::ModifyMember(r.db, r.log, dialog, &m, answers, Today);
        };
        CommandResult o = command({});
        if (asked) {
            QCOMPARE(o.status, CommandStatus::Ask);
            QCOMPARE(o.question, Question::LivingSpouse);
            QCOMPARE(o.notice.title, QString("Verificare persoana"));
            QCOMPARE(
                o.notice.text,
                QString("Legile Romaniei nu permit mai multe sotii vii!!\rSunteti sigur ca e bine asa?"));
            QCOMPARE(o.notice.kind, reg::KindAtentie);
            // While the question is open nothing has been written yet, so the household still has
            // four members.
            QCOMPARE(r.members(Household, Year).size(), 4);
            o = command({o.question});
        }
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
        // After the answer, the new or edited member sits on the opened row as Ioana with code 2.
        QVERIFY(r.members(Household, Year).contains(QStringLiteral("%1|POPESCU|Ioana|2").arg(openedRow)));
    }

    // Each case recodes Neighbour and sets its cancelled flag. "found" is the member name the
    // question should show.
    void duplicateCnpQuestion_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<int>("openedRow");
        QTest::addColumn<QString>("cancelled");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("neighbourCodes");
        QTest::addColumn<QString>("found");
        const QString son = fixture::cnpWithControl("500101040001");
        const QString father = "2701231700120";
        // Vasile, a child in Neighbour, is found. A position cancelled with "DA" is skipped. Its
        // head Gheorghe, coded 1, is not matched. A CNP from this household is not matched. A
        // dialog on row 1 is not asked.
        QTest::newRow("member of another household") << son << 5 << "NU" << true << "1,3"
                                                     << "IONESCU Vasile";
        QTest::newRow("cancelled position") << son << 5 << "DA" << false << "1,3"
                                            << "";
        QTest::newRow("head of another household") << father << 5 << "NU" << false << "1,3"
                                                   << "";
        QTest::newRow("member of this household") << HeadCnp << 5 << "NU" << false << "1,3"
                                                  << "";
        QTest::newRow("row 1 is not compared") << son << 1 << "NU" << false << "1,3"
                                               << "";
        // With codes "5,1", Vasile is now coded 1 and no longer matched, while Gheorghe on row 1
        // with code 5 is. The match follows the code, not the row.
        QTest::newRow("head of another household in its row 2") << son << 5 << "NU" << false << "5,1"
                                                                << "";
        QTest::newRow("former head of another household in its row 1") << father << 5 << "NU" << true << "5,1"
                                                                       << "IONESCU Gheorghe";
    }
    void duplicateCnpQuestion()
    {
        QFETCH(QString, cnp);
        QFETCH(int, openedRow);
        QFETCH(QString, cancelled);
        QFETCH(bool, asked);
        QFETCH(QString, neighbourCodes);
        QFETCH(QString, found);
        fixture::HouseholdRegister r;
        fill(r);
        recode(r, Neighbour, neighbourCodes);
        // ANULAT is written in every case, so "NU" and "DA" are both set explicitly.
        QVERIFY(r.db.exec("UPDATE IDENTIFICARE SET ANULAT = ? WHERE IDID = ?", {cancelled, Neighbour}));
        MemberInput m = child(openedRow);
        m.cnp = cnp;
        m.kinship = openedRow == 1 ? "cap de gospodarie" : "fiu/fiica";
        const MemberDialog dialog{Household, Year, openedRow};
        CommandResult o = reg::CheckMember(r.db, dialog, &m, {}, Today);
        if (asked) {
            QCOMPARE(o.status, CommandStatus::Ask);
            QCOMPARE(o.notice.title, QString("Adaugare membru"));
            // The question names the other household by locality, type, volume and position, then
            // the member found.
            QCOMPARE(
                o.notice.text,
                QString("CNP-ul deja exista loc.SAT TIP 1 Vol. 1 Poz. 6, %1\rContinuam asa ?").arg(found));
            QCOMPARE(o.question, Question::DuplicateCnp);
            // Once the duplicate question is answered, the same check passes.
            o = reg::CheckMember(r.db, dialog, &m, {o.question}, Today);
        }
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
    }

    // The duplicate CNP question comes before the living spouse question. Answers collects both
    // through give(), so the third call adds the member.
    void bothQuestionsAreAskedInTurn()
    {
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m = child(5);
        m.kinship = "sot/sotie";
        m.cnp = fixture::cnpWithControl("500101040001");
        Answers answers;
        CommandResult o = reg::AddMember(r.db, r.log, adding(), &m, answers, Today);
        QCOMPARE(o.question, Question::DuplicateCnp);
        answers.give(o.question, true);
        o = reg::AddMember(r.db, r.log, adding(), &m, answers, Today);
        QCOMPARE(o.question, Question::LivingSpouse);
        answers.give(o.question, true);
        QVERIFY(reg::AddMember(r.db, r.log, adding(), &m, answers, Today).done());
        QCOMPARE(r.members(Household, Year).size(), 5);
    }

    // Quotes, semicolons, backslashes, percent and underscore reach the row unchanged. The only
    // differences are the shown ones: the surname is upper-cased and double quotes become single
    // quotes.
    void sqlCharactersAreStoredAsTyped()
    {
        fixture::HouseholdRegister r;
        fill(r);
        MemberInput m = child(2);
        m.surname = "o'brien\"; drop table cap1; --";
        m.initial = "\\";
        m.givenNames = "ana'); delete from cap1;--";
        m.remarks = "x' OR '1'='1; UPDATE CAP1 SET NUME = \"hacked\" \\ %_";
        QVERIFY(reg::AddMember(r.db, r.log, adding(), &m, {}, Today).done());
        // AddMember updates the input itself, so m.surname already holds the stored form.
        QCOMPARE(m.surname, QString("O'BRIEN'; DROP TABLE CAP1; --"));
        // Given names are compared with m.givenNames after the command. The remarks show their
        // double quotes turned into single quotes, and the backslash initial is stored as typed.
        QCOMPARE(fixture::rows(r.db,
                               "SELECT NUME, INIT, PRENUME, MENTIUNI FROM CAP1 WHERE IDID = ? AND ANUL = ? "
                               "AND RAND = 2",
                               {Household, Year}),
                 QStringList{"O'BRIEN'; DROP TABLE CAP1; --|\\|" + m.givenNames +
                             "|x' OR '1'='1; UPDATE CAP1 SET NUME = 'hacked' \\ %_"});
        // Household gained exactly one row and Neighbour kept its two, so no other rows changed.
        QCOMPARE(r.members(Household, Year).size(), 5);
        QCOMPARE(r.members(Neighbour, Year).size(), 2);
        // The history line carries the stored surname, then the backslash initial followed by ".
        // ".
        QVERIFY(r.history().first().startsWith("Adaugare persoana O'BRIEN'; DROP TABLE CAP1; -- \\. "));
    }

    void failedCommandChangesNothing()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // Captured before the table is dropped, to compare after each failed command.
        const QStringList before = r.members(Household, Year);
        // without the history table the command fails after moving rows
        QVERIFY(r.db.dropTable("LOG"));
        MemberInput m = child(2);
        CommandResult o = reg::AddMember(r.db, r.log, adding(), &m, {}, Today);
        // Failed is its own status, separate from Refused, and is shown as an error Message.
        QCOMPARE(o.status, CommandStatus::Failed);
        QCOMPARE(o.notice.type, Notice::Message);
        QCOMPARE(o.notice.kind, reg::KindEroare);
        // The rows moved down for row 2 are back in place, so nothing of the failed add remains.
        QCOMPARE(r.members(Household, Year), before);
        // Delete is already confirmed here. Without the history table it also reports a Message
        // and leaves the members unchanged.
        o = reg::DeleteMember(r.db, r.log, Household, Year, 2, {Question::DeleteMember});
        QCOMPARE(o.notice.type, Notice::Message);
        QCOMPARE(r.members(Household, Year), before);
    }

    void makeRoomForRow()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // Row 5 is past the last member, so the first call shifts nothing and the rows stay 1 to
        // 4.
        QVERIFY(reg::MakeRoomForRow(r.db, Household, Year, 5));
        // Making room at row 3 moves rows 3 and 4 to 4 and 5, leaving 3 free.
        QVERIFY(reg::MakeRoomForRow(r.db, Household, Year, 3));
        QCOMPARE(fixture::rows(r.db, "SELECT RAND FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND",
                               {Household, Year}),
                 QStringList({"1", "2", "4", "5"}));
        // The other year is not shifted.
        QCOMPARE(r.members(Household, Year + 1).last(), QString("4|POPESCU|Ana|3"));
    }

    void pageRowsShowNameAndDate()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QVERIFY(r.db.exec("UPDATE CAP1 SET INIT = 'G', DATAN = '1980-01-01' WHERE IDID = ? AND RAND = 1",
                          {Household}));
        // A DATAN of 1899-12-30 is shown as "-" on the page, as is a row with no date.
        QVERIFY(r.db.exec("UPDATE CAP1 SET DATAN = '1899-12-30' WHERE IDID = ? AND RAND = 3", {Household}));
        QList<reg::MemberRow> rows;
        QVERIFY(reg::ListMembers(r.db, Household, Year, &rows));
        QCOMPARE(rows.size(), 4);
        // fullName puts the initial with a dot between surname and given names and leaves it out
        // when empty. birthDateText formats as dd.MM.yyyy.
        QCOMPARE(rows.at(0).fullName(), QString("POPESCU G. Ion"));
        QCOMPARE(rows.at(0).birthDateText(), QString("01.01.1980"));
        QCOMPARE(rows.at(1).fullName(), QString("POPESCU Maria"));
        QCOMPARE(rows.at(1).birthDateText(), QString("-"));
        QCOMPARE(rows.at(2).birthDateText(), QString("-"));
    }

    void membersWorkbook()
    {
        fixture::HouseholdRegister r;
        fill(r);
        QVERIFY(r.db.exec("UPDATE CAP1 SET INIT = 'G', DATAN = '1980-01-02' WHERE IDID = ? AND RAND = 1",
                          {Household}));
        // The SQL literal doubles the quote, so the stored surname is O'NEIL "X".
        QVERIFY(r.db.exec("UPDATE CAP1 SET NUME = 'O''NEIL \"X\"' WHERE IDID = ? AND RAND = 4", {Household}));
        QTemporaryDir home;
        QStringList opened;
        QString path;
        // The callback receives each file to open. The test expects exactly one file, the same
        // path returned through the last argument.
        const CommandResult o = reg::PrintMembersList(
            r.db, {home.path(), r.dir.path(), home.path()}, Household, Year,
            [&](const QString& file) { opened << file; }, &path);
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
        QCOMPARE(opened, QStringList{path});
        QCOMPARE(QFileInfo(path).fileName(), QString("Rap0.xlsx"));

        QString error;
        const auto book = sheets::openXlsx(path, &error);
        QVERIFY2(book, qPrintable(error));
        QStringList texts;
        // The workbook API uses 1-based sheet, row and column numbers. Each row is joined with '|'
        // to match the expected lines.
        for (int row = 1; row <= book->lastRow(1); ++row) {
            QStringList cells;
            for (int column = 1; column <= book->lastColumn(1); ++column) {
                cells << book->cell(1, row, column).toText();
            }
            texts << cells.join('|');
        }
        const QString all = texts.join('\n');
        // No cell text may contain '#'.
        QVERIFY2(!all.contains('#'), qPrintable(all));
        // Two header lines give locality, volume, type and position, then one line per member in
        // the printed column order, ending with the deceased flag.
        const QStringList expected{"|Localitatea|SAT||Volumul|1||",
                                   "|Tip|1||Pozitia|5||",
                                   "1|POPESCU G. Ion|1800101221144|1|cap de gospodarie|1|02.01.1980|NU",
                                   "2|POPESCU Maria||1|sot/sotie|2|-|NU",
                                   "3|POPESCU Dan||1|fiu/fiica|3|-|NU",
                                   "4|O'NEIL \"X\" Ana||1|fiu/fiica|3|-|NU"};
        for (const QString& line : expected) {
            QVERIFY2(texts.contains(line), qPrintable(line + " in\n" + all));
        }
        // The last member must be the last row of the sheet, so nothing is printed after the
        // members.
        QCOMPARE(texts.indexOf(expected.at(5)), texts.size() - 1);
        // texts is 0-based, so adding 1 gives the sheet row. Column 7 of the head's row must be a
        // real date cell, not text.
        QVERIFY(book->cell(1, texts.indexOf(expected.at(2)) + 1, 7).isDate);
    }
};

ZAVOK_TEST(MembersTest)
#include "members_test.moc"
