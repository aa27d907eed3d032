/*
 * Reads and writes the rows shared by both identification dialogs: the identification row's named
 * text columns and the head's Cap1 row, located through HeadRowSql. SaveIdentification updates the
 * identification row and then the head row inside one transaction, and commits only when both
 * succeed. Also holds the name cleaning and the CNP or fiscal-code test used by both dialogs.
 */
#include "register/identification_rows.h"

#include "common/checks.h"
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/cnp.h"
#include "register/household_head.h"

namespace reg::detail {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// The head's row of Cap1 for the year takes the person.
bool saveRowOne(dbase::Database& db, qint64 idid, int year, const RowOnePerson& person, QString* error)
{
    // The values follow the SET list, then the WHERE clause: idid and year appear twice, the
    // second pair for HeadRowSql's parameters. Sex "F" is written as code "2" and anything else as
    // "1"; deceased is written as "DA" or "NU". These are the codes LoadRowOne reads back.
    const QVariantList values{person.surname,
                              person.givenNames,
                              person.initial,
                              person.cnp,
                              person.sex == QLatin1String("F") ? QStringLiteral("2") : QStringLiteral("1"),
                              person.birthDate,
                              person.deceased ? QStringLiteral("DA") : QStringLiteral("NU"),
                              idid,
                              year,
                              idid,
                              year};
    // When the year has no Cap1 row, this UPDATE matches nothing and still succeeds, so only the
    // identification row changes.
    if (!db.exec(QStringLiteral("UPDATE CAP1 SET NUME = ?, PRENUME = ?, INIT = ?, CNP = ?, CODSEX = ?, "
                                "DATAN = ?, DECEDAT = ? WHERE IDID = ? AND ANUL = ? AND RAND = ") +
                     HeadRowSql(),
                 values)) {
        return fail(error, db.lastError());
    }
    return true;
}

} // namespace

bool LoadRowOne(dbase::Database& db, qint64 idid, int year, RowOnePerson* person, QString* error)
{
    dbase::Query q =
        db.query(QStringLiteral("SELECT CNP, NUME, INIT, PRENUME, DECEDAT, CODSEX, DATAN FROM CAP1 "
                                "WHERE IDID = ? AND ANUL = ? AND RAND = ") +
                 HeadRowSql());
    q.bindAll({idid, year, idid, year});
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    // No row gives false with the empty last error, which lets callers tell "no row that year"
    // from a failure.
    if (!q.next()) {
        return fail(error, q.lastError());
    }
    person->cnp = q.value(0).toString();
    person->surname = q.value(1).toString();
    person->initial = q.value(2).toString();
    person->givenNames = q.value(3).toString();
    person->deceased = q.value(4).toString().trimmed() == QLatin1String("DA");
    // Only code "1" reads as "M"; any other code, empty included, reads as "F".
    person->sex =
        q.value(5).toString().trimmed() == QLatin1String("1") ? QStringLiteral("M") : QStringLiteral("F");
    // A date that is not in ISO form gives a null QDate, the empty date.
    person->birthDate = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    return true;
}

bool SaveIdentification(dbase::Database& db, qint64 idid, int year, const QStringList& sets,
                        QVariantList values, const RowOnePerson& person, QString* error)
{
    // idid is appended as the last value, for the WHERE clause. `values` is taken by value, so the
    // caller's list stays as it was.
    values << idid;
    dbase::Transaction tx(db);
    if (!tx.isActive() ||
        !db.exec(
            QStringLiteral("UPDATE IDENTIFICARE SET %1 WHERE IDID = ?").arg(sets.join(QStringLiteral(", "))),
            values)) {
        return fail(error, db.lastError());
    }
    // Returning here leaves the transaction uncommitted, so the identification update is not
    // committed either.
    if (!saveRowOne(db, idid, year, person, error)) {
        return false;
    }
    // A failed commit reports the engine's error.
    return tx.commit() || fail(error, db.lastError());
}

void CleanPerson(RowOnePerson* person)
{
    person->surname = common::CleanText(person->surname).toUpper();
    // The initial keeps one capital letter: "ion" becomes "I".
    person->initial = common::CleanText(person->initial).toUpper().left(1);
    person->givenNames = common::CapitalizeWords(person->givenNames);
    person->cnp = common::CleanText(person->cnp);
    person->sex =
        person->sex.trimmed().toUpper() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("M");
}

bool IsCnpOrFiscalCode(const QString& code)
{
    // Accepts a code that passes either the CNP check or the fiscal-code check.
    return GetCorect(code) || common::IsValidFiscalCode(code);
}

bool LoadIdentificationTexts(dbase::Database& db, qint64 idid, const QStringList& columns,
                             QHash<QString, QString>* values, QString* error)
{
    // Column names are joined straight into the SELECT, so they must be real column names of
    // Identificare.
    dbase::Query q = db.query(
        QStringLiteral("SELECT %1 FROM IDENTIFICARE WHERE IDID = ?").arg(columns.join(QStringLiteral(", "))));
    q.bind(0, idid);
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    if (!q.next()) {
        return fail(error, q.lastError().isEmpty() ? QStringLiteral("Pozitia nu mai exista in registru.")
                                                   : q.lastError());
    }
    // Values are keyed by the requested names, in the order they were asked for.
    for (int i = 0; i < columns.size(); ++i) {
        values->insert(columns.at(i), q.value(i).toString());
    }
    return true;
}

} // namespace reg::detail
