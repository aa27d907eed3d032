/*
 * Tests the Excel and vendor imports of TImportXLS as the clerk runs them. Each test starts in a
 * new temporary program folder with an empty database, and the feedback is scripted. The year is
 * fixed at 2013. One chooser lambda answers both the workbook and the folder dialogs with m_chosen
 * and records each title it was asked with. The data-release hooks only log "release" and
 * "reopen". Each test then checks the titles asked, the release order, the messages shown and the
 * rows written.
 */
#include "../model_book.h"
#include "../vendor_tables.h"
#include "common/ui/feedback.h"
#include "store/schema_setup.h"
#include "test_registry.h"
#include "transfer/ui/import_excel_dialog.h"

#include <QTemporaryDir>
#include <QTest>

using namespace common;
using namespace common::ui;
using transfer::ui::TImportXLS;

// The imports of "Import Baza din Excel" as the clerk runs them: the file or
// folder chosen, the progress, the messages, and the data folder let go of
// while it is replaced.
class ImportDialogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Rebuilt in init with folders under m_root, so no test sees another's database.
    store::ProcessState m_state;
    std::unique_ptr<Feedback> m_feedback;
    std::unique_ptr<TImportXLS> m_import;
    // Path every chooser returns; an empty value acts as a cancelled dialog, as choiceCancelled
    // shows.
    QString m_chosen;
    // Titles of the chooser calls in order, for example the workbook title and then the vendor
    // folder title.
    QStringList m_asked;
    // "release" and "reopen" entries in call order, logged by the data-release hooks set in init.
    QStringList m_events;

    // Flattens each message to title, text and kind as a string so a nested list can be compared
    // in one QCOMPARE, e.g. {"Import Rotarexim", "Gata!", "2"}.
    QList<QStringList> shown() const
    {
        QList<QStringList> messages;
        for (const ShownMessage& message : m_feedback->shown()) {
            messages << QStringList{message.title, message.text, QString::number(message.kind)};
        }
        return messages;
    }

private Q_SLOTS:
    void init()
    {
        // Deletes the previous test's folders, root included; mkpath below makes prog/Data again,
        // so CreateDatabase always starts from an empty folder.
        QDir(m_root.path()).removeRecursively();
        m_state = {};
        m_state.folders.programDir = m_root.filePath("prog");
        m_state.folders.dataDir = m_root.filePath("prog/Data");
        m_state.folders.windowsDir = m_root.filePath("machine");
        m_state.userTag = "PC - clerk";
        QDir().mkpath(m_state.folders.dataDir);
        dbase::Database db;
        QStringList damaged;
        QVERIFY(db.open(m_state.folders.dataDir));
        QVERIFY(store::CreateDatabase(db, &damaged, nullptr));
        m_feedback = std::make_unique<Feedback>();
        // Scripted mode lets the tests read every message back through shown() instead of waiting
        // on the clerk.
        m_feedback->setScripted(true);
        // Year source for the import; modelImport checks that the members land in ANUL = 2013.
        m_import = std::make_unique<TImportXLS>(*m_feedback, m_state, [] { return 2013; });
        // One lambda serves both choosers, so m_asked shows which dialogs were opened and in what
        // order.
        const auto chooser = [this](const QString& title, const QString&, const QString&) {
            m_asked << title;
            return m_chosen;
        };
        m_import->setWorkbookChooser(chooser);
        m_import->setFolderChooser(chooser);
        m_import->setDataRelease([this] { m_events << "release"; }, [this] { m_events << "reopen"; });
        // Cleared after setup so only the test's own calls are counted.
        m_asked.clear();
        m_events.clear();
    }

    void modelImport()
    {
        model::Book book(m_root.filePath("model.xlsx"));
        model::fillStandard(book);
        QVERIFY(book.save());
        m_chosen = book.path();
        // Returns true because m_chosen holds the saved workbook's path.
        QVERIFY(m_import->ChooseModelWorkbook());
        QCOMPARE(m_asked, QStringList{"Indicati fisierul XLS"});
        m_import->ImportFromModel();
        // The data folder is let go of before the import and taken back after it.
        QCOMPARE(m_events, QStringList({"release", "reopen"}));
        QCOMPARE(shown(),
                 QList<QStringList>({{"Observatie", "Cap.1 CNP incorect la linia 5!", "0"},
                                     {"Import Baza din Excel", "Importul s-a efectuat cu succes!", "2"}}));
        QVERIFY(!m_feedback->contorVisible());
        // The members went into the year chosen in the main window.
        dbase::Database db;
        QVERIFY(db.open(m_state.folders.dataDir));
        // Three members with a non-empty NUME reached CAP1 under the year 2013.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM CAP1 WHERE ANUL = 2013 AND NUME <> ''"),
                 QStringList{"3"});
        // A DataBAK folder now stands next to prog/Data.
        QVERIFY(QFileInfo::exists(m_root.filePath("prog/DataBAK")));
    }

    void modelRefused()
    {
        // A workbook with 22 sheets, one short of the 23 the import requires.
        m_chosen = QStringLiteral(ZAVOK_FIXTURES "/transfer/model_22_sheets.xlsx");
        QVERIFY(m_import->ChooseModelWorkbook());
        m_import->ImportFromModel();
        QCOMPARE(shown(), QList<QStringList>(
                              {{"Import din Excel", "Fisierul indicat nu contine 23 de pagini!", "1"}}));
        // The folder is taken again even when nothing changed.
        QCOMPARE(m_events, QStringList({"release", "reopen"}));
        QVERIFY(!m_feedback->contorVisible());
    }

    void choiceCancelled()
    {
        // An empty choice cancels: ChooseModelWorkbook returns false, and ImportVendorTables asks
        // for its folder and then stops without any message or release.
        m_chosen.clear();
        QVERIFY(!m_import->ChooseModelWorkbook());
        m_import->ImportVendorTables();
        QCOMPARE(m_asked, QStringList({"Indicati fisierul XLS", "Indicati CSV Rotarexim"}));
        QVERIFY(m_feedback->shown().isEmpty());
        QVERIFY(m_events.isEmpty());
    }

    void vendorImport()
    {
        const QString source = m_root.filePath("rotarexim");
        QDir().mkpath(source);
        vendor::writeVendorTables(source);
        // A folder dialog may give the folder with a separator at its end.
        m_chosen = source + "/";
        m_import->ImportVendorTables();
        // Only the one kind-2 message is shown; the trailing separator did not stop the import.
        QCOMPARE(shown(), QList<QStringList>({{"Import Rotarexim", "Gata!", "2"}}));
        dbase::Database db;
        QVERIFY(db.open(m_state.folders.dataDir));
        // The three vendor positions arrived in IDENTIFICARE.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM IDENTIFICARE"), QStringList{"3"});
    }

    void vendorFolderWithoutTables()
    {
        // prog holds Data but no vendor tables, so the import refuses with a kind-1 message naming
        // idg2.dbf.
        m_chosen = m_root.filePath("prog");
        m_import->ImportVendorTables();
        QCOMPARE(shown(), QList<QStringList>(
                              {{"Import Rotarexim", "In dosarul ales nu se afla tabela idg2.dbf!", "1"}}));
    }
};

ZAVOK_TEST(ImportDialogTest)

#include "import_dialog_test.moc"
