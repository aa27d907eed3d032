/*
 * Loads and saves the identification data of legal-entity positions, register types 3 and 4, with
 * the legal representative kept in the head's Cap1 row. One table drives the columns of blocks 3,
 * R and 4. Its subunit flag keeps block 4 out of type 3 writes, while CODEXPL4 is handled beside
 * the table both when loading and when saving. Loading fills defaults from the council's county
 * and the volume. Saving cleans and checks, and for type 4 may first fill the subunit from the
 * unit and return, so that a second call does the write.
 */
#include "common/text.h"
#include "dbase/database.h"
#include "register/household_lookup.h"
#include "register/identification.h"
#include "register/identification_rows.h"
#include "register/person_text.h"

#include <array>

namespace reg {

namespace {

// One text column of Identificare tied to the EntityIdentification member that holds it.
struct TextField
{
    const char* column;
    QString EntityIdentification::*member;
    bool subunit; // block 4, written for type 4 only
};

// Blocks 3, R and 4 in the order of the update.
constexpr std::array<TextField, 29> kEntityFields{{
    {"NUME3", &EntityIdentification::nume3, false},     {"JUD3", &EntityIdentification::jud3, false},
    {"LOC3", &EntityIdentification::loc3, false},       {"SIRUTA3", &EntityIdentification::siruta3, false},
    {"STRADA3", &EntityIdentification::strada3, false}, {"NR3", &EntityIdentification::nr3, false},
    {"BLOC3", &EntityIdentification::bloc3, false},     {"SCARA3", &EntityIdentification::scara3, false},
    {"ETAJ3", &EntityIdentification::etaj3, false},     {"APART3", &EntityIdentification::apart3, false},
    {"LOCR", &EntityIdentification::locR, false},       {"SIRUTAR", &EntityIdentification::sirutaR, false},
    {"STRADAR", &EntityIdentification::stradaR, false}, {"NRR", &EntityIdentification::nrR, false},
    {"BLOCR", &EntityIdentification::blocR, false},     {"SCARAR", &EntityIdentification::scaraR, false},
    {"ETAJR", &EntityIdentification::etajR, false},     {"APARTR", &EntityIdentification::apartR, false},
    {"NUIR", &EntityIdentification::nuiR, false},       {"CUIR", &EntityIdentification::cuiR, false},
    {"NUME4", &EntityIdentification::nume4, true},      {"JUD4", &EntityIdentification::jud4, true},
    {"LOC4", &EntityIdentification::loc4, true},        {"STRADA4", &EntityIdentification::strada4, true},
    {"NR4", &EntityIdentification::nr4, true},          {"BLOC4", &EntityIdentification::bloc4, true},
    {"SCARA4", &EntityIdentification::scara4, true},    {"ETAJ4", &EntityIdentification::etaj4, true},
    {"APART4", &EntityIdentification::apart4, true},
}};

bool isEntityType(int type)
{
    return type == 3 || type == 4;
}

const QString kNotSaved = QStringLiteral("Datele de identificare nu au fost memorate.");
const QString kNotEntity = QStringLiteral("Pozitia nu este a unei unitati cu personalitate juridica.");

} // namespace

bool LoadEntityIdentification(dbase::Database& db, qint64 idid, int year, const QString& councilCounty,
                              EntityIdentification* data, QString* error)
{
    PositionInfo position;
    if (!LoadPositionInfo(db, idid, &position, error)) {
        return false;
    }
    if (!isEntityType(position.type)) {
        if (error) {
            *error = kNotEntity;
        }
        return false;
    }
    // CODEXPL4 is not in the table, so it is added to the column list by hand.
    QStringList columns;
    for (const TextField& f : kEntityFields) {
        columns << QLatin1String(f.column);
    }
    columns << QStringLiteral("CODEXPL4");
    QHash<QString, QString> texts;
    if (!detail::LoadIdentificationTexts(db, idid, columns, &texts, error)) {
        return false;
    }
    *data = EntityIdentification();
    for (const TextField& f : kEntityFields) {
        data->*f.member = texts.value(QLatin1String(f.column));
    }
    data->codExpl4 = texts.value(QStringLiteral("CODEXPL4"));
    QString rowError;
    // LoadRowOne writes the representative only on success, so a year without a head row leaves
    // the defaults. Only a failure that comes with an error message stops the load.
    if (!detail::LoadRowOne(db, idid, year, &data->representative, &rowError) && !rowError.isEmpty()) {
        if (error) {
            *error = rowError;
        }
        return false;
    }
    // The county is always the council's and overrides the stored one. The locality, and for type
    // 3 the SIRUTA code, fall back to the volume's only when blank after trimming. Type 4 gets no
    // SIRUTA fallback, and its block 3 keeps the stored values.
    if (position.type == 3) {
        data->jud3 = councilCounty;
        if (data->loc3.trimmed().isEmpty()) {
            data->loc3 = position.locality;
        }
        if (data->siruta3.trimmed().isEmpty()) {
            data->siruta3 = position.siruta;
        }
    } else {
        data->jud4 = councilCounty;
        if (data->loc4.trimmed().isEmpty()) {
            data->loc4 = position.locality;
        }
    }
    return true;
}

CommandResult SaveEntityIdentification(dbase::Database& db, qint64 idid, int year, EntityIdentification* data)
{
    // Entity texts are only cleaned and keep their case, unlike the person dialog's fields, which
    // go to capitals.
    detail::CleanPerson(&data->representative);
    for (const TextField& f : kEntityFields) {
        data->*f.member = common::CleanText(data->*f.member);
    }
    data->codExpl4 = common::CleanText(data->codExpl4);

    QString error;
    PositionInfo position;
    if (!LoadPositionInfo(db, idid, &position, &error)) {
        return unchanged(kNotSaved, error);
    }
    if (!isEntityType(position.type)) {
        return unchanged(kNotSaved, kNotEntity);
    }
    // An empty fiscal code passes; a non-empty one must be a valid CNP or CUI.
    if (!data->cuiR.isEmpty() && !detail::IsCnpOrFiscalCode(data->cuiR)) {
        return refuse(
            Notice::balloon(QStringLiteral("CUIR"), QStringLiteral("Asta nu e nici CNP, nici CUI!")));
    }
    if (data->nume3.isEmpty()) {
        return refuse(
            Notice::balloon(QStringLiteral("Nume3"), QStringLiteral("Lipseste Denumirea unitatii!")));
    }
    const bool subunit = position.type == 4;
    // For example, a unit "X SRL" in county "C" and locality "L" with a blank subunit: the subunit
    // becomes "X SRL" in county "C", and takes locality "L" if its own is blank. Nothing is
    // written yet; FieldsCompleted keeps the dialog open, and the next call finds nume4 set and
    // saves.
    if (subunit && data->nume4.isEmpty()) {
        data->nume4 = data->nume3;
        data->jud4 = data->jud3;
        if (data->loc4.isEmpty()) {
            data->loc4 = data->loc3;
        }
        return refuse(CommandStatus::FieldsCompleted, {});
    }

    const RowOnePerson& rep = data->representative;
    // NUMER takes the representative's composed full name.
    QStringList sets{QStringLiteral("NUMER = ?")};
    QVariantList values{ComposeFullName(rep.surname, rep.initial, rep.givenNames)};
    for (const TextField& f : kEntityFields) {
        // Type 3 skips the block-4 columns, so their stored values stay untouched.
        if (!f.subunit || subunit) {
            sets << QLatin1String(f.column) + QStringLiteral(" = ?");
            values << data->*f.member;
        }
    }
    if (subunit) {
        sets << QStringLiteral("CODEXPL4 = ?");
        values << data->codExpl4;
    }
    if (!detail::SaveIdentification(db, idid, year, sets, values, rep, &error)) {
        return unchanged(kNotSaved, error);
    }
    return {};
}

} // namespace reg
