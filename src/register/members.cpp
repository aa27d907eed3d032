/*
 * Reads and writes the members of one household for one year in table CAP1, keeping their row
 * numbers RAND a gapless run from 1. PrepareAddMember and LoadMember fill a MemberInput for the
 * dialog. AddMember and ModifyMember run CheckMember first, and all three commands then do their
 * updates and the history line inside one dbase::Transaction, committing only when every step
 * succeeded. Adding and moving open a slot by shifting later rows up one, and deleting or moving
 * out closes it by shifting them down. When the member saved is the head, the rows coded "1" are
 * demoted first and the name and CNP go into IDENTIFICARE.
 */
#include "register/members.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "register/household_head.h"
#include "register/household_lookup.h"
#include "register/person_text.h"
#include "store/change_log.h"

#include <algorithm>

namespace reg {

namespace {

// Above every real row number: a member being moved waits there.
constexpr int ParkingRow = 1000;

// The column order here is the index order readRow reads, 0 for RAND through 10 for MENTIUNI, and
// both queries that select these columns depend on it.
const QString kMemberColumns =
    QStringLiteral("RAND, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, DATAN, DECEDAT, MENTIUNI");

// Stores the message only when the caller passed an error pointer and always yields false, so
// callers can write return fail(...).
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Reads the current row of a query that selected kMemberColumns, by position. DATAN is parsed as
// ISO text, so a NULL or non-ISO value gives a null QDate.
MemberRow readRow(const dbase::Query& q)
{
    MemberRow m;
    m.row = q.value(0).toInt();
    m.surname = q.value(1).toString();
    m.initial = q.value(2).toString();
    m.givenNames = q.value(3).toString();
    m.cnp = q.value(4).toString();
    m.codSex = q.value(5).toString();
    m.cod = q.value(6).toString();
    m.kinship = q.value(7).toString();
    m.birthDate = QDate::fromString(q.value(8).toString(), Qt::ISODate);
    m.deceased = q.value(9).toString();
    m.remarks = q.value(10).toString();
    return m;
}

// The member of one row; false without error when there is none.
bool readMember(dbase::Database& db, qint64 idid, int year, int row, MemberRow* member, QString* error)
{
    dbase::Query q = db.query(
        QStringLiteral("SELECT %1 FROM CAP1 WHERE IDID = ? AND ANUL = ? AND RAND = ?").arg(kMemberColumns));
    q.bindAll({idid, year, row});
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    // With no row, the error is whatever the query reports. It is empty when the select simply
    // matched nothing, and callers use that to tell a missing member from a failed read.
    if (!q.next()) {
        return fail(error, q.lastError());
    }
    *member = readRow(q);
    return true;
}

// Because rows run 1..n without gaps, this count is also the highest row number in the year.
bool countRows(dbase::Database& db, qint64 idid, int year, int* count, QString* error)
{
    dbase::Query q = db.query(QStringLiteral("SELECT COUNT(*) FROM CAP1 WHERE IDID = ? AND ANUL = ?"));
    q.bindAll({idid, year});
    if (!q.exec() || !q.next()) {
        return fail(error, q.lastError());
    }
    *count = q.value(0).toInt();
    return true;
}

// This is the text stored in DECEDAT. LoadMember treats only "DA" as deceased.
QString deceasedText(bool deceased)
{
    return deceased ? QStringLiteral("DA") : QStringLiteral("NU");
}

// Any sex other than "F" is stored as code "1". LoadMember maps "1" or a non-numeric code back to
// "M" and any other number to "F".
QString sexCode(const QString& sex)
{
    return sex == QLatin1String("F") ? QStringLiteral("2") : QStringLiteral("1");
}

QString fullName(const MemberInput& input)
{
    return ComposeFullName(input.surname, input.initial, input.givenNames);
}

// The values of a member in the order NUME, INIT, PRENUME, CNP, CODSEX, COD,
// DENUM, DATAN, DECEDAT, MENTIUNI.
QVariantList memberValues(const MemberInput& input)
{
    // COD holds the numeric kinship code as text and DENUM the kinship text itself, so both are
    // derived from input.kinship.
    return {input.surname, input.initial,      input.givenNames,
            input.cnp,     sexCode(input.sex), QString::number(KinshipCode(input.kinship)),
            input.kinship, input.birthDate,    deceasedText(input.deceased),
            input.remarks};
}

// The former head of the household stays as "neinrudit".
bool demoteHead(dbase::Database& db, qint64 idid, int year, QString* error)
{
    // This rewrites every member coded "1" in the year, so callers must run it before writing the
    // new head's row, or the new head would be demoted as well.
    if (!db.exec(
            QStringLiteral("UPDATE CAP1 SET COD = '5', DENUM = ? WHERE IDID = ? AND COD = '1' AND ANUL = ?"),
            {KinshipList().last(), idid, year})) {
        return fail(error, db.lastError());
    }
    return true;
}

bool run(dbase::Database& db, const QString& sql, const QVariantList& values, QString* error)
{
    if (!db.exec(sql, values)) {
        return fail(error, db.lastError());
    }
    return true;
}

const QString kNotSaved = QStringLiteral("Persoana nu a fost memorata.");

} // namespace

QString MemberRow::fullName() const
{
    return ComposeFullName(surname, initial, givenNames);
}

QString MemberRow::birthDateText() const
{
    return BirthDateText(birthDate);
}

// The list is cleared first. An error raised while stepping is caught by checking lastError after
// the loop, and the rows already read stay in the list.
bool ListMembers(dbase::Database& db, qint64 idid, int year, QList<MemberRow>* rows, QString* error)
{
    rows->clear();
    dbase::Query q = db.query(
        QStringLiteral("SELECT %1 FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND").arg(kMemberColumns));
    q.bindAll({idid, year});
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    while (q.next()) {
        rows->append(readRow(q));
    }
    return q.lastError().isEmpty() || fail(error, q.lastError());
}

bool PrepareAddMember(dbase::Database& db, qint64 idid, int year, const QString& cursorSurname,
                      MemberInput* input, QString* error)
{
    // The proposed row is derived from the count, which relies on rows being gapless: with 3
    // members the proposed row is 4.
    int count = 0;
    if (!countRows(db, idid, year, &count, error)) {
        return false;
    }
    *input = MemberInput();
    input->row = count + 1;
    input->surname = cursorSurname;
    input->kinship = KinshipList().at(1);
    return true;
}

bool LoadMember(dbase::Database& db, qint64 idid, int year, int row, MemberInput* input, QString* error)
{
    MemberRow m;
    QString readError;
    // A missing row leaves readError empty and becomes the message that the person no longer
    // exists in the year. A database error is passed through unchanged.
    if (!readMember(db, idid, year, row, &m, &readError)) {
        return fail(error, readError.isEmpty() ? QStringLiteral("Persoana nu mai exista in anul selectat.")
                                               : readError);
    }
    *input = MemberInput();
    input->row = m.row;
    input->surname = m.surname;
    input->initial = m.initial;
    input->givenNames = m.givenNames;
    input->cnp = m.cnp;
    bool numeric = false;
    // CODSEX is trimmed and parsed. "1", "" or "X" give M, while " 2" or any other number, such as
    // 3, gives F.
    const int sex = m.codSex.trimmed().toInt(&numeric);
    input->sex = !numeric || sex == 1 ? QStringLiteral("M") : QStringLiteral("F");
    input->birthDate = m.birthDate;
    input->kinship = m.kinship;
    // Only "DA" after trimming marks the member deceased. Any other text, including an empty one,
    // reads as alive.
    input->deceased = m.deceased.trimmed() == QLatin1String("DA");
    input->remarks = m.remarks.trimmed();
    return true;
}

bool MakeRoomForRow(dbase::Database& db, qint64 idid, int year, int row, QString* error)
{
    // The row number is checked before anything shifts, and a free row, such as the one just past
    // the end, moves nothing. Example: with rows 1..3 and row 2 asked, rows 2 and 3 become 3 and
    // 4, leaving 2 empty.
    const QVariant taken =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CAP1 WHERE IDID = ? AND RAND = ? AND ANUL = ?"),
                  {idid, row, year});
    // A null scalar is taken as a failed query, not as a count of zero.
    if (taken.isNull()) {
        return fail(error, db.lastError());
    }
    if (taken.toLongLong() == 0) {
        return true;
    }
    return run(db,
               QStringLiteral("UPDATE CAP1 SET RAND = RAND + 1 WHERE IDID = ? AND RAND >= ? AND ANUL = ?"),
               {idid, row, year}, error);
}

