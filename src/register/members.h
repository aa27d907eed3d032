#pragma once

#include "register/command.h"

#include <QDate>
#include <QList>
#include <QString>

namespace dbase {
class Database;
}

namespace reg {

// Chapter 1: the members of a household for one reference year, rows 1..n
// without gaps. The head of household (for legal entities, the legal
// representative) is the member coded "1", row 1 only when none is
// (household_head.h).

// One member as the dialog "Componenta gospodariei" holds it.
struct MemberInput
{
    int row = 0;                       // NrRand
    QString surname;                   // Nume
    QString initial;                   // Init
    QString givenNames;                // Prenume
    QString cnp;                       // CNP
    QString sex = QStringLiteral("M"); // Sex: "M" or "F"
    QDate birthDate;                   // DataN; null is the empty date
    QString kinship;                   // Denum: a text of KinshipList()
    bool deceased = false;             // Decedat
    QString remarks;                   // Mentiuni
};

// The run of the dialog a check belongs to: the household, the year and the
// row number the dialog was opened with (the proposed row when adding).
struct MemberDialog
{
    qint64 idid = 0;
    int year = 0;
    int openedRow = 0;

    // Row 1 cannot be renumbered, and no other row may become row 1.
    bool rowEditable() const { return openedRow != 1; }
};

// A row of page 3.
struct MemberRow
{
    int row = 0;
    QString surname;
    QString initial;
    QString givenNames;
    QString cnp;
    QString codSex;
    QString cod;
    QString kinship; // DENUM
    QDate birthDate;
    QString deceased; // "NU" / "DA"
    QString remarks;

    QString fullName() const;      // NUMEAF
    QString birthDateText() const; // DATANAF
};

// The members of the household in the year, by row.
bool ListMembers(dbase::Database& db, qint64 idid, int year, QList<MemberRow>* rows,
                 QString* error = nullptr);

// The dialog of "Adau&ga persoana": the proposed row (rows + 1), the surname
// of the member under the cursor, "sot/sotie", alive. Open the dialog with
// the proposed row as MemberDialog::openedRow.
bool PrepareAddMember(dbase::Database& db, qint64 idid, int year, const QString& cursorSurname,
                      MemberInput* input, QString* error = nullptr);
// The dialog of "Modi&fica persoana" for the member of that row: sex and
// birth date as stored, not as derived from the CNP.
bool LoadMember(dbase::Database& db, qint64 idid, int year, int row, MemberInput* input,
                QString* error = nullptr);

// The checks of "&Memoreaza", in order. Cleans the texts of `input` (the
// window shows them back) and may set the relationship back to
// "cap de gospodarie" when the dialog was opened for the head. `today` is
// for the birth date check.
CommandResult CheckMember(dbase::Database& db, const MemberDialog& dialog, MemberInput* input,
                          const Answers& answers, const QDate& today = {});

// "Adau&ga persoana" once the dialog accepts: the checks, then in one
// transaction room at the chosen row, the former head made "neinrudit" when
// the new member is the head (whose name and CNP then go into the
// identification row), the new row and its history line. On Done,
// input->row is the member's row; a row past the end becomes the next free
// one.
CommandResult AddMember(dbase::Database& db, const LogTarget& log, const MemberDialog& dialog,
                        MemberInput* input, const Answers& answers, const QDate& today = {});

// "Modi&fica persoana": the checks, then in one transaction the history line
// with the former name, any other member coded "1" made "neinrudit" when
// this member is saved as the head, the member moved to its new row and
// changed, and the identification row updated when it is the head. On
// Done, input->row is the member's row.
CommandResult ModifyMember(dbase::Database& db, const LogTarget& log, const MemberDialog& dialog,
                           MemberInput* input, const Answers& answers, const QDate& today = {});

// "St&erge persoana" for the member of `row`: refused for the head (coded
// "1", or row 1 when no member is), asked for, then in one transaction the
// history line, the row deleted and the rows after it moved up. Only this
// year changes. On Done, *cursorRow is the row to show (the one before).
CommandResult DeleteMember(dbase::Database& db, const LogTarget& log, qint64 idid, int year, int row,
                           const Answers& answers, int* cursorRow = nullptr);

// When the household has a row `row` in the year, moves it and every later
// row one down.
bool MakeRoomForRow(dbase::Database& db, qint64 idid, int year, int row, QString* error = nullptr);

// Writes the head's full name and CNP into the identification row: NUME1 and
// CNP1 for register types 1 and 2, NUMER and CUIR for types 3 and 4.
bool CopyHeadToIdentification(dbase::Database& db, qint64 idid, const QString& fullName, const QString& cnp,
                              QString* error = nullptr);

} // namespace reg
