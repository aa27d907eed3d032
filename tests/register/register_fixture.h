/*
 * Builds a test database folder with the register's tables and fills it row by row with plain SQL,
 * so a test controls exactly which volumes, positions and members exist. The constructor creates
 * the schema and points the log target at the folder. The add methods insert into VOLUME,
 * IDENTIFICARE and CAP1, and members and history read rows and log actions back for comparison.
 * Two free helpers build a CNP with its control digit and turn a command result into a failure
 * message.
 */
#pragma once

// A data folder with the register's tables, filled by direct INSERTs: the
// volumes, positions and members a test needs.

#include "../dbase/fixture.h"
#include "register/command.h"
#include "store/change_log.h"
#include "store/schema_setup.h"

namespace fixture {

struct HouseholdRegister : Folder
{
    reg::LogTarget log;

    HouseholdRegister()
    {
        QStringList damaged;
        QString error;
        // The schema must be created before any insert; if creation fails, the test stops with the
        // error the store reports.
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        // Both log locations are the test folder, so log lines stay inside the temporary
        // directory.
        log.where = {dir.path(), dir.path()};
        log.userTag = QStringLiteral("test");
    }

    void addVolume(qint64 idvol, const QString& locality, int type, int volume, const QString& siruta = {})
    {
        // Every volume gets NRFILE 100 and POZSTART 1; only locality, type, SIRUTA and volume
        // number vary.
        QVERIFY2(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                         "VALUES (?, ?, ?, ?, ?, 100, 1)",
                         {idvol, locality, type, siruta, volume}),
                 qPrintable(db.lastError()));
    }

    void addPosition(qint64 idid, qint64 idvol, int position, const QString& name1 = {},
                     const QString& cancelled = QStringLiteral("NU"))
    {
        QVERIFY2(db.exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ROL, PAG, ANULAT, NUME1) "
                         "VALUES (?, ?, ?, '0', 0, ?, ?)",
                         {idid, idvol, position, cancelled, name1}),
                 qPrintable(db.lastError()));
    }

    void setIdentification(qint64 idid, const QString& column, const QVariant& value)
    {
        // The column name is pasted into the statement text while the value is bound, so column
        // must name a real IDENTIFICARE column.
        QVERIFY2(db.exec(QStringLiteral("UPDATE IDENTIFICARE SET %1 = ? WHERE IDID = ?").arg(column),
                         {value, idid}),
                 qPrintable(db.lastError()));
    }

    // A member: "SURNAME|INIT|Given" as name, COD and DENUM from the code.
    void addMember(qint64 idid, int year, int row, const QString& surname, const QString& givenNames,
                   const QString& cod, const QString& cnp = {},
                   const QString& deceased = QStringLiteral("NU"), const QString& initial = {},
                   const QDate& born = {})
    {
        // The list is indexed by the numeric code, so code "2" gives "sot/sotie". A code above 5,
        // or one that is not a number and reads as 0, gives an empty DENUM through value().
        static const QStringList denum{"",          "cap de gospodarie", "sot/sotie",
                                       "fiu/fiica", "alte rude",         "neinrudit"};
        QVERIFY2(
            db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, "
                    "DENUM, DATAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?)",
                    {idid, year, row, deceased, surname, initial, givenNames, cnp, cod,
                     denum.value(cod.toInt()), born}),
            qPrintable(db.lastError()));
    }

    // "RAND|NUME|PRENUME|COD" of the household's members in the year.
    QStringList members(qint64 idid, int year)
    {
        return rows(db, "SELECT RAND, NUME, PRENUME, COD FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND",
                    {idid, year});
    }

    QStringList history()
    {
        QList<store::LogLine> lines;
        store::ReadLog(db, &lines);
        QStringList actions;
        for (const store::LogLine& line : lines) {
            actions << line.action;
        }
        return actions;
    }
};

// A CNP of the first 12 digits and its control digit.
inline QString cnpWithControl(const QString& twelve)
{
    static const int key[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += twelve.at(i).digitValue() * key[i];
    }
    // The digits are weighted and summed, and the remainder mod 11 is the control digit, with 10
    // turned into 1. For 180010122114 the sum is 136 and the remainder 4, giving 1800101221144.
    return twelve + QString::number(sum % 11 == 10 ? 1 : sum % 11);
}

// What a result says, for failure messages.
inline QString describe(const reg::CommandResult& result)
{
    return QStringLiteral("status %1, control %2: %3")
        .arg(int(result.status))
        .arg(result.notice.control, result.notice.text);
}

} // namespace fixture
