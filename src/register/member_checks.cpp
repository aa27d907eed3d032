/*
 * Checks a member entry of the members dialog before it is written, returning a refusal, a
 * question or success. The input is cleaned in place first. The checks then run in a fixed order:
 * row number, names, CNP validity, birth date, the rules for the head, duplicate CNP and a second
 * living spouse. Each of the two questions is asked at most once, and is skipped when `answers`
 * already holds a yes. The head comes from ReadHead, so the checks follow a head replaced through
 * the members page.
 */
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "platform/clock.h"
#include "register/cnp.h"
#include "register/household_head.h"
#include "register/members.h"
#include "register/person_text.h"

namespace reg {

namespace {

const QString kHead = QStringLiteral("cap de gospodarie");

// Cleans the texts as the dialog writes them back: surname and initial in
// capitals, given names capitalised word by word.
void cleanInput(MemberInput* input)
{
    input->surname = common::CleanText(input->surname).toUpper();
    input->initial = common::CleanText(input->initial).toUpper().left(1);
    input->givenNames = common::CapitalizeWords(input->givenNames);
    input->cnp = common::CleanText(input->cnp);
    input->kinship = input->kinship.trimmed();
    input->remarks = common::CleanText(common::MemoText(input->remarks));
    input->sex =
        input->sex.trimmed().toUpper() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("M");
}

// The first member of another, not cancelled household of the year with the
// same CNP, heads excluded (the identification dialog asks about theirs):
// the text of the question, or empty.
QString duplicateCnp(dbase::Database& db, const MemberDialog& dialog, const QString& cnp, QString* error)
{
    // HeadRowSql over columns adds no parameters, so three bindings suffice. Left out are the
    // member's own household, rows that head their household, cancelled positions and volumes
    // without a locality.
    dbase::Query q = db.query(
        QStringLiteral("SELECT C.NUME, C.INIT, C.PRENUME, I.POZ, V.LOCALIT, V.TIPRA, V.VOLUM "
                       "FROM CAP1 C, IDENTIFICARE I, VOLUME V "
                       "WHERE C.ANUL = ? AND C.IDID <> ? AND C.CNP = ? AND C.RAND <> %1 "
                       "AND I.IDID = C.IDID AND V.IDVOL = I.IDVOL AND COALESCE(I.ANULAT, '') <> 'DA' "
                       "AND TRIM(COALESCE(V.LOCALIT, '')) <> '' LIMIT 1")
            .arg(HeadRowSql(QStringLiteral("C.IDID"), QStringLiteral("C.ANUL"))));
    q.bindAll({dialog.year, dialog.idid, cnp});
    if (!q.exec()) {
        *error = q.lastError();
        return {};
    }
    // No row gives an empty question with the empty last error, which the caller reads as no
    // duplicate.
    if (!q.next()) {
        *error = q.lastError();
        return {};
    }
    return QStringLiteral("CNP-ul deja exista loc.%1 TIP %2 Vol. %3 Poz. %4, %5\rContinuam asa ?")
        .arg(q.value(4).toString())
        .arg(q.value(5).toLongLong())
        .arg(q.value(6).toLongLong())
        .arg(q.value(3).toLongLong())
        .arg(ComposeFullName(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()));
}

// Whether the household has another living spouse than the member of the
// opened row.
bool livingSpouse(dbase::Database& db, const MemberDialog& dialog, QString* error)
{
    // Leaving out the opened row lets an existing spouse be edited without counting against
    // itself.
    dbase::Query q =
        db.query(QStringLiteral("SELECT NUME, INIT, PRENUME FROM CAP1 WHERE IDID = ? AND ANUL = ? "
                                "AND COD = '2' AND DECEDAT = 'NU' AND RAND <> ? LIMIT 1"));
    q.bindAll({dialog.idid, dialog.year, dialog.openedRow});
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    // `error` is set even when the query succeeds, so the caller can tell "no spouse" from a
    // failed read.
    const bool found = q.next();
    *error = q.lastError();
    return found;
}

} // namespace

CommandResult CheckMember(dbase::Database& db, const MemberDialog& dialog, MemberInput* input,
                          const Answers& answers, const QDate& today)
{
    cleanInput(input);
    // When the row field is disabled, the opened row replaces whatever number came in.
    if (!dialog.rowEditable()) {
        input->row = dialog.openedRow; // the field is disabled
    }
    if (input->row < 1) {
        return refuse(Notice::balloon(QStringLiteral("NrRand"), QStringLiteral("Numar rand incorect!")));
    }
    // A new or renumbered row cannot take row 1.
    if (dialog.rowEditable() && input->row == 1) {
        return refuse(
            Notice::balloon(QStringLiteral("NrRand"), QStringLiteral("Nu puteti inlocui linia 1!")));
    }
    // Lengths are taken after cleaning: "ION" passes and "IO" is refused.
    if (input->surname.size() <= 2) {
        return refuse(Notice::balloon(QStringLiteral("Nume"), QStringLiteral("Nume incorect!")));
    }
    if (input->givenNames.size() <= 2) {
        return refuse(Notice::balloon(QStringLiteral("Prenume"), QStringLiteral("Prenume incorect!")));
    }
    const bool hasCnp = !input->cnp.isEmpty();
    if (hasCnp && !GetCorect(input->cnp)) {
        return refuse(Notice::balloon(QStringLiteral("CNP"), QStringLiteral("CNP incorect!")));
    }
    // An invalid `today` falls back to the clock. With today the 10th, a birth date on the 9th or
    // later is refused.
    const QDate day = today.isValid() ? today : platform::now().date();
    if (input->birthDate.isValid() && input->birthDate >= day.addDays(-1)) {
        return refuse(Notice::balloon(QStringLiteral("DataN"), QStringLiteral("Data nasterii e aiurea!")));
    }

    QString error;
    HouseholdHead head;
    if (!ReadHead(db, dialog.idid, dialog.year, &head, &error)) {
        return unchanged(QStringLiteral("Nu am putut citi membrii gospodariei."), error);
    }
    // The dialog was opened for the head (or, adding to a household without
    // members, for its first row, which becomes the head).
    const bool forHead = dialog.openedRow == head.row;
    const int code = KinshipCode(input->kinship);
    // Another member may take the head's code only when the current head row is missing or
    // deceased.
    if (code == HeadCode && !forHead && head.alive()) {
        return refuse(Notice::balloon(QStringLiteral("Denum"),
                                      QStringLiteral("Exista deja un cap de gospodarie in viata!")));
    }
    // The corrected kinship goes back through `input`, so the window shows it and the user has to
    // save again.
    if (forHead && code != HeadCode) {
        input->kinship = kHead;
        return refuse(
            Notice::balloon(QStringLiteral("Denum"),
                            QStringLiteral("Nu puteti lasa gospodaria fara cap!\rV-am corectat eu...")));
    }
    // The head's own CNP is not searched here; the identification dialog checks it.
    if (hasCnp && !forHead && !answers.yes(Question::DuplicateCnp)) {
        const QString question = duplicateCnp(db, dialog, input->cnp, &error);
        if (!error.isEmpty()) {
            return unchanged(QStringLiteral("Nu am putut cauta CNP-ul in registru."), error);
        }
        if (!question.isEmpty()) {
            return ask(Question::DuplicateCnp, QStringLiteral("Adaugare membru"), question);
        }
    }
    // A deceased spouse is never checked against the others.
    if (code == SpouseCode && !input->deceased && !answers.yes(Question::LivingSpouse)) {
        const bool found = livingSpouse(db, dialog, &error);
        if (!error.isEmpty()) {
            return unchanged(QStringLiteral("Nu am putut citi membrii gospodariei."), error);
        }
        if (found) {
            return ask(Question::LivingSpouse, QStringLiteral("Verificare persoana"),
                       QStringLiteral(
                           "Legile Romaniei nu permit mai multe sotii vii!!\rSunteti sigur ca e bine asa?"));
        }
    }
    // A default CommandResult means the entry may be written.
    return {};
}

} // namespace reg
