#pragma once

// Small data folders for the engine's tests.

#include "dbase/database.h"
#include "dbase/query.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace fixture {

using testing::readFile;
using testing::writeFile;

// Every file of a folder (hidden ones too) by name, with its bytes.
inline QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        files.insert(name, readFile(QDir(folder).filePath(name)));
    }
    return files;
}

inline dbase::FieldList peopleFields()
{
    using dbase::FieldSpec;
    return {FieldSpec::number("IDID", 10), FieldSpec::number("ANUL", 6), FieldSpec::number("RAND", 6),
            FieldSpec::text("NUME", 32),   FieldSpec::date("DATAN"),     FieldSpec::number("SUPRAF", 12, 2),
            FieldSpec::logical("ACTIV")};
}

// Rows of a query as text lines "a|b|c", NULL shown as "~".
inline QStringList rows(dbase::Database& db, const QString& sql, const QVariantList& params = {})
{
    dbase::Query q = db.query(sql);
    q.bindAll(params);
    QStringList out;
    if (!q.exec()) {
        return {QStringLiteral("ERROR: ") + q.lastError()};
    }
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i) {
            const QVariant v = q.value(i);
            cells << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        out << cells.join(u'|');
    }
    if (!q.lastError().isEmpty()) {
        out << QStringLiteral("ERROR: ") + q.lastError();
    }
    return out;
}

// A data folder with a people table of the given rows (IDID, ANUL, RAND, NUME).
struct Folder
{
    QTemporaryDir dir;
    dbase::Database db;

    Folder()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(db.open(dir.path()), qPrintable(db.lastError()));
    }

    QString path(const QString& file) const { return dir.filePath(file); }

    void addPeople(const QList<QVariantList>& people)
    {
        QVERIFY2(db.createTable("Cap1", peopleFields()), qPrintable(db.lastError()));
        QVERIFY(db.transaction());
        for (const QVariantList& p : people) {
            QVERIFY2(db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME) VALUES (?, ?, ?, ?)", p),
                     qPrintable(db.lastError()));
        }
        QVERIFY2(db.commit(), qPrintable(db.lastError()));
    }
};

} // namespace fixture
