/*
 * Replays every command line of the fixtures' cli/commands.txt against the tool and compares exit
 * code, stdout and stderr with the entry of the same name in cli/expected.txt. expectedRuns parses
 * expected.txt into a map of Run by name. The _data slot pairs each commands.txt line with its map
 * entry. run starts the tool with TMPDIR set to a tmp folder of this test. In arguments, {data},
 * {work} and {fixtures} become real paths; in output, those paths and the tmp folder turn back
 * into placeholders, so the recorded text does not depend on where the test runs. Further slots
 * check the messages for malformed command lines and the help and version output.
 */
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixtures folder path, taken from the ZAVOK_FIXTURES macro; both text files are read from its cli
// subfolder.
const QString kFixtures = QStringLiteral(ZAVOK_FIXTURES);

// What one run of the tool gave.
struct Run
{
    // Stays -1 when the tool did not finish in time or did not exit normally, so such a run
    // differs from any ordinary exit code.
    int exitCode = -1;
    QString out;
    QString err;
};

// One output as expected.txt writes it: line ends as "\n", a "\r" as the two
// characters \r, a backslash doubled.
QString unescape(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash consumes the next character: r gives a carriage return and anything else
        // gives itself. Example: the characters a\rb\\c become a, CR, b, one backslash, c. A lone
        // backslash as the last character is kept as it is.
        if (text.at(i) == u'\\' && i + 1 < text.size()) {
            ++i;
            plain += text.at(i) == u'r' ? QChar(u'\r') : text.at(i);
        } else {
            plain += text.at(i);
        }
    }
    return plain;
}

QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s", qPrintable(path));
        return {};
    }
    // Splitting on \n leaves an empty last item when the file ends with a line end. That item is
    // dropped so it never becomes an extra body line. A file that cannot be opened gives an empty
    // list after a warning.
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// expected.txt: per command "@@ name", "@@ exit N", "@@ stdout", its lines,
// "@@ stderr", its lines ("@@ stdout unterminated" when the output does not
// end with a line end).
QMap<QString, Run> expectedRuns()
{
    QMap<QString, Run> runs;
    QString name;
    // Points at the out or err string of the current command while its body lines are gathered;
    // null between sections, so stray lines are discarded.
    QString* section = nullptr;
    bool terminated = true;
    QStringList body;
    const auto close = [&] {
        if (section) {
            *section = unescape(body.join(u'\n') + (terminated && !body.isEmpty() ? "\n" : ""));
        }
        body.clear();
        section = nullptr;
    };
    for (const QString& line : fileLines(kFixtures + "/cli/expected.txt")) {
        if (!line.startsWith(QLatin1String("@@ "))) {
            body << line;
            continue;
        }
        // Each header closes the open section before it touches the map. The pointer is therefore
        // written through before any other entry is inserted.
        close();
        const QString head = line.mid(3);
        // "exit N" sets the code of the current name. "stdout"/"stderr" open a section of that
        // name. Any other header starts a new command name.
        if (head.startsWith(QLatin1String("exit "))) {
            runs[name].exitCode = head.mid(5).toInt();
        } else if (head.startsWith(QLatin1String("stdout")) || head.startsWith(QLatin1String("stderr"))) {
            section = head.startsWith(QLatin1String("stdout")) ? &runs[name].out : &runs[name].err;
            terminated = !head.endsWith(QLatin1String("unterminated"));
        } else {
            name = head;
        }
    }
    // Flushes the last section, which has no following header to close it.
    close();
    return runs;
}

} // namespace

