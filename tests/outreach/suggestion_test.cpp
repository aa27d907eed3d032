/*
 * Tests the suggestion pipeline from checking to sending. CheckSuggestion validates a Suggestion
 * and writes cleaned values back into it. SuggestionQuery turns it into a form-encoded query with
 * a fixed key order, and SuggestionUrl appends the `sugestii.php` path and that query to an
 * endpoint. SendSuggestion, or the asynchronous SuggestionSender, then issues the request against
 * an HttpStub and classifies the answer. The endpoint and the remembered sender are machine
 * settings read through a store::SettingsLocation. The last test runs the command-line tool
 * against the same stub, then reads back what it remembered.
 */
#include "http_stub.h"
#include "outreach/suggestion.h"
#include "outreach/suggestion_sender.h"
#include "store/settings.h"
#include "test_registry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace outreach;

namespace {

// Returns a suggestion that passes every check; the fields go in aggregate order name, locality,
// phone, email, text. Tests start from it and change one field, so a failure points at that field
// alone.
Suggestion valid()
{
    return {QStringLiteral("Ion Popescu"), QStringLiteral("Bucium / Alba"), QStringLiteral("0722222777"),
            QStringLiteral("ion.pop@gmail.com"), QStringLiteral("Lista de parcele ar ajuta.")};
}

} // namespace

class SuggestionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the inputs, the expected SuggestionField as an int, and the message; None
    // with an empty message means the suggestion is accepted. The text rows mark the length
    // boundary: nine characters fail and ten pass. Surrounding blanks are trimmed before counting,
    // so the padded row counts only eight. Split over two lines, "1234\n56789" fails while
    // "12345\r\n678901" passes.
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        const int none = int(SuggestionField::None);
        QTest::newRow("all good") << "Ion"
                                  << "0722222777"
                                  << "ion@gmail.com"
                                  << "Merge foarte bine" << none << "";
        QTest::newRow("name of two letters after cleaning")
            << "  Io  "
            << "0722222777"
            << "ion@gmail.com"
            << "Merge foarte bine" << int(SuggestionField::Name) << "Nume incorect!";
        QTest::newRow("phone of nine digits")
            << "Ion"
            << "072222277"
            << "ion@gmail.com"
            << "Merge foarte bine" << int(SuggestionField::Phone) << "Telefon incorect!";
        QTest::newRow("email without domain dot")
            << "Ion"
            << "0722222777"
            << "ion@gmailcom"
            << "Merge foarte bine" << int(SuggestionField::Email) << "Email incorect!";
        QTest::newRow("one line of nine characters")
            << "Ion"
            << "0722222777"
            << "ion@gmail.com"
            << "123456789" << int(SuggestionField::Text) << "Sugestia dvs e prea scurta!";
        QTest::newRow("one line of ten characters") << "Ion"
                                                    << "0722222777"
                                                    << "ion@gmail.com"
                                                    << "1234567890" << none << "";
        QTest::newRow("blanks do not count")
            << "Ion"
            << "0722222777"
            << "ion@gmail.com"
            << "   12345678   " << int(SuggestionField::Text) << "Sugestia dvs e prea scurta!";
        QTest::newRow("two lines need sixteen with the break")
            << "Ion"
            << "0722222777"
            << "ion@gmail.com"
            << "1234\n56789" << int(SuggestionField::Text) << "Sugestia dvs e prea scurta!";
        QTest::newRow("two long enough lines") << "Ion"
                                               << "0722222777"
                                               << "ion@gmail.com"
                                               << "12345\r\n678901" << none << "";
    }
    // The locality is fixed because no row varies it. CheckSuggestion takes a pointer because it
    // may rewrite the name and phone in place.
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(QString, message);
        Suggestion s{name, QStringLiteral("Bucium"), phone, email, text};
        const SuggestionCheck check = CheckSuggestion(&s);
        QCOMPARE(int(check.field), field);
        QCOMPARE(check.message, message);
    }

    // Shows what cleaning writes back on success. Runs of blanks collapse to one, the ends are
    // trimmed and double quotes become single quotes. The phone is only trimmed.
    void checkPutsCleanedNameAndPhoneBack()
    {
        Suggestion s = valid();
        s.name = QStringLiteral("  Ion   \"Nea\"  Pop ");
        s.phone = QStringLiteral(" 0722222777 ");
        QVERIFY(CheckSuggestion(&s).ok());
        QCOMPARE(s.name, QStringLiteral("Ion 'Nea' Pop"));
        QCOMPARE(s.phone, QStringLiteral("0722222777"));
    }

    // Each row maps one text to its expected `produs` value. Blanks become '+', reserved
    // characters become uppercase %XX escapes, and non-ASCII text is encoded as UTF-8 bytes first.
    // Each line is trimmed and the lines are rejoined with CRLF, which appears as %0D%0A.
    void queryKeepsKeysInOrderAndEncodesEveryValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("produs");
        QTest::newRow("blanks as plus") << "Merge foarte bine" << QByteArray("Merge+foarte+bine");
        QTest::newRow("ampersand and equals") << "a&mail=x" << QByteArray("a%26mail%3Dx");
        QTest::newRow("hash and percent") << "#1 100%" << QByteArray("%231+100%25");
        QTest::newRow("plus itself") << "1+1" << QByteArray("1%2B1");
        QTest::newRow("diacritics as UTF-8") << QStringLiteral("ţară") << QByteArray("%C5%A3ar%C4%83");
        QTest::newRow("lines cleaned and joined") << "  unu  \n doi" << QByteArray("unu%0D%0Adoi");
        QTest::newRow("slash and braces") << "a/b{c}" << QByteArray("a%2Fb%7Bc%7D");
    }
    void queryKeepsKeysInOrderAndEncodesEveryValue()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, produs);
        Suggestion s = valid();
        s.text = text;
        s.locality = QStringLiteral("Bucium / Alba");
        s.email = QStringLiteral("ion.pop@gmail.com");
        // The keys always come in the order nume, comuna, telefon_fax, mail, produs, and the name
        // value carries a fixed prefix before the sender's name. In the other fields '/' becomes
        // %2F and '@' becomes %40, so only `produs` varies between rows.
        const QByteArray query = SuggestionQuery(s);
        QCOMPARE(query, QByteArray("nume=Zavok2010+Complet+Ion+Popescu&comuna=Bucium+%2F+Alba"
                                   "&telefon_fax=0722222777&mail=ion.pop%40gmail.com&produs=") +
                            produs);
    }

    // The endpoint has no trailing slash, yet the path comes out as `/ra/sugestii.php`. The query
    // part must equal SuggestionQuery byte for byte, so QUrl must not re-encode it.
    void urlIsEndpointPathAndQuery()
    {
        const QUrl url = SuggestionUrl(QStringLiteral("https://example.org/ra"), valid());
        QCOMPARE(url.toString(QUrl::FullyEncoded).section(u'?', 0, 0),
                 QStringLiteral("https://example.org/ra/sugestii.php"));
        QCOMPARE(url.query(QUrl::FullyEncoded).toLatin1(), SuggestionQuery(valid()));
    }

    void endpointAndSenderAreMachineSettings()
    {
        QTemporaryDir dir;
        const store::SettingsLocation where{dir.filePath(QStringLiteral("Data")), dir.path()};
        QCOMPARE(SuggestionEndpoint(where), QString::fromLatin1(kDefaultEndpoint));
        QVERIFY(SuggestionEndpoint(where).startsWith(QLatin1String("https://")));
        store::WriteMachineSetting(where, QString::fromLatin1(kEndpointKey),
                                   QStringLiteral("http://10.0.0.1/ra"));
        QCOMPARE(SuggestionEndpoint(where), QStringLiteral("http://10.0.0.1/ra/"));

        // Nothing is remembered at first. RememberSender keeps the name, locality, phone and email
        // but never the text, and the phone is stored under the key "Telefon_fax".
        QCOMPARE(RememberedSender(where).name, QString());
        QVERIFY(RememberSender(where, valid()));
        const Suggestion back = RememberedSender(where);
        QCOMPARE(back.name, valid().name);
        QCOMPARE(back.locality, valid().locality);
        QCOMPARE(back.phone, valid().phone);
        QCOMPARE(back.email, valid().email);
        QCOMPARE(back.text, QString());
        QCOMPARE(store::ReadMachineSetting(where, QStringLiteral("Telefon_fax")), valid().phone);
    }

    // A body counts as Sent whenever it contains "SUCCES" anywhere, even inside HTML. Any other
    // body, including an empty one, is Refused.
    void answer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("SUCCES alone") << QByteArray("SUCCES") << int(SendResult::Sent);
        QTest::newRow("SUCCES inside a page")
            << QByteArray("<html>\r\n  <b>SUCCES</b>\n</html>") << int(SendResult::Sent);
        QTest::newRow("an error page") << QByteArray("<html>EROARE</html>") << int(SendResult::Refused);
        QTest::newRow("empty body") << QByteArray() << int(SendResult::Refused);
    }
    // The stub records each request target and User-Agent header. Since the stub address is the
    // endpoint root, the single request must be exactly `/sugestii.php?` plus the query, with the
    // agent "Sugestii".
    void answer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        testing::HttpStub server(testing::HttpStub::Answer, body);
        const SendResult result = SendSuggestion(SuggestionUrl(server.address(), valid()), 5000);
        QCOMPARE(int(result.status), status);
        QCOMPARE(server.targets().size(), 1);
        QCOMPARE(server.targets().first(), QByteArray("/sugestii.php?") + SuggestionQuery(valid()));
        QCOMPARE(server.agents().value(0), QByteArray("Sugestii"));
    }

    // A Silent stub accepts the connection but never answers. The 300 ms limit must therefore end
    // as TimedOut, not ok, even though the request did reach the server once.
    void silentServerEndsByTimeout()
    {
        testing::HttpStub server(testing::HttpStub::Silent);
        QElapsedTimer clock;
        clock.start();
        const SendResult result = SendSuggestion(SuggestionUrl(server.address(), valid()), 300);
        QCOMPARE(int(result.status), int(SendResult::TimedOut));
        QVERIFY(!result.ok());
        QCOMPARE(server.targets().size(), 1);
    }

    // When no server is listening the result is Failed, and `detail` must carry an explanation.
    void refusedConnectionFails()
    {
        const SendResult result =
            SendSuggestion(SuggestionUrl(testing::HttpStub::refusingAddress(), valid()), 5000);
        QCOMPARE(int(result.status), int(SendResult::Failed));
        QVERIFY(!result.detail.isEmpty());
    }

    // SuggestionSender returns true from send when a request starts. A second send while one is
    // running returns false and issues no request. QTRY_COMPARE pumps the event loop so the stub
    // can accept the connection before abort. abort must then emit `finished` exactly once with
    // Aborted and leave the sender not running.
    void abortEndsAtOnceAsFailure()
    {
        testing::HttpStub server(testing::HttpStub::Silent);
        SuggestionSender sender;
        QSignalSpy spy(&sender, &SuggestionSender::finished);
        QVERIFY(sender.send(SuggestionUrl(server.address(), valid()), 60000));
        QVERIFY(!sender.send(SuggestionUrl(server.address(), valid()), 60000));
        QTRY_COMPARE(server.targets().size(), 1);
        sender.abort();
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(int(spy.first().first().value<SendResult>().status), int(SendResult::Aborted));
        QVERIFY(!sender.running());
    }

    // The command-line twin runs the same checks and the same request.
    void commandLine_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("requests");
        // Only a confirmed answer exits with 0 and prints to stdout. An unconfirmed answer exits
        // with 1 and writes its error to stderr. A bad phone is rejected before any request, so
        // the stub sees none.
        QTest::newRow("sent") << "0722222777" << QByteArray("SUCCES") << 0 << "trimis\n"
                              << "" << 1;
        QTest::newRow("not confirmed") << "0722222777" << QByteArray("NU") << 1 << ""
                                       << "Mesajul nu poate fi transmis!" << 1;
        QTest::newRow("bad phone") << "07222" << QByteArray("SUCCES") << 1 << ""
                                   << "Telefon incorect!" << 0;
    }
    void commandLine()
    {
        QFETCH(QString, phone);
        QFETCH(QByteArray, body);
        QTemporaryDir machine;
        testing::HttpStub server(testing::HttpStub::Answer, body);
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // ZAVOK_MACHINE_DIR points the tool's machine settings at a temporary folder, so the
        // remembered sender can be read back after it exits. The arguments are the subcommand,
        // then the name, locality, phone, email, text and endpoint.
        env.insert(QStringLiteral("ZAVOK_MACHINE_DIR"), machine.path());
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(ZAVOK_CLI),
                  {QStringLiteral("suggestion"), QStringLiteral("Ion Popescu"), QStringLiteral("Bucium"),
                   phone, QStringLiteral("ion@gmail.com"), QStringLiteral("Merge foarte bine"),
                   server.address()});
        // The stub answers from this event loop while the tool waits.
        QTRY_VERIFY_WITH_TIMEOUT(cli.state() == QProcess::NotRunning, 30000);
        QTEST(cli.exitCode(), "exitCode");
        QTEST(QString::fromUtf8(cli.readAllStandardOutput()), "out");
        QFETCH(QString, err);
        const QString errText = QString::fromUtf8(cli.readAllStandardError());
        // The expected stderr text is a prefix, since the message may go on; an empty expectation
        // means stderr must stay empty.
        QVERIFY2(err.isEmpty() ? errText.isEmpty() : errText.startsWith(err), qPrintable(errText));
        QTEST(int(server.targets().size()), "requests");
        const store::SettingsLocation where{{}, machine.path()};
        // The tool remembers the sender only when sending succeeded, exit code 0.
        QCOMPARE(RememberedSender(where).phone, cli.exitCode() == 0 ? phone : QString());
    }
};

ZAVOK_TEST(SuggestionTest)
#include "suggestion_test.moc"
