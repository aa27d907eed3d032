/*
 * Tests the successor notice: whether it is due, and what its dialog does. TakeSuccessorNotice
 * reads and clears the ProcessState flag and consults the machine settings, so the notice appears
 * at most once per run. ui::TVerNewF::RunSuccessorNotice runs a modal dialog and returns false for
 * the close button. For the download button it returns true after opening the kit address. The
 * ZAVOK_OPEN_LOG file records that address so the tests can read it back. Because the dialog
 * blocks, onNotice drives it from a timer.
 */
#include "outreach/successor_notice.h"
#include "outreach/ui/successor_notice_dialog.h"
#include "store/process_state.h"
#include "test_files.h"
#include "test_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace outreach;

namespace {

// The modal dialog blocks the test, so a 5 ms timer polls until it is the visible active modal
// widget. The timer stops and deletes itself before calling `act`, so `act` runs exactly once.
void onNotice(std::function<void(ui::TVerNewF*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<ui::TVerNewF*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

} // namespace

class SuccessorNoticeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by all test functions; init resets the parts the tests change.
    store::ProcessState m_state;

private Q_SLOTS:
    // Re-arms the flag for each test, because TakeSuccessorNotice clears it. Both folders point at
    // the temporary folder, which is where the machine settings file lives. The open log is
    // removed so every test starts with nothing opened.
    void init()
    {
        QFile::remove(m_state.settings().machineSettingsFile());
        m_state.folders.dataDir = m_dir.path();
        m_state.folders.windowsDir = m_dir.path();
        m_state.showSuccessorNotice = true;
        qputenv("ZAVOK_OPEN_LOG", m_dir.filePath(QStringLiteral("opened.txt")).toLocal8Bit());
        QFile::remove(m_dir.filePath(QStringLiteral("opened.txt")));
    }

    // A successor registered in section 67 or 68 whose folder exists suppresses the notice. A
    // registration whose folder is gone does not.
    void dueOncePerRunAndNotOverARegisteredSuccessor_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("due");
        QTest::newRow("no successor") << "" << false << true;
        QTest::newRow("successor in 67") << "67" << true << false;
        QTest::newRow("successor in 68") << "68" << true << false;
        QTest::newRow("successor's folder gone") << "67" << false << true;
    }
    // Writes a CRLF INI file holding one section with a CALE entry for the folder. Whatever the
    // first answer, the flag is cleared afterwards, so a second call in the same run is always
    // false.
    void dueOncePerRunAndNotOverARegisteredSuccessor()
    {
        QFETCH(QString, section);
        QFETCH(bool, folderExists);
        QFETCH(bool, due);
        if (!section.isEmpty()) {
            const QString folder = m_dir.filePath(QStringLiteral("Zavok2015"));
            if (folderExists) {
                QDir().mkpath(folder);
            } else {
                QDir(folder).removeRecursively();
            }
            QVERIFY(testing::writeFile(m_state.settings().machineSettingsFile(),
                                       QStringLiteral("[%1]\r\nCALE=%2\r\n").arg(section, folder).toUtf8()));
        }
        QCOMPARE(TakeSuccessorNotice(m_state), due);
        QVERIFY(!m_state.showSuccessorNotice);
        QVERIFY(!TakeSuccessorNotice(m_state));
    }

    // Collects every label text before clicking the close button. Then the result must be false,
    // each expected line must be among the labels, and the open log must stay empty.
    void closeButtonEndsWithoutDownload()
    {
        ui::TVerNewF notice(m_state);
        QStringList texts;
        onNotice([&](ui::TVerNewF* d) {
            for (const QLabel* label : d->findChildren<QLabel*>()) {
                texts << label->text();
            }
            d->findChild<QPushButton*>(QStringLiteral("InchideB"))->click();
        });
        QVERIFY(!notice.RunSuccessorNotice());
        QCOMPARE(notice.windowTitle(), QStringLiteral("Zavok 2015-2019"));
        for (const char* text :
             {"Atentie!", "A aparut noul program ", "Zavok 2015-2019 !", "Va multumim!",
              "3. Porniti kitul de instalare si urmati pasii (RUN, Next...Next, Finish)."}) {
            QVERIFY2(texts.contains(QLatin1String(text)), text);
        }
        QVERIFY(testing::readFile(m_dir.filePath(QStringLiteral("opened.txt"))).isEmpty());
    }

    // An empty setting falls back to kDefaultSuccessorKit; a set value is opened as is.
    void downloadOpensTheKitAddressAndEnds_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opened");
        QTest::newRow("default") << "" << QString::fromLatin1(kDefaultSuccessorKit);
        QTest::newRow("set") << "https://ra.example.org/kit.msi"
                             << "https://ra.example.org/kit.msi";
    }
    // setCloseDelayMs(50) keeps the test from waiting long after the download click. The result is
    // true and the open log holds exactly the kit address.
    void downloadOpensTheKitAddressAndEnds()
    {
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        store::WriteMachineSetting(m_state.settings(), QString::fromLatin1(kSuccessorKitKey), setting);
        ui::TVerNewF notice(m_state);
        notice.setCloseDelayMs(50);
        onNotice([](ui::TVerNewF* d) { d->findChild<QPushButton*>(QStringLiteral("DescarcaB"))->click(); });
        QVERIFY(notice.RunSuccessorNotice());
        QCOMPARE(QString::fromUtf8(testing::readFile(m_dir.filePath(QStringLiteral("opened.txt")))).trimmed(),
                 opened);
    }
};

ZAVOK_TEST(SuccessorNoticeTest)
#include "successor_notice_test.moc"
