#pragma once

#include "register/command_result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace dbase {
class Database;
}

namespace reg {

// The person search "Cautare": every member of every position in the
// reference year, with the position they belong to, filtered as the clerk
// types.

// One member found, with the columns of the search list.
struct FoundPerson
{
    qint64 idid = 0;
    int rand = 0;
    QString locality; // LOCALIT, of the volume
    int type = 0;     // TIPRA
    int volume = 0;   // VOLUM
    int position = 0; // POZ
    QString rol;
    QString cod;
    QString cnp;
    QString deceased;     // DECEDAT
    QString memberName;   // NUMEP: surname and given names in capitals
    QString positionName; // NUMEG: NUME1, NUME3 or NUME4 by type
    QString domicile;     // LOCDOM
    QString address;      // ADRESA: "str.. nr.. bl.. sc.. et.. ap.."
    QString street;       // STRADA, in capitals
    QString number;       // NR

    // The key of the search list: IDID * 100 + RAND.
    qint64 personKey() const { return idid * 100 + rand; }
};

} // namespace reg

Q_DECLARE_TYPEINFO(reg::FoundPerson, Q_RELOCATABLE_TYPE);

namespace reg {

// The quick filter, the two check boxes and the order of the list.
struct PersonFilter
{
    QString memberName;        // NumeP: prefix of NUMEP
    QString positionName;      // NumeG: prefix of NUMEG
    QString street;            // Strada: prefix of STRADA
    QString number;            // Nr: the whole NR
    QString cnp;               // CNP: prefix
    QString domicile;          // LocDom: the whole LOCDOM; empty or the first item for any
    bool onlyHeads = false;    // DoarCapi: "Afiseaza numai capii de gospodarie"
    bool withDeceased = false; // SiDecedati: "Afiseaza si persoanele decedate"
    // The column clicked last: NUMEP, NUMEG, LOCALIT, TIPRA, VOLUM, POZ, ROL,
    // CNP, LOCDOM, ADRESA, STRADA, NR, COD, DECEDAT or IDID.
    QString orderBy = QStringLiteral("NUMEP");
};

// The first item of the domicile list, meaning any locality.
QString AnyDomicile();

// The statement that reads the members of a year (its one parameter), and
// how one of its rows becomes a FoundPerson.
QString PersonSearchSql();
FoundPerson FoundPersonFromColumns(const std::function<QVariant(int column)>& value);

// Every member of every position of type 1 to 4 in the year.
bool LoadPersons(dbase::Database& db, int year, QList<FoundPerson>* all, QString* error = nullptr);

// AnyDomicile(), then the localities of domicile of the list in Romanian
// order.
QStringList DomicileLocalities(const QList<FoundPerson>& all);

// The persons the filter lets through, in its order (texts in Romanian
// order). Prefixes and whole values are compared without regard to case,
// after CleanText.
QList<FoundPerson> FilterPersons(const QList<FoundPerson>& all, const PersonFilter& filter);

// The list of the search window: every member of the year, unfiltered. On
// an engine failure the statement and the error go to `errorFile` and the
// notice names that file.
CommandResult LoadSearchList(dbase::Database& db, int year, QList<FoundPerson>* all,
                             const QString& errorFile = {});

// Loads and filters in one call, failing as LoadSearchList does.
CommandResult FindPerson(dbase::Database& db, int year, const PersonFilter& filter, QList<FoundPerson>* shown,
                         const QString& errorFile = {});

// What the search hands back to its caller: the position to show and the
// member chosen. Before a choice: empty texts, type 0, IDID -1.
struct PersonChoice
{
    QString locality;
    int type = 0;
    int volume = 0;
    int position = 0;
    qint64 idid = -1;
    QString memberName;
};

// "&Am ales" on row `index` of the list shown: "Nu ati ales nimic!" on an
// empty list.
CommandResult ChoosePerson(const QList<FoundPerson>& shown, int index, PersonChoice* choice);

} // namespace reg
