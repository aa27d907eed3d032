/*
 * Tests the "Date de identificare" commands: loading and saving the identification row of natural
 * persons and legal entities, the order of the checks that refuse input, the duplicate-code
 * question that a second save must answer, the SIRUTA lookup and the suggestion lists. fill builds
 * one register with households of types 1 to 4 plus a neighbour of type 1, and each test builds a
 * fresh fixture::HouseholdRegister, so no write carries over between tests. Saves return a
 * CommandResult, whose status, notice and question the tests compare.
 */
#include "register/identification.h"
#include "register_fixture.h"
#include "store/schema.h"
#include "test_registry.h"

using reg::CommandResult;
using reg::CommandStatus;
using reg::EntityIdentification;
using reg::Notice;
using reg::PersonIdentification;
using reg::Question;

namespace {

// Every member row is written for this year; tests use Year + 1 as a year with no row 1.
constexpr int Year = 2011;
constexpr qint64 Person = 10;    // type 1, position 5
constexpr qint64 Domicile = 11;  // type 2, position 1
constexpr qint64 Entity = 12;    // type 3, position 1
constexpr qint64 Subunit = 13;   // type 4, position 1
constexpr qint64 Neighbour = 14; // type 1, position 6
// The code of the neighbour's third member, used by the duplicate-code and load tests.
const QString NeighbourCnp = QStringLiteral("2701231700120");

void fill(fixture::HouseholdRegister& r)
{
    // All setup writes go in one transaction, and the commit is verified so that a failed setup
    // stops the test.
    dbase::Transaction tx(r.db);
    r.addVolume(1, "SAT", 1, 1, "12345");
    r.addVolume(2, "SAT", 2, 1, "12345");
    r.addVolume(3, "DEAL", 3, 1, "54321");
    r.addVolume(4, "DEAL", 4, 2, "54321");
    r.addPosition(Person, 1, 5, "POPESCU ION");
    r.addPosition(Neighbour, 1, 6, "IONESCU ANA");
    r.addPosition(Domicile, 2, 1);
    r.addPosition(Entity, 3, 1);
    r.addPosition(Subunit, 4, 1);
    // Each household gets a row 1 named "NUME Prenume", coded "1"; later checks find "NUME" there
    // when a save must not touch row 1.
    for (qint64 idid : {Person, Domicile, Entity, Subunit}) {
        r.addMember(idid, Year, 1, "NUME", "Prenume", "1");
    }
    r.addMember(Neighbour, Year, 1, "IONESCU", "Ana", "1");
    // The neighbour's third member carries NeighbourCnp, so saving that code elsewhere in the same
    // year finds a second holder.
    r.addMember(Neighbour, Year, 3, "IONESCU", "Elena", "3", NeighbourCnp, "NU", "V");
    // The neighbour's domicile locality and SIRUTA are the values that LookupSiruta and the
    // suggestion lists must find.
    r.setIdentification(Neighbour, "LOC2", "BUCURESTI");
    r.setIdentification(Neighbour, "SIRUTA2", "179132");
    QVERIFY(tx.commit());
}

// Only the head's names are set; every other field keeps its default.
PersonIdentification head(const QString& surname, const QString& givenNames)
{
    PersonIdentification data;
    data.head.surname = surname;
    data.head.givenNames = givenNames;
    return data;
}

} // namespace