// The command lines scripts use answer as they always have: the same output,
// byte for byte, and the same exit code (tests/fixtures/cli/expected.txt,
// recorded from the tool before its command line was parsed anew). Wrong
// command lines end with exit code 2 and say what is wrong.
class CliTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    QString folder(const char* name) const { return m_root.filePath(QLatin1String(name)); }

    // Puts this run's paths into an argument; {tmp} is only mapped back in output, never expanded
    // here.
    QString placed(QString text) const
    {
        return text.replace(QLatin1String("{data}"), folder("data"))
            .replace(QLatin1String("{work}"), folder("work"))
            .replace(QLatin1String("{fixtures}"), kFixtures);
    }

    // The paths of this run written back as the placeholders.
    QString placeholders(QString text) const
    {
        return text.replace(folder("data"), QLatin1String("{data}"))
            .replace(folder("work"), QLatin1String("{work}"))
            .replace(folder("tmp"), QLatin1String("{tmp}"))
            .replace(kFixtures, QLatin1String("{fixtures}"));
    }

    Run run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With TMPDIR inside m_root, temporary paths the tool prints come out as {tmp} through
        // placeholders.
        env.insert(QStringLiteral("TMPDIR"), folder("tmp"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZAVOK_CLI), arguments);
        Run result;
        // Waits at most 120000 ms; on timeout the Run keeps exit code -1 and empty streams.
        if (!process.waitForFinished(120000)) {
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = placeholders(QString::fromUtf8(process.readAllStandardOutput()));
        result.err = placeholders(QString::fromUtf8(process.readAllStandardError()));
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char* name : {"data", "work", "tmp"}) {
            // All three folders exist before any row runs. Rows then share them in commands.txt
            // order, so later commands see what earlier ones wrote.
            QVERIFY(QDir().mkpath(folder(name)));
        }
    }

    void scriptsSeeTheSameAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("wrongLine");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QMap<QString, Run> expected = expectedRuns();
        for (const QString& line : fileLines(kFixtures + "/cli/commands.txt")) {
            if (line.isEmpty() || line.startsWith(u'#')) {
                continue;
            }
            // A commands.txt line is tab-separated: the name first, then the arguments. Empty
            // lines and lines starting with # are skipped.
            QStringList arguments = line.split(u'\t');
            const QString name = arguments.takeFirst();
            // A name without an expected.txt entry fails the data slot instead of adding a row.
            QVERIFY2(expected.contains(name), qPrintable(name));
            const Run& was = expected[name];
            QTest::newRow(qPrintable(name))
                << arguments << name.startsWith(u'!') << was.exitCode << was.out << was.err;
        }
    }

    // Run in the order of commands.txt, on one data folder.
    void scriptsSeeTheSameAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, wrongLine);
        for (QString& argument : arguments) {
            argument = placed(argument);
        }
        const Run now = run(arguments);
        // The recorded exit code is checked for every row. Rejected lines must also give 2, an
        // empty stdout and the tool's prefix on stderr; their recorded text is not compared.
        QTEST(now.exitCode, "exitCode");
        if (wrongLine) {
            // Said more clearly than before: checked below.
            QCOMPARE(now.exitCode, 2);
            QVERIFY(now.out.isEmpty());
            QVERIFY2(now.err.startsWith(QLatin1String("zavok2010-cli: ")), qPrintable(now.err));
            return;
        }
        QTEST(now.out, "out");
        QTEST(now.err, "err");
    }

    void wrongLinesSayWhatIsWrong_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("usage");
        QTest::newRow("no command") << QStringList{} << "no command given"
                                    << "Usage: zavok2010-cli COMMAND [ARGUMENTS]";
        QTest::newRow("unknown command") << QStringList{"bogus"} << "unknown command 'bogus'"
                                         << "Usage: zavok2010-cli COMMAND [ARGUMENTS]";
        QTest::newRow("missing argument") << QStringList{"sql", "Data"} << "\"SELECT ...\" is missing"
                                          << "Usage: zavok2010-cli sql FOLDER \"SELECT ...\" [--write]";
        QTest::newRow("one too many")
            << QStringList{"check", "Data", "More"} << "too many arguments ('More' is one too many)"
            << "Usage: zavok2010-cli check FOLDER";
        QTest::newRow("unknown switch") << QStringList{"pack", "Data", "--fast"} << "Unknown option 'fast'."
                                        << "Usage: zavok2010-cli pack FOLDER";
        QTest::newRow("switch of another command")
            << QStringList{"check", "--write", "Data"} << "Unknown option 'write'."
            << "Usage: zavok2010-cli check FOLDER";
    }

    void wrongLinesSayWhatIsWrong()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        QFETCH(QString, usage);
        const Run now = run(arguments);
        QCOMPARE(now.exitCode, 2);
        QCOMPARE(now.out, QString());
        // value() gives an empty string for a missing line, so a stderr shorter than two lines
        // fails the comparison instead of indexing out of range.
        const QStringList lines = now.err.split(u'\n');
        QCOMPARE(lines.value(0), "zavok2010-cli: " + problem);
        QCOMPARE(lines.value(1), usage);
    }

    void helpOfTheToolAndOfEachCommand()
    {
        const Run tool = run({"--help"});
        QCOMPARE(tool.exitCode, 0);
        QCOMPARE(tool.err, QString());
        const QStringList commands{"sql",    "check",   "pack", "init",  "upgrade",
                                   "backup", "restore", "list", "sheet", "ids", "chapter"};
        for (const QString& command : commands) {
            // Each command must appear in the tool's help as a line indented by two spaces,
            // followed by a space. Its own --help must open with its usage line.
            QVERIFY2(tool.out.contains("\n  " + command + " "), qPrintable(command));
            const Run one = run({command, "--help"});
            QCOMPARE(one.exitCode, 0);
            QVERIFY2(one.out.startsWith("Usage: zavok2010-cli " + command + " "), qPrintable(one.out));
        }
        // -h must print exactly what --help prints.
        QCOMPARE(run({"-h"}).out, tool.out);
        QCOMPARE(run({"--version"}).out, QString("zavok2010-cli " ZAVOK_VERSION "\n"));
    }
};

ZAVOK_TEST(CliTest)
#include "cli_test.moc"
