/*
 * Each test builds its own ChapterFolder, so the tables and the history start fresh every time.
 * The year member is read by page, field and set at each call, so changing it moves every later
 * read and write to another year. The helpers load pages, type entries the way a user would, and
 * read fields, rows and history back for comparison.
 */
#pragma once

// A data folder with the register's tables and one household (with its
// zeroed chapter records, as a new position has them) for the chapter tests.

#include "chapters/chapter_entry.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/positions.h"
#include "store/change_log.h"
#include "store/schema_setup.h"

#include <QTemporaryDir>
#include <QTest>

namespace fixture {

struct ChapterFolder
{
    // The temporary folder holds the database files and is removed together with the fixture.
    QTemporaryDir dir;
    dbase::Database db;
    chapters::SaveContext context;
    qint64 idid = 0;
    int year = 2011;

    ChapterFolder()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(db.open(dir.path()), qPrintable(db.lastError()));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        context = {{dir.path(), dir.path()}, QStringLiteral("test")};
        // Volume 3 of locality Sat, type 1: history lines name the household "Sat TIP 1 Vol.3
        // Poz.7", built from this row and position 7.
        QVERIFY2(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                         "VALUES (1, 'Sat', 1, '', 3, 100, 1)"),
                 qPrintable(db.lastError()));
        // The name given here appears in history lines as POP ION.
        idid = addHousehold(7, QStringLiteral("POP ION"));
    }

    qint64 addHousehold(int position, const QString& name)
    {
        QString error;
        // On failure the id is 0; a warning is printed but the id is still returned.
        const qint64 id = reg::CreatePosition(db, context.where, 1, position, QStringLiteral("NU"),
                                              QStringLiteral("0"), 0, &error);
        if (id == 0 || !db.exec("UPDATE IDENTIFICARE SET NUME1 = ? WHERE IDID = ?", {name, id})) {
            qWarning("household not created: %s %s", qPrintable(error), qPrintable(db.lastError()));
        }
        return id;
    }

    chapters::ChapterPage page(const QString& key, qint64 household = 0)
    {
        // A household of 0 means the fixture's own, and the year is the fixture's year at this
        // call. A failed load only warns, so the test receives an empty page.
        chapters::ChapterPage p(*chapters::findChapter(key), household ? household : idid, year);
        QString error;
        if (!chapters::LoadChapterPage(db, &p, &error)) {
            qWarning("load failed: %s", qPrintable(error));
        }
        return p;
    }

    // One entry into the cell of grid column `column` of the row coded `code`.
    chapters::EntryOutcome type(chapters::ChapterPage& p, int column, int code, const QString& text,
                                bool autoArenda = false)
    {
        // The row is given by its code and turned into a grid index here.
        return chapters::TypeEntry(db, context, &p, column, p.chapter().rowIndex(code), text, autoArenda,
                                   2024);
    }

    // Entries "COL=TEXT" into the row coded `code`; the messages of them all.
    QStringList typeAll(chapters::ChapterPage& p, int code, const QStringList& entries)
    {
        QStringList messages;
        for (const QString& entry : entries) {
            const qsizetype eq = entry.indexOf(u'=');
            // The text before "=" is the grid column and the rest is typed as it stands.
            const chapters::EntryOutcome outcome = type(p, entry.left(eq).toInt(), code, entry.mid(eq + 1));
            if (!outcome.ok) {
                // Failures are listed among the messages, so a test that expects an empty list
                // also catches a failed save.
                messages << QStringLiteral("FAILED: ") + outcome.error;
            }
            messages << outcome.messages;
        }
        return messages;
    }

    // The texts of columns first..last of a row, joined by "|".
    static QString texts(const chapters::ChapterPage& p, int code, int first, int last)
    {
        QStringList cells;
        for (int col = first; col <= last; ++col) {
            cells << p.text(col, p.chapter().rowIndex(code));
        }
        return cells.join(u'|');
    }

    QVariant field(const QString& table, const QString& name, qint64 household = 0)
    {
        // Table and field names are written into the SQL text; only the household and the year are
        // bound.
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE IDID = ? AND ANUL = ?").arg(name, table),
                         {household ? household : idid, year});
    }

    bool set(const QString& table, const QString& assignments)
    {
        // The assignments are raw SQL, applied only to the fixture's household and year.
        const bool ok =
            db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE IDID = ? AND ANUL = ?").arg(table, assignments),
                    {idid, year});
        if (!ok) {
            qWarning("%s", qPrintable(db.lastError()));
        }
        return ok;
    }

    QStringList history()
    {
        QList<store::LogLine> lines;
        // Returns the action text of each history line, in the order ReadLog gives them.
        store::ReadLog(db, &lines);
        QStringList actions;
        for (const store::LogLine& line : lines) {
            actions << line.action;
        }
        return actions;
    }

    QStringList rows(const QString& sql, const QVariantList& params)
    {
        dbase::Query q = db.query(sql);
        q.bindAll(params);
        QStringList out;
        if (!q.exec()) {
            // A failed query returns a single "ERROR:" line, which no expected list matches.
            return {QStringLiteral("ERROR: ") + q.lastError()};
        }
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i) {
                cells << q.value(i).toString();
            }
            // Each result row becomes its values joined by "|".
            out << cells.join(u'|');
        }
        return out;
    }
};

} // namespace fixture
