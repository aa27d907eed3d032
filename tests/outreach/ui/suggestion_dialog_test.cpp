/*
 * Tests the suggestion dialog ui::TSugestii end to end. ShowSuggestionDialog runs the dialog
 * modally and returns true only when the request was confirmed. A bad field shows a problem
 * balloon through common::ui::Feedback, focuses that field and sends nothing. Otherwise the
 * request goes to the endpoint from the machine settings, and one result message is reported.
 * Feedback is scripted, so it records messages instead of displaying them. The sender is
 * remembered only after success, and the text survives a failure.
 */
#include "../http_stub.h"
#include "common/ui/feedback.h"
#include "outreach/suggestion.h"
#include "outreach/ui/suggestion_dialog.h"
#include "store/admin_settings.h"
#include "store/process_state.h"
#include "test_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace outreach;
using common::ui::ShownMessage;

namespace {

// Runs `act` once the suggestion dialog shows; the dialog closes by itself
// when its request ends, or by `act`.
void onDialog(std::function<void(ui::TSugestii*)> act)
{
    // The dialog runs modally and blocks the test, so a 5 ms timer polls until the dialog is
    // active and visible. It then stops and deletes itself before acting, so `act` runs exactly
    // once.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<ui::TSugestii*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

// Widgets are found by object names equal to the query keys. The locality field is left as the
// dialog filled it.
void type(ui::TSugestii* d, const QString& name, const QString& phone, const QString& mail,
          const QString& text)
{
    d->findChild<QLineEdit*>(QStringLiteral("nume"))->setText(name);
    d->findChild<QLineEdit*>(QStringLiteral("telefon_fax"))->setText(phone);
    d->findChild<QLineEdit*>(QStringLiteral("mail"))->setText(mail);
    d->findChild<QPlainTextEdit*>(QStringLiteral("produs"))->setPlainText(text);
}

void typeValid(ui::TSugestii* d)
{
    type(d, QStringLiteral("Ion Popescu"), QStringLiteral("0722222777"), QStringLiteral("ion@gmail.com"),
         QStringLiteral("Merge foarte bine."));
}

void send(ui::TSugestii* d)
{
    d->findChild<QPushButton*>(QStringLiteral("TrimiteB"))->click();
}

} // namespace

class SuggestionDialogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    store::ProcessState m_state;
    common::ui::Feedback m_feedback;

