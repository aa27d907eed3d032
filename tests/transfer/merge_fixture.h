/*
 * Builds throwaway registers for the merge tests. Each Register creates its folder, opens a
 * database there and lays down the full schema in its constructor. Its helpers add volumes and
 * positions through the register code, run raw SQL, and read back sorted text snapshots of
 * positions, of every table and of the change log. rowsOf turns any query into lines, so tests
 * compare plain string lists. saveTo closes the database while archiving and reopens it
 * afterwards, so a Register stays usable after a save.
 */
#pragma once

// Small registers in folders of their own, for the merge and the year copy.

#include "dbase/database.h"
#include "dbase/query.h"
#include "register/positions.h"
#include "register/volumes.h"
#include "store/change_log.h"
#include "store/identifiers.h"
#include "store/schema.h"
#include "store/schema_setup.h"
#include "transfer/backup.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace fixture {

// Rows of a query as "a|b|c" lines; an empty field shows as "~".
inline QStringList rowsOf(dbase::Database& db, const QString& sql, const QVariantList& params = {})
{
    dbase::Query q = db.query(sql);
    q.bindAll(params);
    // A failed query becomes a single "ERROR: ..." line, so a comparison fails and shows the error
    // instead of silently matching an empty list.
    if (!q.exec()) {
        return {QStringLiteral("ERROR: ") + q.lastError()};
    }
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i) {
            const QVariant v = q.value(i);
            // "~" keeps a NULL apart from an empty string, which would otherwise print the same.
            cells << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// A failed QVERIFY returns early from the constructor and skips the later steps, but the running
// test is already marked failed by then.
struct Register
{
    QString folder;
    store::SettingsLocation where;
    dbase::Database db;

    explicit Register(const QString& path) : folder(path), where{path, {}}
    {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY2(db.open(folder), qPrintable(db.lastError()));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
    }

    qint64 volume(const QString& locality, int type, int number)
    {
        QString error;
        const qint64 id = reg::InsertVolumeRow(db, where, 100, 1, locality, type, QString(), number, &error);
        // A zero id means the row was not created; it is returned as is so that callers' checks
        // such as "!= 0" catch it.
        if (id == 0) {
            qWarning("volume not created: %s", qPrintable(error));
        }
        return id;
    }

    qint64 position(qint64 idvol, int number, const QString& name)
    {
        QString error;
        const qint64 id = reg::CreatePosition(db, where, idvol, number, QStringLiteral("NU"),
                                              QStringLiteral("0"), 0, &error);
        // The short-circuit skips the name update when creation already failed; the position
        // itself is created with fixed values and only NUME1 is set from the argument.
        if (id == 0 || !db.exec("UPDATE IDENTIFICARE SET NUME1 = ? WHERE IDID = ?", {name, id})) {
            qWarning("position not created: %s %s", qPrintable(error), qPrintable(db.lastError()));
        }
        return id;
    }

    bool exec(const QString& sql, const QVariantList& params = {})
    {
        const bool ok = db.exec(sql, params);
        if (!ok) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(db.lastError()));
        }
        return ok;
    }

    // "LOCALIT|TIPRA|VOLUM|POZ|NUME1" of every position, sorted.
    QStringList positions()
    {
        // The inner join leaves out positions without a volume row, and sorting makes the result
        // independent of key order.
        QStringList lines =
            rowsOf(db, "SELECT V.LOCALIT, V.TIPRA, V.VOLUM, I.POZ, I.NUME1 FROM IDENTIFICARE I "
                       "JOIN VOLUME V ON V.IDVOL = I.IDVOL");
        lines.sort();
        return lines;
    }

    // Every row of every register table, sorted: what "the folder reads as
    // before" compares.
    QStringList contents()
    {
        QStringList all;
        for (const QString& table : store::tableNames()) {
            QStringList lines = rowsOf(db, QStringLiteral("SELECT * FROM ") + table);
            lines.sort();
            for (const QString& line : std::as_const(lines)) {
                // The table prefix keeps identical rows of different tables apart; keys are
                // included, so any renumbering also shows as a difference.
                all << table + u':' + line;
            }
        }
        return all;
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

    // The folder saved into an archive at target.
    void saveTo(const QString& target, const QString& machineTemp)
    {
        // QCOMPARE returns early on failure, so the reopen below only runs after a successful
        // archive.
        db.close();
        QString error;
        QCOMPARE(transfer::BuildArchive(folder, machineTemp, target, {}, &error),
                 transfer::BackupStatus::Done);
        QVERIFY2(db.open(folder), qPrintable(db.lastError()));
    }
};

} // namespace fixture
