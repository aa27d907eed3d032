/*
 * Drives the backup dialog TForm21 through its save and restore buttons against a scratch program
 * folder inside a temporary directory. A scripted Feedback records every message shown and hands
 * out queued answers to questions, while one chooser lambda stands in for both file pickers: it
 * returns m_chosen and records the title it was asked with. Each test therefore sets the path
 * first, then clicks, then reads the last message. init rebuilds the folders and files before
 * every test, and cleanup drops the dialog before the Feedback it was built on.
 */
#include "common/ui/feedback.h"
#include "test_files.h"
#include "test_registry.h"
#include "transfer/ui/backup_dialog.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace common;
using namespace common::ui;
using transfer::ui::TForm21;

namespace {

using testing::readFile;
using testing::writeFile;

// Maps each plain file name in the folder, skipping subfolders, to its bytes; a folder that does
// not exist yields an empty map.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        files.insert(name, readFile(QDir(folder).filePath(name)));
    }
    return files;
}

} // namespace

class BackupDialogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    store::Folders m_folders;
    std::unique_ptr<Feedback> m_feedback;
    std::unique_ptr<TForm21> m_dialog;
    QString m_chosen;
    QString m_askedTitle;

    // Falls back to a default ShownMessage when nothing was shown, so callers can read .text or
    // .title without checking the list first.
    ShownMessage lastShown() const
    {
        return m_feedback->shown().isEmpty() ? ShownMessage{} : m_feedback->shown().constLast();
    }

    // Tests that change m_folders call this again so the dialog is rebuilt with the new folders.
    // The same chooser serves save and open, and m_askedTitle shows which prompt was used.
    void makeDialog()
    {
        m_dialog = std::make_unique<TForm21>(*m_feedback, m_folders);
        auto chooser = [this](const QString& title, const QString&, const QString&) {
            m_askedTitle = title;
            return m_chosen;
        };
        m_dialog->setSaveChooser(chooser);
        m_dialog->setOpenChooser(chooser);
    }

    QString save(const QString& target)
    {
        m_chosen = target;
        m_dialog->saveButton()->click();
        return lastShown().text;
    }

    // Queues one ResultDa to confirm the warning that current data will be replaced; without it
    // the restore stops before the chooser is asked.
    QString restore(const QString& archive)
    {
        m_chosen = archive;
        m_feedback->queueAnswers({ResultDa});
        m_dialog->restoreButton()->click();
        return lastShown().text;
    }

