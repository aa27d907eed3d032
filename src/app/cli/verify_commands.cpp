// verify: the register check of "Verificare registru", its findings as lines.

#include "app/cli/command_table.h"
#include "dbase/database.h"
#include "documents/register_check.h"

#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

// Command-line mistakes print the problem and a pointer to the help on stderr and return 2, which
// sets them apart from the 1 of a failed check or of reported findings.
int usageError(const QString& problem)
{
    err() << "zavok2010-cli: " << problem << "\n"
          << "Try 'zavok2010-cli verify --help'.\n";
    return 2;
}

// A whole number of an option within bounds.
bool number(const Command::Arguments& args, const QString& name, int low, int high, int* value)
{
    bool ok = false;
    *value = args.option(name).trimmed().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

// Tabs and line breaks inside a value would split its line.
QString field(QString text)
{
    // Replaces each tab, line feed and carriage return with a space, so every finding stays one
    // line of five tab-separated fields.
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

int verify(const Command::Arguments& args)
{
    bool yearOk = false;
    // YEAR is checked before the folder, so a bad year is a usage error (2) even when FOLDER is
    // also wrong.
    const int year = args.value(1).toInt(&yearOk);
    if (!yearOk || year < 2010 || year > 2014) {
        return usageError(QStringLiteral("YEAR is a year of the register, 2010 to 2014"));
    }
    documents::CheckSelection selection;
    selection.locality = args.option(QStringLiteral("locality")).trimmed();
    // Type and volume are parsed only when the option is given; otherwise selection keeps its own
    // values for them.
    if (args.has(QStringLiteral("type")) && !number(args, QStringLiteral("type"), 1, 4, &selection.type)) {
        return usageError(QStringLiteral("--type is a register type, 1 to 4"));
    }
    if (args.has(QStringLiteral("volume")) &&
        !number(args, QStringLiteral("volume"), 0, 999999, &selection.volume)) {
        return usageError(QStringLiteral("--volume is a volume number"));
    }
    // A path that is not a folder is a usage error (2), but a folder the database cannot open is a
    // failure (1).
    const QString dataDir = QFileInfo(args.value(0)).absoluteFilePath();
    if (!QFileInfo(dataDir).isDir()) {
        return usageError(QStringLiteral("no data folder %1").arg(dataDir));
    }
    dbase::Database db;
    if (!db.open(dataDir)) {
        err() << db.lastError() << "\n";
        return 1;
    }
    QList<documents::CheckFinding> findings;
    QString error;
    if (!documents::CheckRegister(db, year, selection, &findings, &error)) {
        err() << error << "\n";
        return 1;
    }
    // Only the position text and the values go through field; chapter, row and rule are written as
    // they are.
    for (const documents::CheckFinding& f : findings) {
        out() << field(f.positionText()) << "\t" << f.chapter << "\t" << f.row << "\t" << f.rule << "\t"
              << field(f.values) << "\n";
    }
    // Any finding gives 1, the same code as a failed check, so 0 means the check ran and found
    // nothing.
    return findings.isEmpty() ? 0 : 1;
}

} // namespace

void addVerifyCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("verify"),
         {QStringLiteral("FOLDER"), QStringLiteral("YEAR")},
         {{QStringLiteral("locality"), QStringLiteral("only the positions of this locality"),
           QStringLiteral("TEXT")},
          {QStringLiteral("type"), QStringLiteral("only the positions of this register type, 1 to 4"),
           QStringLiteral("N")},
          {QStringLiteral("volume"), QStringLiteral("only the positions of volumes with this number"),
           QStringLiteral("N")}},
         QStringLiteral("checks the register of a year against the register's rules"),
         QStringLiteral("Checks every position of the data folder FOLDER that is not cancelled for YEAR\n"
                        "(2010 to 2014), as \"Verificare registru\" does, and prints one line per fault:\n"
                        "position (locality/type/volume/position), chapter, row, rule and values,\n"
                        "separated by tabs.\n"
                        "Exit code 0 when nothing is found, 1 when something is reported or the check\n"
                        "failed (the message on stderr), 2 for a wrong command line."),
         verify});
}

} // namespace cli
