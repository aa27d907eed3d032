/*
 * A command-line front end driven by a table of commands. Each Command holds a name, argument
 * words, switches, help texts and a handler, and CommandTable::find looks one up by name. Run
 * parses the tool's own -h and -v before the command word, then parses the rest against the chosen
 * command's switches. It checks the positional count against the argument words and calls the
 * handler. Help texts come from the same table, and every wrong command line prints the problem,
 * the usage and a pointer to --help, and exits with 2.
 */
#include "app/cli/command_table.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

namespace cli {

namespace {

const QString kTool = QStringLiteral("zavok2010-cli");
// No argument typed on a command line starts with it.
const QChar kPlaceholder(0x01);

// A bracketed argument word does not count toward the minimum number of arguments.
bool isOptional(const QString& argument)
{
    return argument.startsWith(u'[');
}

// "[ROW.COL=TEXT ...]": the last argument may be given any number of times.
bool isRepeated(const QString& argument)
{
    return argument.endsWith(QLatin1String("...]"));
}

// Summaries are aligned in one column. width is the longest synopsis of at most 60 characters, so
// with synopses of 20 and 45 characters the summaries start at column 49. A longer synopsis stands
// alone with its summary indented to that column on the next line.
QString toolHelp(const CommandTable& table)
{
    QString text = QStringLiteral("Usage: %1 COMMAND [ARGUMENTS]\n"
                                  "The headless tool for a data folder of Zavok 2010.\n\n"
                                  "Commands:\n")
                       .arg(kTool);
    // A synopsis too long for the column has its summary on the next line.
    constexpr int kWidest = 60;
    int width = 0;
    for (const Command& command : table.commands()) {
        if (command.synopsis().size() <= kWidest) {
            width = qMax(width, int(command.synopsis().size()));
        }
    }
    for (const Command& command : table.commands()) {
        const QString synopsis = command.synopsis();
        if (synopsis.size() > kWidest) {
            text += QStringLiteral("  ") + synopsis + QStringLiteral("\n") + QString(width + 4, u' ') +
                    command.summary + QStringLiteral("\n");
        } else {
            // Padding to width+2 after the two-space indent puts the summary at column width+4,
            // the same column as the indent on the line above.
            text += QStringLiteral("  ") + synopsis.leftJustified(width + 2) + command.summary +
                    QStringLiteral("\n");
        }
    }
    text += QStringLiteral("\nOptions:\n"
                           "  -h, --help     this help; after a command, the command's help\n"
                           "  -v, --version  the version of the tool\n");
    return text;
}

// Builds the usage line and summary, then the details if any, then one line per switch in the form
// "--name VALUE  description".
QString commandHelp(const Command& command)
{
    QString text = QStringLiteral("Usage: %1 %2\n%3\n").arg(kTool, command.synopsis(), command.summary);
    if (!command.details.isEmpty()) {
        text += QStringLiteral("\n") + command.details + QStringLiteral("\n");
    }
    if (!command.switches.isEmpty()) {
        text += QStringLiteral("\nSwitches:\n");
        for (const Command::Switch& option : command.switches) {
            const QString shown =
                option.valueName.isEmpty() ? option.name : option.name + u' ' + option.valueName;
            text += QStringLiteral("  --%1  %2\n").arg(shown, option.description);
        }
    }
    return text;
}

// A wrong command line: what is wrong, and where to read more.
int badArguments(const QString& problem, const QString& usage, const QString& helpCommand)
{
    err() << kTool << ": " << problem << "\n"
          << usage << "\n"
          << "Try '" << helpCommand << " --help'.\n";
    err().flush();
    return 2;
}

} // namespace

// The words are the name, then the argument words as written, then each switch in brackets. A
// switch "write" with no value gives "[--write]", and a switch "out" with value FILE gives "[--out
// FILE]".
QString Command::synopsis() const
{
    QStringList words{name};
    words << arguments;
    for (const Switch& option : switches) {
        words << (option.valueName.isEmpty()
                      ? QStringLiteral("[--%1]").arg(option.name)
                      : QStringLiteral("[--%1 %2]").arg(option.name, option.valueName));
    }
    return words.join(u' ');
}

// The search is linear and compares names exactly, case included. Among duplicate names the first
// added wins, and nullptr means the name is unknown.
const Command* CommandTable::find(const QString& name) const
{
    for (const Command& command : m_commands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The arguments exclude the program name; kTool is put in front because the parser treats the
// first word as the program.
int Run(const CommandTable& table, const QStringList& arguments)
{
    const QString toolUsage = QStringLiteral("Usage: %1 COMMAND [ARGUMENTS]").arg(kTool);

    // The tool's own switches stand before the command; what follows the
    // command is the command's.
    QCommandLineParser tool;
    // Every word after the first positional one (the command) stays positional, so a "--help"
    // after the command reaches the command's own parser.
    tool.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    tool.addOption(help);
    tool.addOption(version);
    if (!tool.parse(QStringList{kTool} + arguments)) {
        return badArguments(tool.errorText(), toolUsage, kTool);
    }
    if (tool.isSet(help)) {
        out() << toolHelp(table);
        return 0;
    }
    if (tool.isSet(version)) {
        out() << kTool << " " << ZAVOK_VERSION << "\n";
        return 0;
    }
    QStringList words = tool.positionalArguments();
    if (words.isEmpty()) {
        return badArguments(QStringLiteral("no command given"), toolUsage, kTool);
    }
    const QString name = words.takeFirst();
    const Command* command = table.find(name);
    if (!command) {
        return badArguments(QStringLiteral("unknown command '%1'").arg(name), toolUsage, kTool);
    }

    const QString usage = QStringLiteral("Usage: %1 %2").arg(kTool, command->synopsis());
    const QString helpCommand = kTool + u' ' + command->name;
    // The second parser knows only --help and this command's switches, so any other switch shaped
    // word is an error.
    QCommandLineParser parser;
    parser.addOption(help);
    for (const Command::Switch& option : command->switches) {
        parser.addOption(QCommandLineOption(option.name, option.description, option.valueName));
    }
    // Only a word shaped like a switch is one: a statement that starts with
    // an SQL comment ("-- ...") or a negative number stays an argument.
    static const QRegularExpression switchShape(QStringLiteral("^--?[A-Za-z][A-Za-z0-9-]*(=.*)?$"));
    QStringList plain;
    // For example, the words FOLDER, "-- note SELECT 1" and "--write" give a second word that
    // fails the shape test: it is stored as plain[0] and replaced by the marker and "0". "--write"
    // matches the shape and is left to the parser. "-5" fails too, because a digit follows the
    // dash.
    for (QString& word : words) {
        if (word.startsWith(u'-') && !switchShape.match(word).hasMatch()) {
            plain << word;
            word = kPlaceholder + QString::number(plain.size() - 1); // stands in while parsing
        }
    }
    if (!parser.parse(QStringList{helpCommand} + words)) {
        return badArguments(parser.errorText(), usage, helpCommand);
    }
    if (parser.isSet(help)) {
        out() << commandHelp(*command);
        return 0;
    }
    Command::Arguments given;
    given.values = parser.positionalArguments();
    // Each hidden word is put back in place of its marker; a value without a marker is kept.
    for (QString& value : given.values) {
        bool isIndex = false;
        const int index = value.startsWith(kPlaceholder) ? value.mid(1).toInt(&isIndex) : -1;
        if (isIndex && index >= 0 && index < plain.size()) {
            value = plain.at(index);
        }
    }
    // With no repeated last word, at most one value per argument word is allowed; with one, there
    // is no upper limit. The minimum is the count of unbracketed words.
    const bool repeated = !command->arguments.isEmpty() && isRepeated(command->arguments.last());
    const qsizetype most = repeated ? given.values.size() : command->arguments.size();
    const qsizetype least = std::count_if(command->arguments.begin(), command->arguments.end(),
                                          [](const QString& a) { return !isOptional(a); });
    if (given.values.size() < least) {
        // The message names the first absent word: with FOLDER FILE and one value given, it reads
        // "FILE is missing". The index is valid because the count given is below the minimum.
        return badArguments(QStringLiteral("%1 is missing").arg(command->arguments.at(given.values.size())),
                            usage, helpCommand);
    }
    if (given.values.size() > most) {
        // most is the index of the first surplus value, so the message quotes that value.
        return badArguments(
            QStringLiteral("too many arguments ('%1' is one too many)").arg(given.values.at(most)), usage,
            helpCommand);
    }
    for (const Command::Switch& option : command->switches) {
        if (parser.isSet(option.name)) {
            given.switches << option.name;
            if (!option.valueName.isEmpty()) {
                // Switch values go through the same restoring step, because a value such as "-5"
                // given after a switch was also hidden.
                QStringList values = parser.values(option.name);
                for (QString& value : values) {
                    bool isIndex = false;
                    const int index = value.startsWith(kPlaceholder) ? value.mid(1).toInt(&isIndex) : -1;
                    if (isIndex && index >= 0 && index < plain.size()) {
                        value = plain.at(index);
                    }
                }
                given.options.insert(option.name, values);
            }
        }
    }
    // The handler's return value is the exit code, and the streams are flushed after it so its
    // output is complete.
    const int rc = command->run(given);
    out().flush();
    err().flush();
    return rc;
}

} // namespace cli