private Q_SLOTS:
    void init()
    {
        // Wipes whatever the previous test left, such as archives or DataBAK; the mkpath calls
        // below rebuild the tree.
        QDir(m_root.path()).removeRecursively();
        m_folders = {};
        m_folders.programDir = m_root.filePath("prog");
        m_folders.dataDir = m_root.filePath("prog/Data");
        // In the default local mode the local and shared data folders are the same.
        m_folders.localDataDir = m_folders.dataDir;
        m_folders.windowsDir = m_root.filePath("machine");
        m_folders.machineTemp = m_root.filePath("tmp");
        QDir().mkpath(m_folders.dataDir);
        QDir().mkpath(m_root.filePath("copii"));
        QByteArray table(64, 'v');
        table[28] = 1; // asks for a production index
        QVERIFY(writeFile(m_folders.dataDir + "/Volume.dbf", table));
        QVERIFY(writeFile(m_folders.dataDir + "/Zavok2010.set", "[CONST]\r\nCOMUNA=VIISOARA\r\n"));
        m_feedback = std::make_unique<Feedback>();
        m_feedback->setScripted(true);
        m_askedTitle.clear();
        makeDialog();
    }

    void cleanup()
    {
        m_dialog.reset();
        m_feedback.reset();
    }

    void saveIntoTheDataFolderIsRefused_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("folder");
        QTest::newRow("local") << false << "prog/Data";
        QTest::newRow("server folder") << true << "server";
        QTest::newRow("local folder in server mode") << true << "prog/Data";
    }
    // The server rows point dataDir at a separate folder. The refusal must hold both for that
    // folder and for the local prog/Data, and no archive may be written.
    void saveIntoTheDataFolderIsRefused()
    {
        QFETCH(bool, server);
        QFETCH(QString, folder);
        if (server) {
            m_folders.mode = store::WorkMode::Server;
            m_folders.dataDir = m_root.filePath("server");
            QDir().mkpath(m_folders.dataDir);
            makeDialog();
        }
        const QString target = m_root.filePath(folder + "/copie.zvk");
        QCOMPARE(save(target), QString("Nu puteti salva aici!"));
        QCOMPARE(lastShown().title, QString("Salvare date"));
        QCOMPARE(m_askedTitle, QString("Unde salvam datele ?"));
        QVERIFY(!QFile::exists(target));
    }

    void saveThenRestore()
    {
        const QMap<QString, QByteArray> original = contents(m_folders.dataDir);
        const QString archive = m_root.filePath("copii/copie");
        QCOMPARE(save(archive), QString("Salvare incheiata cu succes !"));
        QCOMPARE(lastShown().title, QString("Informatie"));
        QVERIFY(QFile::exists(archive + ".zvk"));
        QVERIFY(!m_feedback->contorVisible());
        // A successful save must leave no working subfolder behind in machineTemp.
        QCOMPARE(QDir(m_folders.machineTemp).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

        QVERIFY(writeFile(m_folders.dataDir + "/Volume.dbf", "schimbat"));
        QVERIFY(writeFile(m_folders.dataDir + "/Nou.dbf", "nou"));
        const QMap<QString, QByteArray> changed = contents(m_folders.dataDir);
        m_feedback->clearShown();
        QCOMPARE(restore(archive + ".zvk"),
                 QString("Restaurare incheiata cu succes !\r\nVa rog sa porniti programul din nou !"));
        QCOMPARE(
            m_feedback->shown().first().text,
            QString("Prin preluarea datelor dintr-o salvare anterioara,\rse sterg datele curente si sunt "
                    "inlocuite cu cele din salvare!\rContinuam operatiunea?"));
        QCOMPARE(m_askedTitle, QString("Indicati salvarea precedenta Zavok 2010."));
        QVERIFY(m_dialog->restored());

        QMap<QString, QByteArray> expected = original;
        // The saved table had byte 28 set to 1; the restored copy is expected to have 0 there,
        // while every other file must match the originals byte for byte.
        expected["Volume.dbf"][28] = 0;
        QCOMPARE(contents(m_folders.dataDir), expected);
        // The data present just before the restore, including the extra Nou.dbf, must end up moved
        // whole into DataBAK.
        QCOMPARE(contents(m_root.filePath("prog/DataBAK")), changed);
    }

    void replacingASave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Da") << int(ResultDa) << true;
        QTest::newRow("Nu") << int(ResultNu) << false;
    }
    // Da overwrites the old "veche" archive and Nu keeps it. Either way the folder must hold only
    // copie.zvk, with no temporary or second file.
    void replacingASave()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        const QString archive = m_root.filePath("copii/copie.zvk");
        QVERIFY(writeFile(archive, "veche"));
        m_feedback->queueAnswers({answer});
        save(archive);
        QCOMPARE(m_feedback->shown().first().title, QString("Atentionare"));
        QCOMPARE(m_feedback->shown().first().text, "Vreti sa inlocuiti salvarea " + archive + "?");
        QCOMPARE(readFile(archive) != "veche", replaced);
        QCOMPARE(QDir(m_root.filePath("copii")).entryList(QDir::Files), QStringList{"copie.zvk"});
    }

    void failedSaveKeepsThePreviousOne()
    {
        const QString archive = m_root.filePath("copii/copie.zvk");
        QVERIFY(writeFile(archive, "veche"));
        // With the data folder gone the save fails, and the existing archive must stay untouched.
        QDir(m_folders.dataDir).removeRecursively(); // nothing to save
        m_feedback->queueAnswers({ResultDa});
        QCOMPARE(save(archive), QString("Nu pot scrie pe harddisk!!"));
        QCOMPARE(readFile(archive), QByteArray("veche"));
        QCOMPARE(QDir(m_root.filePath("copii")).entryList(QDir::Files), QStringList{"copie.zvk"});
    }

    void damagedArchiveLeavesTheDataAlone_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("last entry cut short") << 5;
        QTest::newRow("only the count") << -1;
    }
    void damagedArchiveLeavesTheDataAlone()
    {
        QFETCH(int, cut);
        const QString archive = m_root.filePath("copii/copie.zvk");
        save(archive);
        QByteArray bytes = readFile(archive);
        // A positive cut drops that many trailing bytes, so a 100-byte archive becomes 95 and its
        // last entry is truncated; -1 keeps only the first 4 bytes.
        bytes = cut > 0 ? bytes.left(bytes.size() - cut) : bytes.left(4);
        QVERIFY(writeFile(archive, bytes));
        QVERIFY(writeFile(m_folders.dataDir + "/Volume.dbf", "pretios"));
        const QMap<QString, QByteArray> before = contents(m_folders.dataDir);
        QCOMPARE(restore(archive), QString("Restaurare esuata!"));
        QCOMPARE(lastShown().title, QString("Restaurare date"));
        QVERIFY(!m_dialog->restored());
        QCOMPARE(contents(m_folders.dataDir), before);
        // A failed restore may create DataBAK but must leave nothing in it.
        QVERIFY(!QDir(m_root.filePath("prog/DataBAK")).exists() ||
                QDir(m_root.filePath("prog/DataBAK")).isEmpty());
    }

    void restoreAsksFirstAndChecksTheFile()
    {
        // Answering Nu ends the restore at the warning: exactly one message is shown and the
        // chooser is never called.
        m_feedback->queueAnswers({ResultNu});
        m_dialog->restoreButton()->click();
        QCOMPARE(m_feedback->shown().size(), 1);
        QVERIFY(m_askedTitle.isEmpty());

        const QString missing = m_root.filePath("copii/lipsa.zvk");
        QCOMPARE(restore(missing), "Salvarea " + missing + " nu exista !");
        QCOMPARE(lastShown().title, QString("Eroare"));
    }

    void runReportsTheRestore()
    {
        const QString archive = m_root.filePath("copii/copie.zvk");
        save(archive);
        // The zero-delay timer fires only once RunBackupDialog is running, so the restore happens
        // inside it; a finished restore makes it return true and hides the dialog, while reject
        // makes it return false.
        QTimer::singleShot(0, this, [this, archive] { restore(archive); });
        QVERIFY(m_dialog->RunBackupDialog());
        QVERIFY(!m_dialog->isVisible());
        QTimer::singleShot(0, this, [this] { m_dialog->reject(); });
        QVERIFY(!m_dialog->RunBackupDialog());
    }

    void restoreDisabledInASave()
    {
        QVERIFY(m_dialog->restoreButton()->isEnabled());
        // In Save mode restoring is disabled but saving stays available.
        m_folders.mode = store::WorkMode::Save;
        makeDialog();
        QVERIFY(!m_dialog->restoreButton()->isEnabled());
        QVERIFY(m_dialog->saveButton()->isEnabled());
        QCOMPARE(m_dialog->windowTitle(), QString("Copie - inlocuieste baza de date"));
    }
};

ZAVOK_TEST(BackupDialogTest)
#include "backup_dialog_test.moc"