    // Stores the endpoint the dialog sends to, so each test can aim it at its own stub.
    void pointAt(const QString& address)
    {
        store::WriteMachineSetting(m_state.settings(), QString::fromLatin1(kEndpointKey), address);
    }

private Q_SLOTS:
    // Removes both settings files so no endpoint, remembered sender or council setting carries
    // over between tests. Scripted feedback records messages instead of showing them.
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString& file :
             {m_state.settings().machineSettingsFile(), m_state.settings().settingsFile()}) {
            QFile::remove(file);
        }
        m_state.folders.dataDir = m_dir.path();
        m_state.folders.windowsDir = m_dir.path();
        m_feedback.setScripted(true);
        m_feedback.clearShown();
    }

    // Each row breaks one field. The last column is the object name of the widget that must hold
    // focus afterwards. A ten-digit phone can still fail, as "0522222777" shows.
    void badFieldShowsItsBalloonAndKeepsTheDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << " I "
                              << "0722222777"
                              << "ion@gmail.com"
                              << "Merge foarte bine."
                              << "Nume incorect!"
                              << "nume";
        QTest::newRow("phone") << "Ion"
                               << "0522222777"
                               << "ion@gmail.com"
                               << "Merge foarte bine."
                               << "Telefon incorect!"
                               << "telefon_fax";
        QTest::newRow("email") << "Ion"
                               << "0722222777"
                               << "ion@"
                               << "Merge foarte bine."
                               << "Email incorect!"
                               << "mail";
        QTest::newRow("short text") << "Ion"
                                    << "0722222777"
                                    << "ion@gmail.com"
                                    << "Bine"
                                    << "Sugestia dvs e prea scurta!"
                                    << "produs";
    }
    // Visibility and focus are captured right after the click, before `reject` closes the dialog.
    // A rejected dialog returns false. Exactly one balloon is shown, and the stub receives no
    // request.
    void badFieldShowsItsBalloonAndKeepsTheDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, mail);
        QFETCH(QString, text);
        QFETCH(QString, balloon);
        QFETCH(QString, field);
        testing::HttpStub server(testing::HttpStub::Answer, "SUCCES");
        pointAt(server.address());
        ui::TSugestii dialog(m_feedback, m_state);
        bool stayed = false;
        QString focused;
        onDialog([&](ui::TSugestii* d) {
            type(d, name, phone, mail, text);
            send(d);
            stayed = d->isVisible();
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            d->reject();
        });
        QVERIFY(!dialog.ShowSuggestionDialog());
        QVERIFY(stayed);
        QCOMPARE(m_feedback.shown().size(), 1);
        QCOMPARE(m_feedback.shown().first().type, ShownMessage::ProblemBalloon);
        QCOMPARE(m_feedback.shown().first().text, balloon);
        QCOMPARE(focused, field);
        QVERIFY(server.targets().isEmpty());
    }

    // The body decides the outcome: containing "SUCCES" gives an information message and true,
    // anything else an error message and false. Only the first line of the message, before '\r',
    // is compared.
    void answerDecidesSuccessAndWhatIsRemembered_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("confirmed") << QByteArray("OK SUCCES") << true << int(common::KindInformatie)
                                   << "Mesajul a fost transmis!";
        QTest::newRow("not confirmed")
            << QByteArray("EROARE") << false << int(common::KindEroare) << "Mesajul nu poate fi transmis!";
    }
    void answerDecidesSuccessAndWhatIsRemembered()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, sent);
        QFETCH(int, kind);
        QFETCH(QString, firstLine);
        testing::HttpStub server(testing::HttpStub::Answer, body);
        pointAt(server.address());
        ui::TSugestii dialog(m_feedback, m_state);
        onDialog([](ui::TSugestii* d) {
            typeValid(d);
            send(d);
        });
        // Here `act` does not close the dialog; it closes itself when the request ends.
        QCOMPARE(dialog.ShowSuggestionDialog(), sent);
        QCOMPARE(server.targets().size(), 1);
        QVERIFY(server.targets().first().contains("nume=Zavok2010+Complet+Ion+Popescu&"));
        QCOMPARE(m_feedback.shown().size(), 1);
        QCOMPARE(m_feedback.shown().first().title, QStringLiteral("Transmitere Sugestie"));
        QCOMPARE(m_feedback.shown().first().kind, kind);
        QCOMPARE(m_feedback.shown().first().text.section(u'\r', 0, 0), firstLine);
        // A failed send leaves no remembered sender, so all three fields read back empty.
        const Suggestion kept = RememberedSender(m_state.settings());
        QCOMPARE(kept.name, sent ? QStringLiteral("Ion Popescu") : QString());
        QCOMPARE(kept.phone, sent ? QStringLiteral("0722222777") : QString());
        QCOMPARE(kept.email, sent ? QStringLiteral("ion@gmail.com") : QString());

        // The next time: a sent text is gone, a failed one is still there.
        QString textNow;
        onDialog([&](ui::TSugestii* d) {
            textNow = d->findChild<QPlainTextEdit*>(QStringLiteral("produs"))->toPlainText();
            d->reject();
        });
        QVERIFY(!dialog.ShowSuggestionDialog());
        QCOMPARE(textNow, sent ? QString() : QStringLiteral("Merge foarte bine."));
    }

    // The 400 ms limit keeps the test short. The QTRY_COMPARE inside `act` pumps events while the
    // request waits, which shows the dialog keeps responding. At that moment the progress bar must
    // be visible and the send button disabled. After the time limit, an error is reported and
    // nothing is remembered.
    void silentServerFailsAtTheTimeLimitWithoutFreezing()
    {
        testing::HttpStub server(testing::HttpStub::Silent);
        pointAt(server.address());
        ui::TSugestii dialog(m_feedback, m_state);
        dialog.setTimeoutMs(400);
        bool progressShown = false;
        bool fieldsLocked = false;
        onDialog([&](ui::TSugestii* d) {
            typeValid(d);
            send(d);
            // Still answering while the request waits.
            QTRY_COMPARE(server.targets().size(), 1);
            progressShown = d->findChild<QProgressBar*>(QStringLiteral("Progres"))->isVisible();
            fieldsLocked = !d->findChild<QPushButton*>(QStringLiteral("TrimiteB"))->isEnabled();
        });
        QVERIFY(!dialog.ShowSuggestionDialog());
        QVERIFY(progressShown);
        QVERIFY(fieldsLocked);
        QCOMPARE(m_feedback.shown().last().kind, int(common::KindEroare));
        QVERIFY(RememberedSender(m_state.settings()).name.isEmpty());
    }

    // Escape during a pending request stops it. The dialog returns false and reports a single
    // failure message.
    void escapeStopsTheRequestAsAFailure()
    {
        testing::HttpStub server(testing::HttpStub::Silent);
        pointAt(server.address());
        ui::TSugestii dialog(m_feedback, m_state);
        onDialog([&](ui::TSugestii* d) {
            typeValid(d);
            send(d);
            QTRY_COMPARE(server.targets().size(), 1);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(!dialog.ShowSuggestionDialog());
        QCOMPARE(m_feedback.shown().size(), 1);
        QCOMPARE(m_feedback.shown().first().text.section(u'\r', 0, 0),
                 QStringLiteral("Mesajul nu poate fi transmis!"));
    }

    // With no remembered sender, the locality field offers the council's commune from the
    // CONST/COMUNA setting. It is followed by " / " and the council county.
    void localityOffersTheCouncilWhenNothingIsRemembered()
    {
        store::WriteSetting(m_state.settings(), QStringLiteral("CONST"), QStringLiteral("COMUNA"),
                            QStringLiteral("BUCIUM"));
        QString locality;
        ui::TSugestii dialog(m_feedback, m_state);
        onDialog([&](ui::TSugestii* d) {
            locality = d->findChild<QLineEdit*>(QStringLiteral("comuna"))->text();
            d->reject();
        });
        dialog.ShowSuggestionDialog();
        QCOMPARE(locality, QStringLiteral("BUCIUM / ") + store::CouncilCounty(m_state.settings()));
    }
};

ZAVOK_TEST(SuggestionDialogTest)
#include "suggestion_dialog_test.moc"
