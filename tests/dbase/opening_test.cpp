/*
 * Checks that opening never creates a .dbf file. It covers three cases: a folder whose journal
 * names a removed table, a single missing table file, and a table removed behind an open
 * connection. journalOf builds the journal entry held for a table before any change. The test then
 * writes a journal with serializeJournal and lets the next Database::open roll it back.
 */
#include "dbase/dbf_table.h"
#include "dbase/journal.h"
#include "dbase/table_files.h"
#include "fixture.h"
#include "test_registry.h"

#include <QtEndian>

using dbase::FieldSpec;

namespace {

// What a transaction's journal holds for a table it has not changed yet.
dbase::TableJournal journalOf(const QString& path)
{
    // The entry records the file's current size and fixed header, and the record length read
    // little-endian from that header; journalNamingDeletedTable relies on the size to cut Kept
    // back.
    const QByteArray bytes = fixture::readFile(path);
    dbase::TableJournal journal;
    journal.fileName = QFileInfo(path).fileName();
    journal.originalSize = bytes.size();
    journal.fixedHeader = bytes.left(dbase::header_offsets::FixedSize);
    journal.recordLength =
        qFromLittleEndian<quint16>(bytes.constData() + dbase::header_offsets::RecordLength);
    return journal;
}

} // namespace

// Opening a table, a folder or a journal never creates a table file.
class OpeningTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void journalNamingDeletedTable()
    {
        QTemporaryDir dir;
        dbase::FolderJournal journal;
        QByteArray keptBefore;
        {
            dbase::Database db;
            QVERIFY(db.open(dir.path()));
            for (const char* name : {"Gone", "Kept"}) {
                QVERIFY(db.createTable(name, {FieldSpec::number("IDID", 10)}));
                QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 VALUES (1)").arg(name)));
            }
            keptBefore = fixture::readFile(dir.filePath("Kept.dbf"));
            journal.tables << journalOf(dir.filePath("Gone.dbf")) << journalOf(dir.filePath("Kept.dbf"));
            // The command that was cut short had appended to Kept.
            QVERIFY(db.exec("INSERT INTO Kept VALUES (2)"));
        }
        // The journal is written only after the Database above is destroyed at the end of its
        // scope, and Gone.dbf is removed afterwards. Opening therefore finds a journal that names
        // one missing table and one grown table.
        QVERIFY(fixture::writeFile(dbase::newJournalPath(dir.path()), dbase::serializeJournal(journal)));
        QVERIFY(QFile::remove(dir.filePath("Gone.dbf")));

        dbase::Database db;
        QVERIFY2(db.open(dir.path()), qPrintable(db.lastError()));
        QVERIFY(!QFile::exists(dir.filePath("Gone.dbf")));
        // The other table of the command is put back all the same.
        QCOMPARE(QFileInfo(dir.filePath("Kept.dbf")).size(), keptBefore.size());
        QCOMPARE(fixture::rows(db, "SELECT IDID FROM Kept"), QStringList{"1"});
        const QString problems = db.problems().join('\n');
        QVERIFY2(problems.contains("Gone.dbf: tabelul nu mai exista"), qPrintable(problems));
        // After opening, no journal file is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList({"*.journal"}), QStringList());
    }

    void missingFilesStayMissing()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}});
        const QString missing = f.path("Nou.dbf");
        dbase::DbfTable table;
        QString error;
        // Opening the table and clearing its index flag must both fail on the missing file without
        // creating it.
        QVERIFY(!table.open(missing, &error));
        QVERIFY2(error.contains("Nou.dbf"), qPrintable(error));
        QVERIFY(!dbase::clearProductionIndexFlag(missing, &error));
        QVERIFY(!QFile::exists(missing));

        // A table deleted behind an open connection.
        QVERIFY(QFile::remove(f.path("Cap1.dbf")));
        // The connection still knows CAP1, but once its file is gone it reports no fields and a
        // query error.
        QCOMPARE(f.db.fields("CAP1"), dbase::FieldList());
        QVERIFY(fixture::rows(f.db, "SELECT * FROM CAP1").join(' ').startsWith("ERROR"));
        QVERIFY(!QFile::exists(f.path("Cap1.dbf")));
    }
};

ZAVOK_TEST(OpeningTest)
#include "opening_test.moc"