bool CopyHeadToIdentification(dbase::Database& db, qint64 idid, const QString& fullName, const QString& cnp,
                              QString* error)
{
    PositionInfo position;
    if (!LoadPositionInfo(db, idid, &position, error)) {
        return false;
    }
    // Any other register type leaves IDENTIFICARE unchanged and still returns true.
    if (position.type == 1 || position.type == 2) {
        return run(db, QStringLiteral("UPDATE IDENTIFICARE SET NUME1 = ?, CNP1 = ? WHERE IDID = ?"),
                   {fullName, cnp, idid}, error);
    }
    if (position.type == 3 || position.type == 4) {
        return run(db, QStringLiteral("UPDATE IDENTIFICARE SET NUMER = ?, CUIR = ? WHERE IDID = ?"),
                   {fullName, cnp, idid}, error);
    }
    return true;
}

CommandResult AddMember(dbase::Database& db, const LogTarget& log, const MemberDialog& dialog,
                        MemberInput* input, const Answers& answers, const QDate& today)
{
    // The checks may change input or ask a question. Any result other than done is handed back as
    // it is, so the caller can show it or ask.
    CommandResult check = CheckMember(db, dialog, input, answers, today);
    if (!check.done()) {
        return check;
    }
    dbase::Transaction tx(db);
    QString error;
    PositionInfo position;
    int count = 0;
    // The position supplies the history suffix and the count caps the row. An inactive transaction
    // or a failed read stops here, before any write.
    if (!tx.isActive() || !LoadPositionInfo(db, dialog.idid, &position, &error) ||
        !countRows(db, dialog.idid, dialog.year, &count, &error)) {
        return unchanged(kNotSaved, error.isEmpty() ? db.lastError() : error);
    }
    // A number past the end would leave a gap in the rows.
    input->row = std::min(input->row, count + 1);
    const bool head = KinshipCode(input->kinship) == HeadCode;
    const QString name = fullName(*input);
    // Room is made before the insert so the new row never shares a RAND. Example: with 3 members
    // and row 9 asked, the row is cut to 4 above, nothing shifts, and the member is inserted as
    // row 4.
    bool ok = MakeRoomForRow(db, dialog.idid, dialog.year, input->row, &error);
    // Demotion must come before the insert: demoteHead rewrites every row coded "1", and that
    // would include the new head if its row already existed.
    if (ok && head) {
        ok = demoteHead(db, dialog.idid, dialog.year, &error) &&
             CopyHeadToIdentification(db, dialog.idid, name, input->cnp, &error);
    }
    ok =
        ok &&
        run(db,
            QStringLiteral("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, INIT, PRENUME, CNP, CODSEX, COD, "
                           "DENUM, DATAN, DECEDAT, MENTIUNI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{dialog.idid, dialog.year, input->row} + memberValues(*input), &error);
    // The history line is written in the same transaction, so it is committed only together with
    // the new member.
    ok = ok && store::WriteLog(db, log.where, log.userTag,
                               QStringLiteral("Adaugare persoana ") + name + position.logSuffix(), &error);
    if (!ok || !tx.commit()) {
        // The step's own error is preferred. A failed commit leaves it empty, and the text then
        // falls back to the database's last error.
        return unchanged(kNotSaved, error.isEmpty() ? db.lastError() : error);
    }
    return {};
}

CommandResult ModifyMember(dbase::Database& db, const LogTarget& log, const MemberDialog& dialog,
                           MemberInput* input, const Answers& answers, const QDate& today)
{
    CommandResult check = CheckMember(db, dialog, input, answers, today);
    if (!check.done()) {
        return check;
    }
    dbase::Transaction tx(db);
    QString error;
    PositionInfo position;
    MemberRow old;
    int count = 0;
    if (!tx.isActive() || !LoadPositionInfo(db, dialog.idid, &position, &error) ||
        !countRows(db, dialog.idid, dialog.year, &count, &error)) {
        return unchanged(kNotSaved, error.isEmpty() ? db.lastError() : error);
    }
    // The member is read as it stood when the dialog opened, so the history line names it by its
    // former name.
    if (!readMember(db, dialog.idid, dialog.year, dialog.openedRow, &old, &error)) {
        return unchanged(
            kNotSaved, error.isEmpty() ? QStringLiteral("Persoana nu mai exista in anul selectat.") : error);
    }
    // The member already counts among the rows, so the last valid row is count, not count + 1.
    input->row = std::min(input->row, count);
    const bool head = KinshipCode(input->kinship) == HeadCode;
    const QString name = fullName(*input);
    const QVariantList household{dialog.idid, dialog.year};
    bool ok =
        store::WriteLog(db, log.where, log.userTag,
                        QStringLiteral("Modifica persoana ") + old.fullName() + position.logSuffix(), &error);
    // The member saved as head is the only one coded "1": any other becomes
    // "neinrudit" (the member itself takes its code back below).
    if (ok && head) {
        ok = demoteHead(db, dialog.idid, dialog.year, &error);
    }
    // The move takes four steps: park the member at ParkingRow, close its gap by moving later rows
    // down, open a gap at the target by moving rows at or after it up, then write the parked row
    // back with its new number and values. Example: with rows 1..5, opened row 2 and target 4, old
    // rows 3, 4 and 5 become 2, 3 and 4, the row now numbered 4 moves to 5, and the member lands
    // at 4. The RAND < ParkingRow bounds keep the parked row out of both shifts.
    ok = ok &&
         run(db,
             QStringLiteral("UPDATE CAP1 SET RAND = %1 WHERE IDID = ? AND ANUL = ? AND RAND = ?")
                 .arg(ParkingRow),
             household + QVariantList{dialog.openedRow}, &error) &&
         run(db,
             QStringLiteral(
                 "UPDATE CAP1 SET RAND = RAND - 1 WHERE IDID = ? AND ANUL = ? AND RAND > ? AND RAND < %1")
                 .arg(ParkingRow),
             household + QVariantList{dialog.openedRow}, &error) &&
         run(db,
             QStringLiteral(
                 "UPDATE CAP1 SET RAND = RAND + 1 WHERE IDID = ? AND ANUL = ? AND RAND >= ? AND RAND < %1")
                 .arg(ParkingRow),
             household + QVariantList{input->row}, &error) &&
         run(db,
             QStringLiteral("UPDATE CAP1 SET RAND = ?, NUME = ?, INIT = ?, PRENUME = ?, CNP = ?, CODSEX = ?, "
                            "COD = ?, DENUM = ?, DATAN = ?, DECEDAT = ?, MENTIUNI = ? "
                            "WHERE IDID = ? AND ANUL = ? AND RAND = %1")
                 .arg(ParkingRow),
             QVariantList{input->row} + memberValues(*input) + household, &error);
    // The identification row is updated only after the member's new values are stored.
    if (ok && head) {
        ok = CopyHeadToIdentification(db, dialog.idid, name, input->cnp, &error);
    }
    if (!ok || !tx.commit()) {
        return unchanged(kNotSaved, error.isEmpty() ? db.lastError() : error);
    }
    return {};
}

CommandResult DeleteMember(dbase::Database& db, const LogTarget& log, qint64 idid, int year, int row,
                           const Answers& answers, int* cursorRow)
{
    const QString title = QStringLiteral("Stergere persoana");
    MemberRow member;
    QString error;
    // An empty error means there is no member at that row. That case is refused with a balloon on
    // the grid rather than reported as a failure.
    if (!readMember(db, idid, year, row, &member, &error)) {
        if (!error.isEmpty()) {
            return unchanged(QStringLiteral("Persoana nu a fost stearsa."), error);
        }
        return refuse(Notice::balloon(QStringLiteral("SMDBGrid1"), QStringLiteral("Nu aveti ce sterge!")));
    }
    HouseholdHead head;
    if (!ReadHead(db, idid, year, &head, &error)) {
        return unchanged(QStringLiteral("Persoana nu a fost stearsa."), error);
    }
    // The head row comes from ReadHead, so the member coded "1", or row 1 when no member is, can
    // never be deleted.
    if (row == head.row) {
        return refuse(Notice::message(title, QStringLiteral("Nu puteti sterge Capul de gospodarie!"),
                                      ButtonOK, KindEroare));
    }
    // Without a yes, the call ends by asking the question, and the caller repeats it with the
    // answer to go on.
    if (!answers.yes(Question::DeleteMember)) {
        return ask(Question::DeleteMember, title,
                   QStringLiteral("Doriti sa stergeti pe ") + member.fullName() + u'?', KindConfirmare);
    }
    dbase::Transaction tx(db);
    PositionInfo position;
    const QVariantList where{idid, row, year};
    // The history line is written before the delete, and the shift down after it closes the gap so
    // rows stay 1..n. The && chain skips every step after the first one that fails, and the commit
    // with them.
    const bool ok =
        tx.isActive() && LoadPositionInfo(db, idid, &position, &error) &&
        store::WriteLog(db, log.where, log.userTag,
                        QStringLiteral("Stergere persoana ") + member.fullName() + position.logSuffix(),
                        &error) &&
        run(db, QStringLiteral("DELETE FROM CAP1 WHERE IDID = ? AND RAND = ? AND ANUL = ?"), where, &error) &&
        run(db, QStringLiteral("UPDATE CAP1 SET RAND = RAND - 1 WHERE IDID = ? AND RAND > ? AND ANUL = ?"),
            where, &error);
    if (!ok || !tx.commit()) {
        return unchanged(QStringLiteral("Persoana nu a fost stearsa."),
                         error.isEmpty() ? db.lastError() : error);
    }
    // The cursor goes to the row before the deleted one and never below 1: deleting row 3 leaves
    // the cursor on row 2.
    if (cursorRow) {
        *cursorRow = std::max(1, row - 1);
    }
    return {};
}

} // namespace reg
