#pragma once

#include "register/command_result.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace reg {

// "Date de identificare" of a register position: the identification row
// (Identificare) and the head's row of Cap1 for the reference year (the
// head of household or the legal representative, household_head.h).

// The person of the head's row of Cap1.
struct RowOnePerson
{
    QString surname;                   // Nume1 / NumeR
    QString initial;                   // Init1 / InitR
    QString givenNames;                // Prenume1 / PrenumeR
    QString cnp;                       // CNP1 / CNPR
    QString sex = QStringLiteral("M"); // "M" or "F"
    QDate birthDate;                   // null is the empty date
    bool deceased = false;
};

// Register types 1 and 2, dialog TModiIdentif.
struct PersonIdentification
{
    RowOnePerson head;
    // Block 1: the address in the register's locality.
    QString strada1, nr1, bloc1, scara1, etaj1, apart1, codExpl1, nui1;
    // Block 2: "Domiciliul stabil:".
    QString jud2, loc2, strada2, nr2, bloc2, scara2, etaj2, apart2, siruta2;
};

// Register types 3 and 4, dialog TModiIdentif2.
struct EntityIdentification
{
    // Block 3: the legal entity and its seat.
    QString nume3, jud3, loc3, siruta3, strada3, nr3, bloc3, scara3, etaj3, apart3;
    // Block R: the legal representative.
    RowOnePerson representative;
    QString locR, sirutaR, stradaR, nrR, blocR, scaraR, etajR, apartR, nuiR, cuiR;
    // Block 4 (type 4 only): the subunit.
    QString nume4, jud4, loc4, strada4, nr4, bloc4, scara4, etaj4, apart4, codExpl4;
};

// What the dialog shows for a position of type 1 or 2. False with a message
// for any other type or a position that no longer exists.
bool LoadPersonIdentification(dbase::Database& db, qint64 idid, int year, PersonIdentification* data,
                              QString* error = nullptr);

// What the dialog shows for a position of type 3 or 4; the county of the
// seat (type 3) or of the subunit (type 4) is the council's county, and empty
// localities and SIRUTA codes take the volume's.
bool LoadEntityIdentification(dbase::Database& db, qint64 idid, int year, const QString& councilCounty,
                              EntityIdentification* data, QString* error = nullptr);

// "&Memoreaza" of TModiIdentif: cleans the texts (the window shows them
// back), checks in order (CNP or fiscal code, the "Verificare CNP/CUI"
// question, names, the domicile locality of type 2) and writes the
// identification row and the head's row of Cap1 in one transaction.
CommandResult SavePersonIdentification(dbase::Database& db, qint64 idid, int year, PersonIdentification* data,
                                       const Answers& answers);

// "&Memoreaza" of TModiIdentif2: cleans, checks the representative's fiscal
// code and the unit's name; for type 4 an empty subunit takes the unit's
// name, county and locality and the dialog stays open (FieldsCompleted) so
// the next call saves. Writes the identification row and the head's row of
// Cap1 in one transaction.
CommandResult SaveEntityIdentification(dbase::Database& db, qint64 idid, int year,
                                       EntityIdentification* data);

// The suggestion lists of the dialog for the register type, by control name
// ("Strada1", "Etaj1", "Loc2" ...): the distinct values already used.
QHash<QString, QStringList> IdentificationSuggestions(dbase::Database& db, int type,
                                                      QString* error = nullptr);

// The localities whose SIRUTA code is looked up as they are typed.
enum class SirutaField
{
    Domicile,       // Loc2 -> Siruta2
    Unit,           // Loc3 -> Siruta3
    Representative, // LocR -> SirutaR
};
// The SIRUTA code already stored with this locality (cleaned first), or
// empty when the locality was not used before.
QString LookupSiruta(dbase::Database& db, SirutaField field, const QString& locality,
                     QString* error = nullptr);

} // namespace reg
