#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

namespace cli {

// What one command of zavok2010-cli takes and does. The arguments reach
// `run` checked: as many as `arguments` names (the optional ones, written in
// brackets, may be left out), and the switches it declares.
struct Command
{
    struct Switch
    {
        QString name; // without the dashes
        QString description;
        // A switch that takes a value ("--locality TEXT") names it here;
        // empty for a plain switch.
        QString valueName = {};
    };
    // The arguments an argument list gives to `run`.
    struct Arguments
    {
        QStringList values;   // in the order of `arguments`
        QStringList switches; // the switches given, by name
        // The values of the switches that take one, by name, in the order given.
        QMap<QString, QStringList> options;

        QString value(int i) const { return values.value(i); }
        bool has(const QString& name) const { return switches.contains(name); }
        QString option(const QString& name) const { return options.value(name).value(0); }
    };

    QString name;
    // "FOLDER", "\"SELECT ...\"", "[SHEET]": one per argument; a last one
    // written "[ENTRY ...]" may be given any number of times.
    QStringList arguments;
    QList<Switch> switches;
    // One line for the list of commands.
    QString summary;
    // What --help adds: what each argument is, what is printed, the exit code.
    QString details;
    std::function<int(const Arguments&)> run;

    QString synopsis() const;
};

// The commands, in the order the help lists them.
class CommandTable
{
public:
    void add(Command command) { m_commands.append(std::move(command)); }
    const Command* find(const QString& name) const;
    const QList<Command>& commands() const { return m_commands; }

private:
    QList<Command> m_commands;
};

// One file per group of commands adds its own.
void addSqlCommands(CommandTable& table);
void addTableCommands(CommandTable& table);
void addRegisterCommands(CommandTable& table);
void addArchiveCommands(CommandTable& table);
void addSheetCommands(CommandTable& table);
void addChapterCommands(CommandTable& table);
void addReportCommands(CommandTable& table);
void addRecalcCommands(CommandTable& table);
void addParcelCommands(CommandTable& table);
void addDocumentCommands(CommandTable& table);
void addOutreachCommands(CommandTable& table);
void addMergeCommands(CommandTable& table);
// The import of the old program's register.
void addPredecessorCommands(CommandTable& table);
void addImportCommands(CommandTable& table);
void addVerifyCommands(CommandTable& table);
void addHouseholdCommands(CommandTable& table);

// The tool's output: results on stdout, errors on stderr.
QTextStream& out();
QTextStream& err();

// Parses the command line (without the program's name) and runs the
// command it names. Exit codes: 0 done, 1 the command failed, 2 the command
// line is wrong (the error and the usage go to stderr).
int Run(const CommandTable& table, const QStringList& arguments);

} // namespace cli
