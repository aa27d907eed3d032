// report: the reports of the report menu, written without a window; catalogue:
// what the template generator lays out.

#include "app/cli/command_table.h"
#include "chapters/fixed_point.h"
#include "common/template_file.h"
#include "common/text.h"
#include "dbase/database.h"
#include "documents/accounting.h"
#include "documents/asset_lists.h"
#include "documents/paid.h"
#include "documents/parcel_lists.h"
#include "documents/population.h"
#include "documents/repertory.h"
#include "documents/saved_filters.h"
#include "documents/statistic.h"
#include "documents/template_catalogue.h"
#include "documents/totals.h"
#include "store/settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace cli {

namespace {

// One line of report --list: the NAME the command accepts and a one-line summary.
struct ReportEntry
{
    QString name;
    QString summary;
};

// Built once on first call. The order here is the order --list prints. The list is used only for
// listing; report dispatches by its own string comparisons, so a new report needs both an entry
// here and a branch in report or registerLists.
const QList<ReportEntry>& reports()
{
    static const QList<ReportEntry> list{
        {QStringLiteral("totals"),
         QStringLiteral("Totaluri pe capitole: every chapter summed for the year (--locality, --type)")},
        {QStringLiteral("assets"),
         QStringLiteral("Liste dupa bunuri in proprietate: the households meeting --if conditions (--or, "
                        "--locality, --type)")},
        {QStringLiteral("repertory"), QStringLiteral("Repertoar Pozitii: every position of the register")},
        // population lists, PAID, accounting
        {QStringLiteral("population"),
         QStringLiteral("Evidenta populatiei: the living persons of the households of type 1 (--locality, "
                        "--sex, --born-from, --born-to)")},
        {QStringLiteral("birthdays"),
         QStringLiteral("Lista persoane dupa varsta: per household, its living members born from --born-from "
                        "to --born-to")},
        {QStringLiteral("families"),
         QStringLiteral("Centralizator Familii - Numar membri: per locality, the households by number of "
                        "living members")},
        {QStringLiteral("streets"),
         QStringLiteral("Nomenclator stradal - Dupa strazi: the households of each "
                        "street")},
        {QStringLiteral("street-households"),
         QStringLiteral("Nomenclator stradal - Dupa gospodarii: every household and legal entity with its "
                        "street")},
        {QStringLiteral("paid"), QStringLiteral("PAID - Lista Constructiilor cu destinatia locuinta: every "
                                                "dwelling of Cap.11 with its owner")},
        {QStringLiteral("accounting"),
         QStringLiteral("Raport Contabilitate / CC - Cumulat: the land and buildings "
                        "of every position")},
        {QStringLiteral("accounting-land"),
         QStringLiteral("Raport Contabilitate / CC - Terenuri: the land of every position, with addresses")},
        {QStringLiteral("accounting-buildings"),
         QStringLiteral("Raport Contabilitate / CC - Constructii: the buildings of every position, with "
                        "addresses")},
        // the statistical form, the parcel and title lists
        {QStringLiteral("statistic"),
         QStringLiteral("Formular statistic R.AGR.: positions, machines and farm buildings by holder (RTF)")},
        {QStringLiteral("parcels"),
         QStringLiteral("Liste Parcele: the parcels of the year kept by the search options (--locality, "
                        "--type, --holder, --act, ...)")},
        {QStringLiteral("titles"),
         QStringLiteral(
             "Borderou Acte de proprietate - Total: each household's proving acts with their areas")},
    };
    return list;
}

// Every command-line problem of report and filters ends here. It prints the problem with a pointer
// to the help and returns 2, the usage exit code.
int usageError(const QString& problem)
{
    err() << "zavok2010-cli: " << problem << "\n"
          << "Try 'zavok2010-cli report --help'.\n";
    return 2;
}

// The workbook the report wrote, moved to --out when given; its path printed.
int written(const documents::ReportResult& result, const QString& outFile)
{
    // A report that did not finish prints its notice with carriage returns turned into line breaks
    // and exits with 1. No path is printed.
    if (!result.done()) {
        err() << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
        return 1;
    }
    QString path = result.file;
    if (!outFile.isEmpty()) {
        const QString target = QFileInfo(outFile).absoluteFilePath();
        // Any file already at the target is removed first, because QFile::rename does not
        // overwrite. If the rename still fails, the report's own workbook is removed too, so a
        // failed --out leaves no file behind.
        QFile::remove(target);
        if (!QFile::rename(path, target)) {
            err() << "cannot write " << target << "\n";
            QFile::remove(path);
            return 1;
        }
        path = target;
    }
    // Only the final path is printed, with the platform's separators, so a script can read the
    // workbook's location from stdout.
    out() << QDir::toNativeSeparators(path) << "\n";
    return 0;
}

// --- population lists, PAID, accounting ---

// A date of the command line: dd.MM.yyyy or yyyy-MM-dd.
bool parseDate(const QString& text, QDate* date)
{
    *date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    // dd.MM.yyyy is tried first. For example, "1980-05-03" fails that format and is then read as
    // an ISO date. When both fail, the date is left invalid and false is returned.
    if (!date->isValid()) {
        *date = QDate::fromString(text.trimmed(), Qt::ISODate);
    }
    return date->isValid();
}

// --born-from and --born-to; a missing one keeps the date given.
int bornRange(const Command::Arguments& args, QDate* from, QDate* to)
{
    // A given option overwrites its date. An absent one keeps what the caller set, and an invalid
    // date then counts as missing. Birthdays starts with both dates invalid, so it needs both
    // options; population presets both and needs neither.
    for (const auto& [name, date] :
         {std::pair{QStringLiteral("born-from"), from}, std::pair{QStringLiteral("born-to"), to}}) {
        if (args.has(name) && !parseDate(args.option(name), date)) {
            return usageError(QStringLiteral("--%1 is a date, dd.mm.yyyy").arg(name));
        }
        if (!date->isValid()) {
            return usageError(QStringLiteral("--%1 is missing").arg(name));
        }
    }
    // For example, --born-from 01.01.2000 with --born-to 31.12.1990 exits with 2.
    if (*from > *to) {
        return usageError(QStringLiteral("--born-from is after --born-to"));
    }
    // 0 means go on. Any other value is already the exit code, and callers return it as it is.
    return 0;
}

// Returns -1 when name is none of the reports handled here, so report can go on to its remaining
// names. Every other return value is an exit code (0, 1 or 2).
int registerLists(const QString& name, const Command::Arguments& args, dbase::Database& db,
                  const common::ReportPlaces& places, const store::SettingsLocation& where, int year)
{
    const QString outFile = args.option(QStringLiteral("out"));
    if (name == QLatin1String("population")) {
        documents::PopulationSelection selection;
        selection.locality = args.option(QStringLiteral("locality")).trimmed();
        // Trimmed and uppercased, so " m " selects men. Any other value that was given exits with
        // 2. Without --sex, selection.sex keeps its default value.
        const QString sex = args.option(QStringLiteral("sex")).trimmed().toUpper();
        if (sex == QLatin1String("M")) {
            selection.sex = documents::PersonSex::Male;
        } else if (sex == QLatin1String("F")) {
            selection.sex = documents::PersonSex::Female;
        } else if (args.has(QStringLiteral("sex"))) {
            return usageError(QStringLiteral("--sex is M or F"));
        }
        // These defaults are what bornRange keeps when --born-from or --born-to is absent: no
        // lower bound, and today as the upper bound.
        selection.bornFrom = documents::NoBirthBound();
        selection.bornTo = QDate::currentDate();
        if (const int code = bornRange(args, &selection.bornFrom, &selection.bornTo)) {
            return code;
        }
        return written(documents::WritePopulationRecord(db, places, year, selection, nullptr, {}), outFile);
    }
    if (name == QLatin1String("birthdays")) {
        QDate from;
        QDate to;
        if (const int code = bornRange(args, &from, &to)) {
            return code;
        }
        return written(documents::WritePersonsByBirth(db, places, year, from, to, nullptr, {}), outFile);
    }
    if (name == QLatin1String("families")) {
        return written(documents::WriteFamilySizes(db, places, year, nullptr, {}), outFile);
    }
    if (name == QLatin1String("streets")) {
        return written(documents::WriteStreets(db, places, where, nullptr, {}), outFile);
    }
    if (name == QLatin1String("street-households")) {
        return written(documents::WriteStreetsByHousehold(db, places, where, nullptr, {}), outFile);
    }
    if (name == QLatin1String("paid")) {
        return written(documents::WritePaidList(db, places, where, year, nullptr, {}), outFile);
    }
    // Three report names share one writer and differ only in the AccountingReport kind passed to
    // it.
    const QList<std::pair<QString, documents::AccountingReport>> accounting{
        {QStringLiteral("accounting"), documents::AccountingReport::LandAndBuildings},
        {QStringLiteral("accounting-land"), documents::AccountingReport::Land},
        {QStringLiteral("accounting-buildings"), documents::AccountingReport::Buildings}};
    for (const auto& [accountingName, report] : accounting) {
        if (name == accountingName) {
            return written(documents::WriteAccountingReport(db, places, year, report, nullptr, {}), outFile);
        }
    }
    return -1;
}

int totals(const Command::Arguments& args, dbase::Database& db, const common::ReportPlaces& places,
           const store::SettingsLocation& where, int year)
{
    documents::TotalsSelection selection;
    selection.locality = args.option(QStringLiteral("locality")).trimmed();
    // The type is checked only when given. For example, "--type x" fails ok and "--type 5" fails
    // the range; both exit with 2.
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

// "CHAPTER:ROW:COL:MIN:MAX", the bounds in the unit the column shows.
bool parseCondition(const QString& text, documents::AssetCondition* condition)
{
    // For example, "2A:3:2:1.5:" splits into five parts: chapter 2A, row 3, column 2, minimum 1.5
    // and an empty maximum. Any other count of colon-separated parts is refused.
    const QStringList parts = text.split(u':');
    if (parts.size() != 5) {
        return false;
    }
    bool rowOk = false;
    bool columnOk = false;
    condition->chapter = parts.at(0).trimmed().toUpper();
    condition->row = parts.at(1).toInt(&rowOk);
    condition->column = parts.at(2).toInt(&columnOk);
    chapters::Fixed minimum;
    chapters::Fixed maximum;
    // An empty or blank bound is accepted and leaves that Fixed as default-constructed. Non-empty
    // text must parse as a Fixed.
    const auto bound = [](const QString& text, chapters::Fixed* value) {
        return text.trimmed().isEmpty() || chapters::Fixed::parse(text, value);
    };
    if (!rowOk || !columnOk || !bound(parts.at(3), &minimum) || !bound(parts.at(4), &maximum)) {
        return false;
    }
    // Bounds are kept as Fixed units. conditionText turns them back into text for listing.
    condition->minimum = minimum.units();
    condition->maximum = maximum.units();
    return true;
}

int assets(const Command::Arguments& args, dbase::Database& db, const common::ReportPlaces& places, int year)
{
    documents::AssetSelection selection;
    selection.locality = args.option(QStringLiteral("locality")).trimmed();
    // toInt without an ok flag gives 0 for text that is not a number, which the range check below
    // then refuses with exit code 2.
    selection.type = args.has(QStringLiteral("type")) ? args.option(QStringLiteral("type")).toInt() : 0;
    if (args.has(QStringLiteral("type")) && (selection.type < 1 || selection.type > 4)) {
        return usageError(QStringLiteral("--type is a register type, 1 to 4"));
    }
    // --or is read first. A saved filter then overwrites it, but --filter together with --or is
    // refused anyway, so only one of the two ever decides.
    selection.anyCondition = args.has(QStringLiteral("or"));
    QList<documents::AssetCondition> conditions;
    // a saved filter gives the conditions and how they join
    if (args.options.contains(QStringLiteral("filter"))) {
        if (args.options.contains(QStringLiteral("if")) || args.has(QStringLiteral("or"))) {
            return usageError(QStringLiteral("--filter takes the place of --if and --or"));
        }
        documents::SavedFilter filter;
        QString problem;
        // Saved filters are looked up in the settings of the data folder, the same place the
        // filters command reads and writes.
        if (!documents::FindSavedFilter(store::SettingsLocation{places.dataDir, {}},
                                        args.option(QStringLiteral("filter")), &filter, &problem)) {
            return usageError(QStringLiteral("--filter: %1").arg(problem));
        }
        conditions = filter.conditions;
        selection.anyCondition = filter.anyCondition;
    }
    // Only --if texts are parsed and checked with CheckCondition here. Conditions from a saved
    // filter are taken as stored, since --filter excludes --if.
    for (const QString& text : args.options.value(QStringLiteral("if"))) {
        documents::AssetCondition condition;
        if (!parseCondition(text, &condition)) {
            return usageError(QStringLiteral("--if %1: write CHAPTER:ROW:COL:MIN:MAX").arg(text));
        }
        const QString problem = documents::CheckCondition(condition);
        if (!problem.isEmpty()) {
            return usageError(QStringLiteral("--if %1: %2").arg(text, problem));
        }
        conditions << condition;
    }
    // A run with neither --if nor a saved filter's conditions exits with 2 before anything is
    // written.
    if (conditions.isEmpty()) {
        return usageError(QStringLiteral("assets needs at least one --if condition"));
    }
    return written(documents::WriteAssetList(db, places, year, selection, conditions, nullptr, {}),
                   args.option(QStringLiteral("out")));
}

// The parcel search: each option given is a criterion of the search window.
int parcels(const Command::Arguments& args, dbase::Database& db, const common::ReportPlaces& places, int year)
{
    documents::ParcelCriteria criteria;
    // An absent option gives nullopt, meaning no criterion. A given option keeps its text even
    // when empty, which the help uses to search for parcels with no act, tarla or parcel number.
    const auto text = [&args](const char* name) -> std::optional<QString> {
        const QString key = QLatin1String(name);
        return args.options.contains(key) ? std::optional<QString>(args.option(key)) : std::nullopt;
    };
    // An absent option returns true and leaves the criterion unset. A given option must be a whole
    // number from low to high. For example, --category 12 or --type abc returns false.
    const auto number = [&args](const char* name, int low, int high, std::optional<int>* value) {
        const QString key = QLatin1String(name);
        if (!args.options.contains(key)) {
            return true;
        }
        bool ok = false;
        const int n = args.option(key).toInt(&ok);
        if (!ok || n < low || n > high) {
            return false;
        }
        *value = n;
        return true;
    };
    criteria.locality = text("locality");
    criteria.holder = text("holder");
    criteria.act = text("act");
    criteria.actNumber = text("act-number");
    criteria.tarla = text("tarla");
    criteria.tarlaNumber = text("tarla-number");
    criteria.parcel = text("parcel");
    criteria.cadastral = text("cadastral");
    criteria.block = text("block");
    criteria.tenant = text("tenant");
    if (!number("type", 1, 4, &criteria.type)) {
        return usageError(QStringLiteral("--type is a register type, 1 to 4"));
    }
    if (!number("category", 1, 11, &criteria.category)) {
        return usageError(QStringLiteral("--category is a land category, 1 to 11"));
    }
    // When the option is absent the text is empty, matches neither value and is not refused, so
    // the placement criterion stays unset.
    const QString placement = args.option(QStringLiteral("placement")).toUpper();
    if (placement == QLatin1String("INTRAVILAN")) {
        criteria.placement = documents::ParcelCriteria::Placement::Intravilan;
    } else if (placement == QLatin1String("EXTRAVILAN")) {
        criteria.placement = documents::ParcelCriteria::Placement::Extravilan;
    } else if (args.options.contains(QStringLiteral("placement"))) {
        return usageError(QStringLiteral("--placement is intravilan or extravilan"));
    }
    const QString leased = args.option(QStringLiteral("leased")).toUpper();
    if (leased == QLatin1String("DA")) {
        criteria.leased = documents::ParcelCriteria::Leased::Yes;
    } else if (leased == QLatin1String("NU")) {
        criteria.leased = documents::ParcelCriteria::Leased::No;
    } else if (args.options.contains(QStringLiteral("leased"))) {
        return usageError(QStringLiteral("--leased is DA or NU"));
    }
    // Uppercased, so "supinc" matches SUPINC. An empty sort is passed on as it is.
    const QString sort = args.option(QStringLiteral("sort")).toUpper();
    if (!sort.isEmpty() && !documents::ParcelSortColumns().contains(sort)) {
        return usageError(
            QStringLiteral("--sort is one of %1").arg(documents::ParcelSortColumns().join(u' ')));
    }
    // The search is built for the year before the criteria are applied. A failed build prints its
    // error and exits with 1, not the usage code 2.
    documents::ParcelSearch search(db);
    QString error;
    if (!search.build(year, nullptr, &error)) {
        err() << error << "\n";
        return 1;
    }
    return written(search.list(criteria, sort, places, {}), args.option(QStringLiteral("out")));
}

int report(const Command::Arguments& args)
{
    // --list is answered before any folder is opened and refuses any positional value.
    if (args.has(QStringLiteral("list"))) {
        if (!args.values.isEmpty()) {
            return usageError(QStringLiteral("--list takes no other argument"));
        }
        for (const ReportEntry& entry : reports()) {
            out() << entry.name << "\t" << entry.summary << "\n";
        }
        return 0;
    }
    // Names the first missing value by indexing with the count given. For example, "report totals"
    // has one value, so "FOLDER is missing" is printed.
    if (args.values.size() < 3) {
        return usageError(
            QStringLiteral("report NAME FOLDER YEAR: %1 is missing")
                .arg(QStringList{QStringLiteral("NAME"), QStringLiteral("FOLDER"), QStringLiteral("YEAR")}.at(
                    args.values.size())));
    }
    const QString name = args.value(0);
    bool yearOk = false;
    const int year = args.value(2).toInt(&yearOk);
    // Outside 2010 to 2014, or not a number, the run exits with 2.
    if (!yearOk || year < 2010 || year > 2014) {
        return usageError(QStringLiteral("YEAR is a year of the register, 2010 to 2014"));
    }
    // The path is made absolute so the places and the settings location built below hold full
    // paths.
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
    if (name == QLatin1String("assets")) {
        return assets(args, db, places, year);
    }
    if (name == QLatin1String("repertory")) {
        return written(documents::WritePositionRepertory(db, places, nullptr, {}),
                       args.option(QStringLiteral("out")));
    }
    // population lists, PAID, accounting
    if (const int code = registerLists(name, args, db, places, where, year); code >= 0) {
        return code;
    }
    // the statistical form, the parcel and title lists
    if (name == QLatin1String("statistic")) {
        // Unlike the other reports, this one is given the temporary folder and the program folder
        // directly instead of the places structure.
        return written(documents::MakeStatisticalForm(db, where, {QDir::tempPath(), places.programDir}, year,
                                                      nullptr, {}),
                       args.option(QStringLiteral("out")));
    }
    if (name == QLatin1String("parcels")) {
        return parcels(args, db, places, year);
    }
    if (name == QLatin1String("titles")) {
        return written(documents::MakePropertyTitleList(db, places, year, nullptr, {}),
                       args.option(QStringLiteral("out")));
    }
    // A name that no branch matched exits with 2.
    return usageError(QStringLiteral("unknown report '%1' (report --list names them)").arg(name));
}

// The bounds of a condition as --if takes them.
QString conditionText(const documents::AssetCondition& c)
{
    // One unit is one ten-thousandth. For example, 15000 becomes "1.5000", trailing zeros are
    // chopped to "1.5", and 20000 becomes "2.0000", then "2.", then "2". Zero prints as "0".
    const auto bound = [](qint64 units) {
        QString text = QStringLiteral("%1.%2").arg(units / 10000).arg(units % 10000, 4, 10, QLatin1Char('0'));
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        return text.endsWith(u'.') ? text.chopped(1) : text;
    };
    // The same CHAPTER:ROW:COL:MIN:MAX form that parseCondition reads, so a listed condition can
    // be passed back as --if.
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(c.chapter)
        .arg(c.row)
        .arg(c.column)
        .arg(bound(c.minimum), bound(c.maximum));
}

// filters: the saved filters of the lists by assets, listed, saved or deleted.
int filters(const Command::Arguments& args)
{
    const QString dataDir = QFileInfo(args.value(0)).absoluteFilePath();
    // The emptiness check catches a missing FOLDER whatever path value(0) yields for it. A path
    // that is not a directory also exits with 2.
    if (args.values.isEmpty() || !QFileInfo(dataDir).isDir()) {
        return usageError(QStringLiteral("no data folder %1").arg(dataDir));
    }
    const store::SettingsLocation where{dataDir, {}};
    const bool save = args.options.contains(QStringLiteral("save"));
    const bool remove = args.options.contains(QStringLiteral("delete"));
    if (save && remove) {
        return usageError(QStringLiteral("--save and --delete exclude each other"));
    }
    // Turns a command result into an exit code: 0 when done, otherwise 1 after printing its notice
    // with carriage returns turned into line breaks.
    const auto shown = [](const common::CommandResult& result) {
        if (result.done()) {
            return 0;
        }
        err() << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
        return 1;
    };
    if (remove) {
        return shown(documents::DeleteSavedFilter(where, args.option(QStringLiteral("delete")),
                                                  {documents::FilterQuestion::DeleteFilter}));
    }
    if (save) {
        documents::SavedFilter filter;
        filter.name = args.option(QStringLiteral("save"));
        filter.anyCondition = args.has(QStringLiteral("or"));
        for (const QString& text : args.options.value(QStringLiteral("if"))) {
            documents::AssetCondition condition;
            if (!parseCondition(text, &condition)) {
                return usageError(QStringLiteral("--if %1: write CHAPTER:ROW:COL:MIN:MAX").arg(text));
            }
            filter.conditions << condition;
        }
        if (filter.conditions.isEmpty()) {
            return usageError(QStringLiteral("--save needs at least one --if condition"));
        }
        common::Answers answers;
        // ReplaceFilter is answered by --replace. A Cancelled result is reported as a filter of
        // that name already existing, and exits with 1.
        answers.give(documents::FilterQuestion::ReplaceFilter, args.has(QStringLiteral("replace")));
        const common::CommandResult result = documents::SaveFilter(where, filter, answers);
        if (result.status == common::CommandStatus::Cancelled) {
            err() << "Filtrul " << common::CleanText(filter.name)
                  << " exista deja (--replace il inlocuieste).\n";
            return 1;
        }
        return shown(result);
    }
    QString problem;
    // Prints whatever filters loaded, one line each: the name, SAU when one condition is enough or
    // SI when all must hold, then the conditions separated by spaces. A load problem is reported
    // afterwards and gives exit code 1.
    for (const documents::SavedFilter& filter : documents::LoadSavedFilters(where, &problem)) {
        QStringList conditions;
        for (const documents::AssetCondition& c : filter.conditions) {
            conditions << conditionText(c);
        }
        out() << filter.name << "\t" << (filter.anyCondition ? "SAU" : "SI") << "\t" << conditions.join(u' ')
              << "\n";
    }
    if (!problem.isEmpty()) {
        err() << problem << "\n";
        return 1;
    }
    return 0;
}

int catalogue(const Command::Arguments&)
{
    // The catalogue's bytes are decoded as UTF-8 and printed unchanged, with nothing added.
    out() << QString::fromUtf8(documents::TemplateCatalogueJson());
    return 0;
}

} // namespace

void addReportCommands(CommandTable& table)
{
    // Every option here is accepted with every report name. Each report reads only the options it
    // uses, and the rest are silently ignored.
    table.add(
        {QStringLiteral("report"),
         {QStringLiteral("[NAME]"), QStringLiteral("[FOLDER]"), QStringLiteral("[YEAR]")},
         {{QStringLiteral("list"), QStringLiteral("names every report, one line each")},
          {QStringLiteral("locality"), QStringLiteral("totals, assets: the households of one locality"),
           QStringLiteral("TEXT")},
          {QStringLiteral("type"),
           QStringLiteral("totals, assets: the households of one register type, 1 to 4"),
           QStringLiteral("N")},
          {QStringLiteral("if"),
           QStringLiteral("assets: a condition, repeated: chapter (2A ... 11), row, column (from 1), "
                          "at least, at most (0: no bound)"),
           QStringLiteral("CHAPTER:ROW:COL:MIN:MAX")},
          {QStringLiteral("or"), QStringLiteral("assets: one condition is enough (else all must hold)")},
          // population lists, PAID, accounting
          {QStringLiteral("sex"), QStringLiteral("population: the men (M) or the women (F) only"),
           QStringLiteral("M|F")},
          {QStringLiteral("born-from"),
           QStringLiteral("population, birthdays: born on or after this day (population: no bound)"),
           QStringLiteral("DD.MM.YYYY")},
          {QStringLiteral("born-to"),
           QStringLiteral("population, birthdays: born on or before this day (population: today)"),
           QStringLiteral("DD.MM.YYYY")},
          {QStringLiteral("out"), QStringLiteral("where the workbook goes instead of Rap<n>.xlsx"),
           QStringLiteral("FILE")},
          {QStringLiteral("filter"), QStringLiteral("assets: the conditions of a saved filter (see filters)"),
           QStringLiteral("NAME")},
          // the parcel search (with --locality and --type)
          {QStringLiteral("holder"), QStringLiteral("parcels: the holder's name"), QStringLiteral("TEXT")},
          {QStringLiteral("act"), QStringLiteral("parcels: the proving act as listed (\"TP / 15.03.1994\")"),
           QStringLiteral("TEXT")},
          {QStringLiteral("act-number"), QStringLiteral("parcels: the act's number; \"\" for none"),
           QStringLiteral("TEXT")},
          {QStringLiteral("category"), QStringLiteral("parcels: the land category, 1 to 11"),
           QStringLiteral("N")},
          {QStringLiteral("placement"), QStringLiteral("parcels: intravilan or extravilan"),
           QStringLiteral("WHERE")},
          {QStringLiteral("tarla"), QStringLiteral("parcels: the tarla's name"), QStringLiteral("TEXT")},
          {QStringLiteral("tarla-number"), QStringLiteral("parcels: the tarla's number; \"\" for none"),
           QStringLiteral("TEXT")},
          {QStringLiteral("parcel"), QStringLiteral("parcels: the parcel's number; \"\" for none"),
           QStringLiteral("TEXT")},
          {QStringLiteral("cadastral"), QStringLiteral("parcels: the cadastral number"),
           QStringLiteral("TEXT")},
          {QStringLiteral("block"), QStringLiteral("parcels: the physical block"), QStringLiteral("TEXT")},
          {QStringLiteral("tenant"), QStringLiteral("parcels: the tenant's name"), QStringLiteral("TEXT")},
          {QStringLiteral("leased"), QStringLiteral("parcels: DA for leased parcels, NU for the others"),
           QStringLiteral("DA|NU")},
          {QStringLiteral("sort"),
           QStringLiteral("parcels: the column the list is sorted by (SUPINC, NUME1, ...)"),
           QStringLiteral("COLUMN")}},
         QStringLiteral("writes a report of the report menu for a year"),
         QStringLiteral("Writes the report NAME of the data folder FOLDER for YEAR (2010 to 2014) as the\n"
                        "report menu does, and prints the path of the workbook: Rap<n>.xlsx beside\n"
                        "FOLDER, or FILE with --out. --list names the reports.\n"
                        "Exit code 0 when written, 1 when there is nothing to report or the report\n"
                        "failed (the message on stderr), 2 for a wrong command line."),
         report});
    // --if and --or are registered again here because filters has its own option table, separate
    // from report's.
    table.add(
        {QStringLiteral("filters"),
         {QStringLiteral("FOLDER")},
         {{QStringLiteral("save"), QStringLiteral("keeps the --if conditions (--or) under NAME"),
           QStringLiteral("NAME")},
          {QStringLiteral("replace"), QStringLiteral("--save: replaces a filter of the same name")},
          {QStringLiteral("delete"), QStringLiteral("forgets the filter NAME"), QStringLiteral("NAME")},
          {QStringLiteral("if"), QStringLiteral("--save: a condition, as report assets takes it"),
           QStringLiteral("CHAPTER:ROW:COL:MIN:MAX")},
          {QStringLiteral("or"), QStringLiteral("--save: one condition is enough")}},
         QStringLiteral("the saved filters of the lists by assets"),
         QStringLiteral("Lists the saved filters of the data folder FOLDER, one a line: the name, SI or\n"
                        "SAU, the conditions. --save keeps new conditions under a name, --delete\n"
                        "forgets one; 'report assets --filter NAME' uses one.\n"
                        "Exit code 0 when done, 1 when refused (the message on stderr), 2 for a wrong\n"
                        "command line."),
         filters});
    // Takes no arguments and has no options. The whole output is the JSON text.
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
