/*
 * Builds a throwaway register for the report tests: a temporary home folder with a Data folder
 * inside it, a database opened there with its schema created, the commune setting written, two
 * volumes and three households. Tests add rows with exec and set, and run reports over the data
 * through places and totals. Each Register owns its QTemporaryDir, so the folder and everything
 * written under it are removed when the object is destroyed.
 */
#pragma once

// A small register for the report tests: volume 1 of ARINI (type 1) with
// households A and B, volume 2 of VALEA (type 2) with household C; chapter
// values stored directly, in the units the tables keep.

#include "dbase/database.h"
#include "documents/totals.h"
#include "register/positions.h"
#include "store/schema_setup.h"
#include "store/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Cell
{
    int row = 0;
    int column = 0;
};

struct Register
{
    QTemporaryDir home;
    QString data;
    dbase::Database db;
    store::SettingsLocation where;
    // Household ids returned by CreatePosition: a and b are in volume 1 and c is in volume 2. An
    // id stays 0 when creation failed.
    qint64 a = 0, b = 0, c = 0;

    Register()
    {
        // QVERIFY only returns from the constructor, so a failed check records the failure and
        // leaves a partly built register.
        QVERIFY(home.isValid());
        data = QDir(home.path()).filePath(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(data));
        QVERIFY2(db.open(data), qPrintable(db.lastError()));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        where = {data, data};
        QVERIFY(store::WriteSetting(where, "CONST", "COMUNA", "BUCIUM"));
        // Volume 1 is ARINI with TIPRA 1 and volume 2 is VALEA with TIPRA 2. Both have NRFILE 100
        // and POZSTART 1.
        exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
             "VALUES (1, 'ARINI', 1, '', 1, 100, 1)");
        exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
             "VALUES (2, 'VALEA', 2, '', 4, 100, 1)");
        // Positions 1 and 2 of volume 1 and position 1 of volume 2. A failed creation only warns,
        // and the id stays 0.
        a = household(1, 1);
        b = household(1, 2);
        c = household(2, 1);
    }

    void exec(const QString& sql, const QVariantList& params = {})
    {
        // The failure message joins the database error with the statement that failed.
        QVERIFY2(db.exec(sql, params), qPrintable(db.lastError() + "\n" + sql));
    }

    // Creates a position with fixed arguments and returns its id. On failure it warns with the
    // error text and returns 0.
    qint64 household(qint64 idvol, int position)
    {
        QString error;
        const qint64 id = reg::CreatePosition(db, where, idvol, position, QStringLiteral("NU"),
                                              QStringLiteral("0"), 0, &error);
        if (id == 0) {
            qWarning("household not created: %s", qPrintable(error));
        }
        return id;
    }

    // The household's record of `table` for the year, made when missing.
    void set(const QString& table, qint64 idid, int year, const QString& field, qint64 value)
    {
        // A bare (IDID, ANUL) row is inserted only when none exists, so later calls for other
        // fields of the same year update that one row. The table and field names are pasted into
        // the SQL, while the values are bound as parameters.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDID = ? AND ANUL = ?").arg(table),
                      {idid, year})
                .toInt() == 0) {
            exec(QStringLiteral("INSERT INTO %1 (IDID, ANUL) VALUES (?, ?)").arg(table), {idid, year});
        }
        exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IDID = ? AND ANUL = ?").arg(table, field),
             {value, idid, year});
    }

    // The temporary home folder goes in the first and third places, with the Data folder between
    // them.
    common::ReportPlaces places() const { return {home.path(), data, home.path()}; }

    documents::ReportResult totals(const documents::TotalsSelection& selection, int year = 2011)
    {
        // Runs ComputeTotals with no progress object and an empty last argument.
        return documents::ComputeTotals(db, places(), where, year, selection, nullptr, {});
    }
};

} // namespace
