/*
 * Builds the population and street lists as QueryList descriptions and hands each one to
 * WriteQueryList, which counts the rows, fills the template and saves it. The person and family
 * lists start from kLivingMembers, so their first bound parameter is always the year. Every later
 * `?` is appended together with its value, in the same order. The street lists join the type 1 and
 * type 3 addresses from streetsOf and bind no parameters. Header markers carry the chosen
 * criteria, and each list names its own message for an empty result.
 */
#include "documents/population.h"

#include "documents/population_list.h"

namespace documents {

namespace {

// Shown for any criterion left unset: the locality marker when no locality is chosen, and the sex
// text for PersonSex::Any.
const QString kAny = QStringLiteral("* indiferent *");

// The form the headers show, e.g. 31.12.1899.
QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Dates are kept as "yyyy-MM-dd", so they compare as texts.
QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// A household of the locality: register type 1, position not cancelled,
// with its members (`C`) of the year.
const QString kLivingMembers =
    QStringLiteral("FROM CAP1 C JOIN IDENTIFICARE I ON C.IDID = I.IDID JOIN VOLUME V ON I.IDVOL = V.IDVOL "
                   "WHERE C.ANUL = ? AND V.TIPRA = 1 AND COALESCE(I.ANULAT, '') <> 'DA' "
                   "AND COALESCE(C.DECEDAT, '') <> 'DA'");

// Households (type 1) and legal entities (type 3) with the street of their
// address in the locality, localities and streets in capitals.
QString streetsOf()
{
    // The %1 stands for the type in every place. With 1 the query reads STRADA1, NR1 and NUME1 and
    // tags the rows TIPRA 1; with 3 it reads the same columns ending in 3. A NULL ANULAT counts as
    // not cancelled.
    const QString one =
        QStringLiteral("SELECT UPPER(V.LOCALIT) AS LOCALIT, UPPER(I.STRADA%1) AS STRADA, I.NR%1 AS NR, "
                       "I.NUME%1 AS NUME, %1 AS TIPRA FROM IDENTIFICARE I JOIN VOLUME V ON I.IDVOL = V.IDVOL "
                       "WHERE V.TIPRA = %1 AND COALESCE(I.ANULAT, '') <> 'DA'");
    // UNION ALL keeps duplicates, so two entries with the same locality, street and number both
    // stay and both count in WriteStreets.
    return one.arg(1) + QStringLiteral(" UNION ALL ") + one.arg(3);
}

} // namespace

QString PersonSexText(PersonSex sex)
{
    switch (sex) {
    case PersonSex::Male:
        return QStringLiteral("masculin");
    case PersonSex::Female:
        return QStringLiteral("feminin");
    // Falls through to the shared "* indiferent *" text, the same text the locality marker uses.
    case PersonSex::Any:
        break;
    }
    return kAny;
}

// The header date when no lower bound is given. WritePopulationRecord ignores a bornFrom up to
// 10.01.1900, so this day never filters.
QDate NoBirthBound()
{
    return QDate(1899, 12, 31);
}

ReportResult WritePopulationRecord(dbase::Database& db, const common::ReportPlaces& places, int year,
                                   const PopulationSelection& selection, ReportProgress* progress,
                                   const std::function<void(const QString&)>& open)
{
    QueryList list;
    list.title = QStringLiteral("Evidenta populatiei");
    list.templateName = QLatin1String(kPopulationTemplate);
    list.progressText = QStringLiteral("Creez Lista...");
    list.sql =
        QStringLiteral("SELECT COALESCE(C.NUME, '') || ' ' || COALESCE(C.INIT, '') || '. ' || "
                       "COALESCE(C.PRENUME, '') AS NUMEP, C.CNP AS CNP, C.DATAN AS DATAN, I.POZ AS POZ, "
                       "I.STRADA1 AS STRADA1, I.NR1 AS NR1, I.BLOC1 AS BLOC1, I.SCARA1 AS SCARA1, "
                       "I.ETAJ1 AS ETAJ1, I.APART1 AS APART1, V.VOLUM AS VOLUM, V.LOCALIT AS LOCALIT ") +
        kLivingMembers;
    // The year fills the only placeholder in kLivingMembers, so it must be bound before any
    // condition appended below.
    list.params << year;
    // An empty locality adds no condition, and the header then shows "* indiferent *".
    if (!selection.locality.isEmpty()) {
        list.sql += QStringLiteral(" AND V.LOCALIT = ?");
        list.params << selection.locality;
    }
    if (selection.sex != PersonSex::Any) {
        list.sql += QStringLiteral(" AND C.CODSEX = ?");
        // The sex is bound as the text code "1" or "2", never as a number.
        list.params << (selection.sex == PersonSex::Male ? QStringLiteral("1") : QStringLiteral("2"));
    }
    // For example, the dialog's default 31.12.1899 or a date of 05.01.1900 adds no lower bound,
    // while 11.01.1900 adds C.DATAN >= '1900-01-11'.
    if (selection.bornFrom.isValid() && selection.bornFrom > QDate(1900, 1, 10)) {
        list.sql += QStringLiteral(" AND C.DATAN >= ?");
        list.params << isoDate(selection.bornFrom);
    }
    // The upper bound is added in every case. ISO texts compare in date order, e.g. '1985-03-02'
    // <= '1990-12-31'.
    list.sql += QStringLiteral(" AND C.DATAN <= ?");
    list.params << isoDate(selection.bornTo);
    // NUMEP is the alias of the name built in the SELECT, so the list sorts by the shown text,
    // e.g. "POP I. ION".
    list.sql +=
        QStringLiteral(" ORDER BY V.LOCALIT COLLATE ROMANIAN, NUMEP COLLATE ROMANIAN, V.VOLUM, I.POZ");
    // The header still shows an early bornFrom such as 05.01.1900, even though no lower bound was
    // bound for it; only an invalid date is shown as 31.12.1899.
    const QDate from = selection.bornFrom.isValid() ? selection.bornFrom : NoBirthBound();
    list.markers = {
        {QStringLiteral("#LOCALITATEA"), selection.locality.isEmpty() ? kAny : selection.locality},
        {QStringLiteral("#SEX"), PersonSexText(selection.sex)},
        {QStringLiteral("#DATANASTERII"),
         shortDate(from) + QStringLiteral(" - ") + shortDate(selection.bornTo)}};
    list.nothingText = QStringLiteral("Nu exista persoane care sa corespunda criteriilor alese!");
    return WriteQueryList(db, places, list, progress, open);
}

ReportResult WritePersonsByBirth(dbase::Database& db, const common::ReportPlaces& places, int year,
                                 const QDate& first, const QDate& last, ReportProgress* progress,
                                 const std::function<void(const QString&)>& open)
{
    const QString period = shortDate(first) + QStringLiteral(" - ") + shortDate(last);
    QueryList list;
    list.title = QStringLiteral("Lista persoane dupa varsta");
    list.templateName = QLatin1String(kPersonsByBirthTemplate);
    list.progressText = QStringLiteral("Creez Lista...");
    // One row per household, however its other columns read.
    list.sql = QStringLiteral("SELECT I.POZ AS POZ, I.NUME1 AS NUME1, I.ROL AS ROL, V.LOCALIT AS LOCALIT, "
                              "V.VOLUM AS VOLUM, COUNT(*) AS NRP ") +
               kLivingMembers +
               QStringLiteral(" AND C.DATAN >= ? AND C.DATAN <= ? GROUP BY I.IDID "
                              "ORDER BY V.LOCALIT COLLATE ROMANIAN, I.ROL, V.VOLUM, I.POZ");
    // The order matches the placeholders: first the year inside kLivingMembers, then the two birth
    // bounds appended after it.
    list.params << year << isoDate(first) << isoDate(last);
    list.markers = {{QStringLiteral("#NASCUTE"), QStringLiteral("nascute in perioada ") + period}};
    // Both the header and the refusal repeat the period, e.g. "nascute in perioada 01.01.2000 -
    // 31.12.2005".
    list.nothingText = QStringLiteral("Nu exista persoane nascute in perioada ") + period + u'!';
    return WriteQueryList(db, places, list, progress, open);
}

ReportResult WriteFamilySizes(dbase::Database& db, const common::ReportPlaces& places, int year,
                              ReportProgress* progress, const std::function<void(const QString&)>& open)
{
    QueryList list;
    list.title = QStringLiteral("Centralizator Familii");
    list.templateName = QLatin1String(kFamilySizesTemplate);
    list.progressText = QStringLiteral("Creez Centralizatorul...");
    // The inner query gives one row per household with its living members counted. The outer query
    // groups those rows again, so two households of 3 members in one locality give the row
    // (locality, 3, 2).
    list.sql =
        QStringLiteral("SELECT LOCALIT, NRM, COUNT(*) AS NRFAM FROM "
                       "(SELECT V.LOCALIT AS LOCALIT, COUNT(*) AS NRM ") +
        kLivingMembers +
        QStringLiteral(" GROUP BY I.IDID) GROUP BY LOCALIT, NRM ORDER BY LOCALIT COLLATE ROMANIAN, NRM");
    list.params << year;
    // The year is both the only bound parameter and the text of the #ANULX header.
    list.markers = {{QStringLiteral("#ANULX"), QStringLiteral("anul ") + QString::number(year)}};
    list.nothingText = QStringLiteral("Nu exista familii cu membri in viata in anul %1!").arg(year);
    return WriteQueryList(db, places, list, progress, open);
}

ReportResult WriteStreetsByHousehold(dbase::Database& db, const common::ReportPlaces& places,
                                     const store::SettingsLocation& where, ReportProgress* progress,
                                     const std::function<void(const QString&)>& open)
{
    QueryList list;
    list.title = QStringLiteral("Nomenclator stradal");
    list.templateName = QLatin1String(kStreetsByHouseholdTemplate);
    list.progressText = QStringLiteral("Creez Nomenclatorul...");
    // There are no parameters, so the street lists do not depend on the year. Sorting on TIPRA
    // first puts every household before the legal entities.
    list.sql = QStringLiteral("SELECT NUME, STRADA, NR, TIPRA, LOCALIT FROM (%1) ORDER BY TIPRA, "
                              "LOCALIT COLLATE ROMANIAN, STRADA COLLATE ROMANIAN, NR, NUME COLLATE ROMANIAN")
                   .arg(streetsOf());
    // The header names the commune from the CONST/COMUNA setting, not from the rows.
    list.markers = {{QStringLiteral("#LOCALITATEA"),
                     store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("COMUNA"))}};
    list.nothingText = QStringLiteral("Nu exista gospodarii in registru!");
    return WriteQueryList(db, places, list, progress, open);
}

ReportResult WriteStreets(dbase::Database& db, const common::ReportPlaces& places,
                          const store::SettingsLocation& where, ReportProgress* progress,
                          const std::function<void(const QString&)>& open)
{
    QueryList list;
    list.title = QStringLiteral("Nomenclator stradal");
    list.templateName = QLatin1String(kStreetsTemplate);
    list.progressText = QStringLiteral("Creez Nomenclatorul...");
    // Grouping on the capitalised texts merges "Str. Mare" and "STR. MARE". NRLOC counts every
    // household and entity on the street, duplicates included.
    list.sql = QStringLiteral("SELECT LOCALIT, STRADA, COUNT(*) AS NRLOC FROM (%1) GROUP BY LOCALIT, STRADA "
                              "ORDER BY LOCALIT COLLATE ROMANIAN, STRADA COLLATE ROMANIAN")
                   .arg(streetsOf());
    list.markers = {{QStringLiteral("#LOCALITATEA"),
                     store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("COMUNA"))}};
    list.nothingText = QStringLiteral("Nu exista gospodarii in registru!");
    return WriteQueryList(db, places, list, progress, open);
}

} // namespace documents
