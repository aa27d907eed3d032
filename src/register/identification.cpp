/*
 * Loads and saves the identification data of natural-person positions, register types 1 and 2. A
 * single table of column names and member pointers drives the loading, the cleaning and the
 * writing of blocks 1 and 2 in one order, so a field added there takes part in all three. Loading
 * reads the position, the identification texts and the head's Cap1 row. Saving cleans first, then
 * checks the position type and the fields in a fixed order, may ask the duplicate-CNP question,
 * and finally hands a SET list with its values to the shared transactional writer.
 */
#include "register/identification.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/cnp.h"
#include "register/household_head.h"
#include "register/household_lookup.h"
#include "register/identification_rows.h"
#include "register/person_text.h"

#include <array>

namespace reg {

namespace {

// One text column of Identificare tied to the PersonIdentification member that holds it.
struct TextField
{
    const char* column;
    QString PersonIdentification::*member;
    bool upper; // streets keep their case, the other fields are in capitals
};

// Blocks 1 and 2 in the order of the update.
constexpr std::array<TextField, 17> kPersonFields{{
    {"STRADA1", &PersonIdentification::strada1, false},
    {"NR1", &PersonIdentification::nr1, true},
    {"BLOC1", &PersonIdentification::bloc1, true},
    {"SCARA1", &PersonIdentification::scara1, true},
    {"ETAJ1", &PersonIdentification::etaj1, true},
    {"APART1", &PersonIdentification::apart1, true},
    {"CODEXPL1", &PersonIdentification::codExpl1, true},
    {"NUI1", &PersonIdentification::nui1, true},
    {"JUD2", &PersonIdentification::jud2, true},
    {"LOC2", &PersonIdentification::loc2, true},
    {"STRADA2", &PersonIdentification::strada2, false},
    {"NR2", &PersonIdentification::nr2, true},
    {"BLOC2", &PersonIdentification::bloc2, true},
    {"SCARA2", &PersonIdentification::scara2, true},
    {"ETAJ2", &PersonIdentification::etaj2, true},
    {"APART2", &PersonIdentification::apart2, true},
    {"SIRUTA2", &PersonIdentification::siruta2, true},
}};

// The table's column names in table order; LoadPersonIdentification appends CNP1 to this list.
QStringList personColumns()
{
    QStringList columns;
    for (const TextField& f : kPersonFields) {
        columns << QLatin1String(f.column);
    }
    return columns;
}

bool isPersonType(int type)
{
    return type == 1 || type == 2;
}

// Cleans in place, so the window can show the cleaned texts back even when saving is then refused.
void cleanPerson(PersonIdentification* data)
{
    detail::CleanPerson(&data->head);
    for (const TextField& f : kPersonFields) {
        QString& text = data->*f.member;
        text = common::CleanText(text);
        if (f.upper) {
            text = text.toUpper();
        }
    }
}

// The "Verificare CNP/CUI" question for a CNP held by another row of the
// year than this household's head, or empty.
QString duplicateQuestion(dbase::Database& db, qint64 idid, int year, const QString& cnp, QString* error)
{
    // HeadRowSql adds two parameters, IDID and ANUL, after the household id. Only this household's
    // head row is excluded, so its other rows and the heads of other households all count as
    // holders. Positions whose volume has no locality are left out.
    dbase::Query q =
        db.query(QStringLiteral("SELECT C.NUME, C.INIT, C.PRENUME, I.POZ, V.LOCALIT, V.TIPRA, V.VOLUM "
                                "FROM CAP1 C, IDENTIFICARE I, VOLUME V "
                                "WHERE C.CNP = ? AND C.ANUL = ? AND NOT (C.IDID = ? AND C.RAND = ") +
                 HeadRowSql() +
                 QStringLiteral(") AND I.IDID = C.IDID AND V.IDVOL = I.IDVOL "
                                "AND TRIM(COALESCE(V.LOCALIT, '')) <> '' LIMIT 1"));
    // Bound in order: the CNP, the year, this household's id for the NOT clause, then idid and
    // year again for the head-row expression.
    q.bindAll({cnp, year, idid, idid, year});
    // With no matching row the last error is empty, so the caller gets an empty question and an
    // empty error, meaning no duplicate. `error` must not be null here.
    if (!q.exec() || !q.next()) {
        *error = q.lastError();
        return {};
    }
    // Name and locality fill %1 and %2 in one call. Type, volume and position then fill %3, %4 and
    // %5 in turn.
    return QStringLiteral(
               "CNP/CUI mai exista la %1 loc. %2, TIP %3\rvolumul %4 pozitia %5!\rMemoram datele asa?")
        .arg(ComposeFullName(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()),
             q.value(4).toString())
        .arg(q.value(5).toLongLong())
        .arg(q.value(6).toLongLong())
        .arg(q.value(3).toLongLong());
}

const QString kNotSaved = QStringLiteral("Datele de identificare nu au fost memorate.");

} // namespace

bool LoadPersonIdentification(dbase::Database& db, qint64 idid, int year, PersonIdentification* data,
                              QString* error)
{
    PositionInfo position;
    if (!LoadPositionInfo(db, idid, &position, error)) {
        return false;
    }
    // Types 3 and 4 are refused here; they go through LoadEntityIdentification.
    if (!isPersonType(position.type)) {
        if (error) {
            *error = QStringLiteral("Pozitia nu este a unei persoane fizice.");
        }
        return false;
    }
    QHash<QString, QString> texts;
    if (!detail::LoadIdentificationTexts(db, idid, personColumns() << QStringLiteral("CNP1"), &texts,
                                         error)) {
        return false;
    }
    *data = PersonIdentification();
    for (const TextField& f : kPersonFields) {
        data->*f.member = texts.value(QLatin1String(f.column));
    }
    // The CNP comes first and gives sex and birth date; the stored ones of
    // row 1 then take their place.
    RowOnePerson& head = data->head;
    head.cnp = texts.value(QStringLiteral("CNP1"));
    // Only a GetSex result containing "fem" gives "F"; any other result gives "M".
    head.sex = GetSex(head.cnp).contains(QLatin1String("fem")) ? QStringLiteral("F") : QStringLiteral("M");
    head.birthDate = GetNascutLa(head.cnp);
    QString rowError;
    RowOnePerson stored;
    // A stored head row replaces the values derived from the CNP, but the CNP itself stays the
    // identification row's CNP1. With no row that year, LoadRowOne fails with an empty error and
    // the derived sex and birth date stay.
    if (detail::LoadRowOne(db, idid, year, &stored, &rowError)) {
        stored.cnp = head.cnp;
        head = stored;
    } else if (!rowError.isEmpty()) {
        if (error) {
            *error = rowError;
        }
        return false;
    }
    return true;
}

CommandResult SavePersonIdentification(dbase::Database& db, qint64 idid, int year, PersonIdentification* data,
                                       const Answers& answers)
{
    // Cleaning comes before every check, so refusals also leave the cleaned texts in `data`.
    cleanPerson(data);
    QString error;
    PositionInfo position;
    if (!LoadPositionInfo(db, idid, &position, &error)) {
        return unchanged(kNotSaved, error);
    }
    if (!isPersonType(position.type)) {
        return unchanged(kNotSaved, QStringLiteral("Pozitia nu este a unei persoane fizice."));
    }
    const RowOnePerson& head = data->head;
    // An empty CNP skips both the validity check and the duplicate question.
    if (!head.cnp.isEmpty() && !detail::IsCnpOrFiscalCode(head.cnp)) {
        return refuse(
            Notice::balloon(QStringLiteral("CNP1"), QStringLiteral("Asta nu e nici CNP, nici CUI!")));
    }
    // The duplicate search runs before the name checks. Once the user has answered yes, the next
    // call skips it.
    if (!head.cnp.isEmpty() && !answers.yes(Question::DuplicateCnp)) {
        const QString question = duplicateQuestion(db, idid, year, head.cnp, &error);
        if (!error.isEmpty()) {
            return unchanged(kNotSaved, error);
        }
        if (!question.isEmpty()) {
            return ask(Question::DuplicateCnp, QStringLiteral("Verificare CNP/CUI"), question);
        }
    }
    if (head.surname.isEmpty()) {
        return refuse(Notice::balloon(QStringLiteral("Nume1"), QStringLiteral("Lipseste Numele!")));
    }
    if (head.givenNames.isEmpty()) {
        return refuse(Notice::balloon(QStringLiteral("Prenume1"), QStringLiteral("Lipseste Prenumele!")));
    }
    // Only type 2 requires the locality of the stable domicile.
    if (position.type == 2 && data->loc2.isEmpty()) {
        return refuse(Notice::balloon(QStringLiteral("Loc2"),
                                      QStringLiteral("Lipseste Localitatea domiciliului stabil!")));
    }

    // NUME1 takes the composed full name of the head; the separate name parts reach Cap1 through
    // SaveIdentification. `sets` and `values` grow in step, so each "?" meets its value.
    QStringList sets{QStringLiteral("NUME1 = ?")};
    QVariantList values{ComposeFullName(head.surname, head.initial, head.givenNames)};
    for (const TextField& f : kPersonFields) {
        sets << QLatin1String(f.column) + QStringLiteral(" = ?");
        values << data->*f.member;
    }
    sets << QStringLiteral("CNP1 = ?");
    values << head.cnp;
    if (!detail::SaveIdentification(db, idid, year, sets, values, head, &error)) {
        return unchanged(kNotSaved, error);
    }
    // A default CommandResult stands for success.
    return {};
}

} // namespace reg