// "Date de identificare": the checks and the updates of the identification
// row and of Cap1 row 1.
class IdentificationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nameComposedFromItsParts()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // The lower-case names with repeated spaces are normalised by the save: surname in
        // capitals, given names capitalised word by word with the extra spaces collapsed.
        PersonIdentification data = head("popescu", "ion   vasile");
        data.head.sex = "F";
        data.head.birthDate = QDate(1980, 1, 1);
        data.head.deceased = true;
        data.strada1 = "Morii";
        data.nr1 = "12a";
        const CommandResult o = reg::SavePersonIdentification(r.db, Person, Year, &data, {});
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
        // The save writes the normalised values back into data, so the caller sees what was
        // stored.
        QCOMPARE(data.head.givenNames, QString("Ion Vasile"));
        QCOMPARE(fixture::rows(r.db, "SELECT NUME1, STRADA1, NR1, CNP1 FROM IDENTIFICARE WHERE IDID = ?",
                               {Person}),
                 QStringList{"POPESCU Ion Vasile|Morii|12A|~"});
        // Sex "F" is stored as code 2 and deceased as "DA" in row 1 of CAP1.
        QCOMPARE(
            fixture::rows(r.db,
                          "SELECT NUME, INIT, PRENUME, CODSEX, DATAN, DECEDAT FROM CAP1 WHERE IDID = ? AND "
                          "ANUL = ? AND RAND = 1",
                          {Person, Year}),
            QStringList{"POPESCU|~|Ion Vasile|2|1980-01-01|DA"});
        // no history line for identification changes
        QCOMPARE(r.history(), QStringList());
    }

    void checksInOrder_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenNames");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const QString wrong = QStringLiteral("Asta nu e nici CNP, nici CUI!");
        // Both names are empty here as well, so the refusal on the code shows that the code is
        // checked first.
        QTest::newRow("neither CNP nor CUI, before the names") << Person << "1800101221145"
                                                               << ""
                                                               << ""
                                                               << "CNP1" << wrong;
        // A surname of one space counts as missing, so the names are trimmed before the check.
        QTest::newRow("no surname") << Person << ""
                                    << " "
                                    << "Ion"
                                    << "Nume1"
                                    << "Lipseste Numele!";
        QTest::newRow("no given names") << Person << ""
                                        << "POP"
                                        << ""
                                        << "Prenume1"
                                        << "Lipseste Prenumele!";
        // Only type 2 must have a domicile locality; the next row shows type 1 passes without one.
        QTest::newRow("type 2 without domicile") << Domicile << ""
                                                 << "POP"
                                                 << "Ion"
                                                 << "Loc2"
                                                 << "Lipseste Localitatea domiciliului stabil!";
        QTest::newRow("type 1 without domicile") << Person << ""
                                                 << "POP"
                                                 << "Ion"
                                                 << ""
                                                 << "";
        // A fiscal code with the RO prefix is taken as a CUI, and the next row's code is accepted
        // as a CNP.
        QTest::newRow("a fiscal code") << Person << "RO18547290"
                                       << "POP"
                                       << "Ion"
                                       << ""
                                       << "";
        QTest::newRow("county 70") << Person << "1900101700016"
                                   << "POP"
                                   << "Ion"
                                   << ""
                                   << "";
    }
    void checksInOrder()
    {
        QFETCH(qint64, idid);
        QFETCH(QString, cnp);
        QFETCH(QString, surname);
        QFETCH(QString, givenNames);
        QFETCH(QString, field);
        QFETCH(QString, text);
        fixture::HouseholdRegister r;
        fill(r);
        PersonIdentification data = head(surname, givenNames);
        data.head.cnp = cnp;
        const CommandResult o = reg::SavePersonIdentification(r.db, idid, Year, &data, {});
        // An empty field means the save must succeed; otherwise it is refused with a balloon on
        // that control.
        QCOMPARE(o.status, field.isEmpty() ? CommandStatus::Done : CommandStatus::Refused);
        QCOMPARE(o.notice.type, field.isEmpty() ? Notice::None : Notice::Balloon);
        QCOMPARE(o.notice.control, field);
        QCOMPARE(o.notice.text, text);
        const QStringList stored =
            fixture::rows(r.db, "SELECT NUME FROM CAP1 WHERE IDID = ? AND RAND = 1", {idid});
        // A refused save leaves row 1 as fill wrote it, while a successful one has already written
        // "POP".
        QCOMPARE(stored, QStringList{field.isEmpty() ? "POP" : "NUME"});
    }

    void duplicateCnpQuestion_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("question");
        // The question names the other holder with initial and given name, the locality, the type,
        // the volume and the position, with "\r" between lines.
        QTest::newRow("member of another household") << Person << Year << NeighbourCnp
                                                     << "CNP/CUI mai exista la IONESCU V. Elena loc. SAT, "
                                                        "TIP 1\rvolumul 1 pozitia 6!\rMemoram datele asa?";
        // The household's rows are moved to Year + 1 while the neighbour's stay in Year, so no
        // question is asked: only rows of the saved year are compared.
        QTest::newRow("another year") << Person << Year + 1 << NeighbourCnp << "";
        // The code set on the neighbour's own row 1 does not count as a duplicate of itself.
        QTest::newRow("its own row 1") << Neighbour << Year << "1800101221144"
                                       << "";
        // A different member of the same household still counts as a duplicate.
        QTest::newRow("another member of the same household")
            << Neighbour << Year << NeighbourCnp
            << "CNP/CUI mai exista la IONESCU V. Elena loc. SAT, TIP 1\rvolumul 1 pozitia 6!\rMemoram datele "
               "asa?";
    }
    void duplicateCnpQuestion()
    {
        QFETCH(qint64, idid);
        QFETCH(int, year);
        QFETCH(QString, cnp);
        QFETCH(QString, question);
        fixture::HouseholdRegister r;
        fill(r);
        // Gives the neighbour's row 1 a code that the "its own row 1" case saves again.
        QVERIFY(r.db.exec("UPDATE CAP1 SET CNP = '1800101221144' WHERE IDID = ? AND RAND = 1", {Neighbour}));
        // Moves the saved household's rows to the tested year, which is the only difference in the
        // "another year" case.
        QVERIFY(r.db.exec("UPDATE CAP1 SET ANUL = ? WHERE IDID = ?", {year, idid}));
        PersonIdentification data = head("POPA", "Ion");
        data.head.cnp = cnp;
        CommandResult o = reg::SavePersonIdentification(r.db, idid, year, &data, {});
        if (!question.isEmpty()) {
            QCOMPARE(o.status, CommandStatus::Ask);
            QCOMPARE(o.question, Question::DuplicateCnp);
            QCOMPARE(o.notice.title, QString("Verificare CNP/CUI"));
            QCOMPARE(o.notice.text, question);
            // While the question is pending nothing is written.
            QCOMPARE(r.db.scalar("SELECT CNP1 FROM IDENTIFICARE WHERE IDID = ?", {idid}), QVariant());
            // Repeating the save with the returned question among the accepted answers lets it go
            // through.
            o = reg::SavePersonIdentification(r.db, idid, year, &data, {o.question});
        }
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
        QCOMPARE(r.db.scalar("SELECT CNP1 FROM IDENTIFICARE WHERE IDID = ?", {idid}), QVariant(cnp));
        QCOMPARE(r.db.scalar("SELECT CNP FROM CAP1 WHERE IDID = ? AND RAND = 1", {idid}), QVariant(cnp));
    }

    void loadTakesTheStoredSexAndDate()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // a woman's CNP; row 1 says a man born on another day
        r.setIdentification(Person, "CNP1", NeighbourCnp);
        r.setIdentification(Person, "STRADA1", "Morii");
        QVERIFY(r.db.exec("UPDATE CAP1 SET CODSEX = '1', DATAN = '1971-02-03', INIT = 'G' WHERE IDID = ?",
                          {Person}));
        PersonIdentification data;
        QVERIFY(reg::LoadPersonIdentification(r.db, Person, Year, &data));
        QCOMPARE(data.head.cnp, NeighbourCnp);
        // Row 1 values win over those the code would give: its code 1 reads as "M", and its birth
        // date is kept.
        QCOMPARE(data.head.sex, QString("M"));
        QCOMPARE(data.head.birthDate, QDate(1971, 2, 3));
        QCOMPARE(data.head.initial, QString("G"));
        QCOMPARE(data.strada1, QString("Morii"));
        // without row 1 in the year the CNP gives them
        QVERIFY(reg::LoadPersonIdentification(r.db, Person, Year + 1, &data));
        QCOMPARE(data.head.sex, QString("F"));
        QCOMPARE(data.head.birthDate, QDate(1970, 12, 31));
        QCOMPARE(data.head.surname, QString());
        // the dialog of natural persons refuses legal entities
        QVERIFY(!reg::LoadPersonIdentification(r.db, Entity, Year, &data));
        QCOMPARE(reg::SavePersonIdentification(r.db, Entity, Year, &data, {}).notice.type, Notice::Message);
    }

    void replacedHeadIsTheOneShownAndSaved()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // The head of row 1 died and was replaced by the member of row 2,
        // who is coded "1"; row 1 stays as "neinrudit".
        QVERIFY(r.db.exec("UPDATE CAP1 SET COD = '5', DENUM = 'neinrudit', DECEDAT = 'DA' WHERE IDID = ?",
                          {Person}));
        const QString ownCnp = fixture::cnpWithControl("180010122114");
        r.addMember(Person, Year, 2, "POPESCU", "Vasile", "1", ownCnp);
        PersonIdentification data;
        // Load shows the member coded "1", here row 2, rather than row 1, so the head is not
        // marked deceased.
        QVERIFY(reg::LoadPersonIdentification(r.db, Person, Year, &data));
        QCOMPARE(data.head.givenNames, QString("Vasile"));
        QVERIFY(!data.head.deceased);
        // The new head's own CNP raises no question; the change lands on his row.
        data.head.cnp = ownCnp;
        data.head.givenNames = "Vasile Ion";
        QVERIFY(reg::SavePersonIdentification(r.db, Person, Year, &data, {}).done());
        // Row 1 keeps its old names and code 5; only row 2 takes the new given names.
        QCOMPARE(r.members(Person, Year), (QStringList{"1|NUME|Prenume|5", "2|POPESCU|Vasile Ion|1"}));
        QCOMPARE(r.db.scalar("SELECT NUME1 FROM IDENTIFICARE WHERE IDID = ?", {Person}),
                 QVariant("POPESCU Vasile Ion"));
    }

    void withoutRowOneOnlyTheIdentificationChanges()
    {
        fixture::HouseholdRegister r;
        fill(r);
        PersonIdentification data = head("POPA", "Ion");
        // In Year + 1 there is no row 1, so only IDENTIFICARE changes.
        QVERIFY(reg::SavePersonIdentification(r.db, Person, Year + 1, &data, {}).done());
        QCOMPARE(r.db.scalar("SELECT NUME1 FROM IDENTIFICARE WHERE IDID = ?", {Person}),
                 QVariant("POPA Ion"));
        // CAP1 still holds the name fill wrote.
        QCOMPARE(r.db.scalar("SELECT NUME FROM CAP1 WHERE IDID = ?", {Person}), QVariant("NUME"));
    }

    void bothUpdatesOrNone()
    {
        fixture::HouseholdRegister r;
        fill(r);
        // the second update cannot be made
        QVERIFY(r.db.dropTable("CAP1"));
        PersonIdentification data = head("POPA", "Ion");
        const CommandResult o = reg::SavePersonIdentification(r.db, Person, Year, &data, {});
        QCOMPARE(o.status, CommandStatus::Failed);
        QCOMPARE(o.notice.type, Notice::Message);
        // The identification row keeps the name fill wrote, so the first update was undone along
        // with the failed second one.
        QCOMPARE(r.db.scalar("SELECT NUME1 FROM IDENTIFICARE WHERE IDID = ?", {Person}),
                 QVariant("POPESCU ION"));
    }

    void sqlCharactersInEveryField()
    {
        fixture::HouseholdRegister r;
        fill(r);
        const QString typed = QStringLiteral(" a'b\"c; drop  table \\ -- ");
        // Cleaning trims the ends, collapses runs of spaces and turns the double quote into a
        // single quote; the semicolon, backslash and dashes stay.
        const QString clean = QStringLiteral("a'b'c; drop table \\ --");
        QHash<QString, int> width;
        // Column widths come from the schema, so the expected text can be cut to what each column
        // holds.
        for (const dbase::FieldSpec& field : store::tableLayout("IDENTIFICARE")) {
            width.insert(field.name, field.width);
        }
        // Each column holds the cleaned text, as long as its width allows.
        const auto check = [&](qint64 idid, const QHash<QString, QString>& expected) {
            for (auto it = expected.begin(); it != expected.end(); ++it) {
                const QVariant stored = r.db.scalar(
                    QStringLiteral("SELECT %1 FROM IDENTIFICARE WHERE IDID = ?").arg(it.key()), {idid});
                // After the cut the text is trimmed, because the cut may end on a space that is
                // not stored.
                QCOMPARE(stored.toString(), it.value().left(width.value(it.key())).trimmed());
            }
        };

        PersonIdentification data = head(typed, typed);
        const QList<std::pair<const char*, QString*>> personFields{
            {"STRADA1", &data.strada1},   {"NR1", &data.nr1},         {"BLOC1", &data.bloc1},
            {"SCARA1", &data.scara1},     {"ETAJ1", &data.etaj1},     {"APART1", &data.apart1},
            {"CODEXPL1", &data.codExpl1}, {"NUI1", &data.nui1},       {"JUD2", &data.jud2},
            {"LOC2", &data.loc2},         {"STRADA2", &data.strada2}, {"NR2", &data.nr2},
            {"BLOC2", &data.bloc2},       {"SCARA2", &data.scara2},   {"ETAJ2", &data.etaj2},
            {"APART2", &data.apart2},     {"SIRUTA2", &data.siruta2}};
        QHash<QString, QString> expected;
        for (const auto& [column, field] : personFields) {
            *field = typed;
            // the streets keep their case, the other fields are in capitals
            expected.insert(column, QString(column).startsWith("STRADA") ? clean : clean.toUpper());
        }
        // Domicile is type 2, so the domicile fields are saved with the others.
        QVERIFY(reg::SavePersonIdentification(r.db, Domicile, Year, &data, {}).done());
        expected.insert("NUME1", clean.toUpper() + " A'B'C; Drop Table \\ --");
        check(Domicile, expected);
        QCOMPARE(
            fixture::rows(r.db, "SELECT NUME, PRENUME FROM CAP1 WHERE IDID = ? AND RAND = 1", {Domicile}),
            QStringList{clean.toUpper() + "|A'B'C; Drop Table \\ --"});
        // Still six rows, as fill made them: the save updated row 1 instead of adding one.
        QCOMPARE(r.db.scalar("SELECT COUNT(*) FROM CAP1"), QVariant(6));

        EntityIdentification entity;
        entity.representative.surname = typed;
        const QList<std::pair<const char*, QString*>> entityFields{
            {"NUME3", &entity.nume3},     {"JUD3", &entity.jud3},        {"LOC3", &entity.loc3},
            {"SIRUTA3", &entity.siruta3}, {"STRADA3", &entity.strada3},  {"NR3", &entity.nr3},
            {"BLOC3", &entity.bloc3},     {"SCARA3", &entity.scara3},    {"ETAJ3", &entity.etaj3},
            {"APART3", &entity.apart3},   {"LOCR", &entity.locR},        {"SIRUTAR", &entity.sirutaR},
            {"STRADAR", &entity.stradaR}, {"NRR", &entity.nrR},          {"BLOCR", &entity.blocR},
            {"SCARAR", &entity.scaraR},   {"ETAJR", &entity.etajR},      {"APARTR", &entity.apartR},
            {"NUIR", &entity.nuiR},       {"NUME4", &entity.nume4},      {"JUD4", &entity.jud4},
            {"LOC4", &entity.loc4},       {"STRADA4", &entity.strada4},  {"NR4", &entity.nr4},
            {"BLOC4", &entity.bloc4},     {"SCARA4", &entity.scara4},    {"ETAJ4", &entity.etaj4},
            {"APART4", &entity.apart4},   {"CODEXPL4", &entity.codExpl4}};
        expected.clear();
        for (const auto& [column, field] : entityFields) {
            *field = typed;
            // Entity fields keep the cleaned text in its own case, with no change to capitals.
            expected.insert(column, clean);
        }
        QVERIFY(reg::SaveEntityIdentification(r.db, Subunit, Year, &entity).done());
        // Only the representative's surname is set, so NUMER is that surname in capitals.
        expected.insert("NUMER", clean.toUpper());
        check(Subunit, expected);
        // Row 1 of a legal entity takes the representative's name.
        QCOMPARE(r.db.scalar("SELECT NUME FROM CAP1 WHERE IDID = ? AND RAND = 1", {Subunit}),
                 QVariant(clean.toUpper()));
    }

    void entityChecks_data()
    {
        QTest::addColumn<QString>("cuiR");
        QTest::addColumn<QString>("nume3");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // The code is checked before the unit name, which is empty in this row too.
        QTest::newRow("neither CNP nor CUI") << "123"
                                             << ""
                                             << "CUIR"
                                             << "Asta nu e nici CNP, nici CUI!";
        QTest::newRow("no unit name") << "18547290"
                                      << ""
                                      << "Nume3"
                                      << "Lipseste Denumirea unitatii!";
        // A valid CNP is accepted in place of a CUI.
        QTest::newRow("a CNP as CUI") << "1800101221144"
                                      << "SC AGRO SRL"
                                      << ""
                                      << "";
    }
    void entityChecks()
    {
        QFETCH(QString, cuiR);
        QFETCH(QString, nume3);
        QFETCH(QString, field);
        QFETCH(QString, text);
        fixture::HouseholdRegister r;
        fill(r);
        EntityIdentification data;
        data.cuiR = cuiR;
        data.nume3 = nume3;
        data.representative.cnp = "1"; // the representative's CNP is not checked
        const CommandResult o = reg::SaveEntityIdentification(r.db, Entity, Year, &data);
        QCOMPARE(o.status, field.isEmpty() ? CommandStatus::Done : CommandStatus::Refused);
        QCOMPARE(o.notice.type, field.isEmpty() ? Notice::None : Notice::Balloon);
        QCOMPARE(o.notice.control, field);
        QCOMPARE(o.notice.text, text);
    }

    void entityLoadTakesTheCouncilsCountyAndTheVolumesLocality()
    {
        fixture::HouseholdRegister r;
        fill(r);
        r.setIdentification(Entity, "JUD3", "ALBA");
        r.setIdentification(Subunit, "LOC4", "VALE");
        QVERIFY(r.db.exec("UPDATE CAP1 SET CNP = '1800101221144', INIT = 'R' WHERE IDID = ?", {Entity}));
        EntityIdentification data;
        // The county passed in replaces the stored JUD3, locality and SIRUTA come from the
        // household's volume, and the representative comes from row 1.
        QVERIFY(reg::LoadEntityIdentification(r.db, Entity, Year, "CLUJ", &data));
        QCOMPARE(data.jud3, QString("CLUJ"));
        QCOMPARE(data.loc3, QString("DEAL"));
        QCOMPARE(data.siruta3, QString("54321"));
        QCOMPARE(data.representative.cnp, QString("1800101221144"));
        QCOMPARE(data.representative.initial, QString("R"));
        QVERIFY(reg::LoadEntityIdentification(r.db, Subunit, Year, "CLUJ", &data));
        QCOMPARE(data.jud4, QString("CLUJ"));
        // For a subunit the stored LOC4 is kept, while JUD4 takes the county passed in.
        QCOMPARE(data.loc4, QString("VALE"));
        // Fields from the previous load are cleared, so JUD3 is empty for a type 4 household.
        QCOMPARE(data.jud3, QString());
        // The entity loader refuses a natural person.
        QVERIFY(!reg::LoadEntityIdentification(r.db, Person, Year, "CLUJ", &data));
    }

    void emptySubunitIsFilledFromTheUnitFirst()
    {
        fixture::HouseholdRegister r;
        fill(r);
        EntityIdentification data;
        data.nume3 = "SC AGRO SRL";
        data.jud3 = "CLUJ";
        data.loc3 = "DEAL";
        data.representative.surname = "pop";
        data.representative.givenNames = "ion";
        data.codExpl4 = "ABC123";
        // The subunit fields are empty, so the first save copies the unit's name, county and
        // locality into them and returns FieldsCompleted, storing nothing.
        CommandResult o = reg::SaveEntityIdentification(r.db, Subunit, Year, &data);
        QCOMPARE(o.status, CommandStatus::FieldsCompleted);
        QCOMPARE(o.notice.type, Notice::None);
        QCOMPARE(data.nume4, QString("SC AGRO SRL"));
        QCOMPARE(data.jud4, QString("CLUJ"));
        QCOMPARE(data.loc4, QString("DEAL"));
        QCOMPARE(r.db.scalar("SELECT NUME3 FROM IDENTIFICARE WHERE IDID = ?", {Subunit}), QVariant());
        // A second save with the completed fields stores them, and the representative's names are
        // normalised as for a person.
        o = reg::SaveEntityIdentification(r.db, Subunit, Year, &data);
        QVERIFY2(o.done(), qPrintable(fixture::describe(o)));
        QCOMPARE(
            fixture::rows(r.db,
                          "SELECT NUME3, NUME4, JUD4, LOC4, CODEXPL4, NUMER FROM IDENTIFICARE WHERE IDID = ?",
                          {Subunit}),
            QStringList{"SC AGRO SRL|SC AGRO SRL|CLUJ|DEAL|ABC123|POP Ion"});
        QCOMPARE(fixture::rows(r.db, "SELECT NUME, PRENUME FROM CAP1 WHERE IDID = ? AND RAND = 1", {Subunit}),
                 QStringList{"POP|Ion"});
        // type 3 writes no subunit
        data.nume4 = "ALTA";
        // For type 3 the save ignores the subunit fields, so NUME4 stays empty.
        QVERIFY(reg::SaveEntityIdentification(r.db, Entity, Year, &data).done());
        QCOMPARE(r.db.scalar("SELECT NUME4 FROM IDENTIFICARE WHERE IDID = ?", {Entity}), QVariant());
    }

    void sirutaOfKnownLocalities()
    {
        fixture::HouseholdRegister r;
        fill(r);
        r.setIdentification(Entity, "LOC3", "DEAL");
        r.setIdentification(Entity, "SIRUTA3", "54321");
        // The locality is trimmed before matching, and each field group searches only its own
        // locality column.
        QCOMPARE(reg::LookupSiruta(r.db, reg::SirutaField::Domicile, "  BUCURESTI "), QString("179132"));
        QCOMPARE(reg::LookupSiruta(r.db, reg::SirutaField::Domicile, "CLUJ"), QString());
        QCOMPARE(reg::LookupSiruta(r.db, reg::SirutaField::Unit, "DEAL"), QString("54321"));
        // No representative locality is stored, so DEAL is not found for that group even though
        // the unit has it.
        QCOMPARE(reg::LookupSiruta(r.db, reg::SirutaField::Representative, "DEAL"), QString());
    }

    void suggestionsByType()
    {
        fixture::HouseholdRegister r;
        fill(r);
        r.setIdentification(Person, "STRADA1", "MORII");
        r.setIdentification(Neighbour, "STRADA1", "MORII");
        r.setIdentification(Domicile, "STRADA1", "GARII");
        const auto lists = reg::IdentificationSuggestions(r.db, 2);
        // Values come from households of every type, are listed once and sorted: MORII appears in
        // two households but only once here.
        QCOMPARE(lists.value("Strada1"), QStringList({"GARII", "MORII"}));
        QCOMPARE(lists.value("Loc2"), QStringList{"BUCURESTI"});
        // A type 1 household gets no domicile-locality list.
        QVERIFY(!reg::IdentificationSuggestions(r.db, 1).contains("Loc2"));
        // A type 4 household gets five lists.
        QCOMPARE(reg::IdentificationSuggestions(r.db, 4).keys().size(), 5);
    }
};

ZAVOK_TEST(IdentificationTest)
#include "identification_test.moc"
