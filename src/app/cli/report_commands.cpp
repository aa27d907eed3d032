// report: the reports of the report menu, written without a window; catalogue:
// what the template generator lays out.

#include "app/cli/command_table.h"
#include "common/template_file.h"
#include "dbase/database.h"
#include "documents/template_catalogue.h"
#include "documents/totals.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

struct ReportEntry
{
    QString name;
    QString summary;
};

const QList<ReportEntry>& reports()
{
    static const QList<ReportEntry> list{
        {QStringLiteral("totals"),
         QStringLiteral("Totaluri pe capitole: every chapter summed for the year (--locality, --type)")},
    };
    return list;
}

int usageError(const QString& problem)
{
    err() << "zavok2010-cli: " << problem << "\n"
          << "Try 'zavok2010-cli report --help'.\n";
    return 2;
}

// The workbook the report wrote, moved to --out when given; its path printed.
int written(const documents::ReportResult& result, const QString& outFile)
{
    if (!result.done()) {
        err() << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
        return 1;
    }
    QString path = result.file;
    if (!outFile.isEmpty()) {
        const QString target = QFileInfo(outFile).absoluteFilePath();
        QFile::remove(target);
        if (!QFile::rename(path, target)) {
            err() << "cannot write " << target << "\n";
            QFile::remove(path);
            return 1;
        }
        path = target;
    }
    out() << QDir::toNativeSeparators(path) << "\n";
    return 0;
}

int totals(const Command::Arguments& args, dbase::Database& db, const common::ReportPlaces& places,
           const store::SettingsLocation& where, int year)
{
    documents::TotalsSelection selection;
    selection.locality = args.option(QStringLiteral("locality")).trimmed();
    if (args.has(QStringLiteral("type"))) {
        bool ok = false;
        selection.type = args.option(QStringLiteral("type")).toInt(&ok);
        if (!ok || selection.type < 1 || selection.type > 4) {
            return usageError(QStringLiteral("--type is a register type, 1 to 4"));
        }
    }
    return written(documents::ComputeTotals(db, places, where, year, selection, nullptr, {}),
                   args.option(QStringLiteral("out")));
}

int report(const Command::Arguments& args)
{
    if (args.has(QStringLiteral("list"))) {
        if (!args.values.isEmpty()) {
            return usageError(QStringLiteral("--list takes no other argument"));
        }
        for (const ReportEntry& entry : reports()) {
            out() << entry.name << "\t" << entry.summary << "\n";
        }
        return 0;
    }
    if (args.values.size() < 3) {
        return usageError(
            QStringLiteral("report NAME FOLDER YEAR: %1 is missing")
                .arg(QStringList{QStringLiteral("NAME"), QStringLiteral("FOLDER"), QStringLiteral("YEAR")}.at(
                    args.values.size())));
    }
    const QString name = args.value(0);
    bool yearOk = false;
    const int year = args.value(2).toInt(&yearOk);
    if (!yearOk || year < 2010 || year > 2014) {
        return usageError(QStringLiteral("YEAR is a year of the register, 2010 to 2014"));
    }
    const QString dataDir = QFileInfo(args.value(1)).absoluteFilePath();
    if (!QFileInfo(dataDir).isDir()) {
        return usageError(QStringLiteral("no data folder %1").arg(dataDir));
    }
    dbase::Database db;
    if (!db.open(dataDir)) {
        err() << db.lastError() << "\n";
        return 1;
    }
    // Reports are written where the program writes them: beside the data.
    const common::ReportPlaces places{QFileInfo(dataDir).absolutePath(), dataDir, QDir::tempPath()};
    const store::SettingsLocation where{dataDir, {}};
    if (name == QLatin1String("totals")) {
        return totals(args, db, places, where, year);
    }
    return usageError(QStringLiteral("unknown report '%1' (report --list names them)").arg(name));
}

int catalogue(const Command::Arguments&)
{
    out() << QString::fromUtf8(documents::TemplateCatalogueJson());
    return 0;
}

} // namespace

void addReportCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("report"),
         {QStringLiteral("[NAME]"), QStringLiteral("[FOLDER]"), QStringLiteral("[YEAR]")},
         {{QStringLiteral("list"), QStringLiteral("names every report, one line each")},
          {QStringLiteral("locality"), QStringLiteral("totals: the households of one locality"),
           QStringLiteral("TEXT")},
          {QStringLiteral("type"), QStringLiteral("totals: the households of one register type, 1 to 4"),
           QStringLiteral("N")},
          {QStringLiteral("out"), QStringLiteral("where the workbook goes instead of Rap<n>.xlsx"),
           QStringLiteral("FILE")}},
         QStringLiteral("writes a report of the report menu for a year"),
         QStringLiteral("Writes the report NAME of the data folder FOLDER for YEAR (2010 to 2014) as the\n"
                        "report menu does, and prints the path of the workbook: Rap<n>.xlsx beside\n"
                        "FOLDER, or FILE with --out. --list names the reports.\n"
                        "Exit code 0 when written, 1 when there is nothing to report or the report\n"
                        "failed (the message on stderr), 2 for a wrong command line."),
         report});
    table.add({QStringLiteral("catalogue"),
               {},
               {},
               QStringLiteral("the chapter catalogue of the report templates, as JSON"),
               QStringLiteral("Prints, as JSON, the sheets, row labels, codes and markers of the report\n"
                              "templates as the chapter catalogue gives them; tools/make_templates.py\n"
                              "reads it."),
               catalogue});
}

} // namespace cli
