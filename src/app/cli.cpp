// zavok2010-cli: the headless tool for a data folder.

#include "chapters/chapter_cli.h"
#include "dbase/codepage.h"
#include "dbase/database.h"
#include "dbase/dbf_table.h"
#include "dbase/maintenance.h"
#include "dbase/query.h"
#include "platform/identity.h"
#include "sheets/cell_dump.h"
#include "sheets/workbook_reader.h"
#include "shell/startup.h"
#include "store/folders.h"
#include "store/identifiers.h"
#include "store/schema_setup.h"
#include "store/upgrade.h"
#include "transfer/archive.h"
#include "transfer/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Every command writes through this one stdout stream, created at the first call; main flushes it
// before returning.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The stderr counterpart of out(); commands flush out() before writing an error here, so rows
// already printed come before the message when both streams share a terminal.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Each command calls this when it is given the wrong number of arguments, and main calls it for an
// empty or unknown command. It prints the command list plus the chapter command's own usage lines
// to stderr and returns 2, the exit code for a wrong command line.
int usage()
{
    err() << "usage: zavok2010-cli COMMAND ...\n"
             "  sql FOLDER \"SELECT ...\" [--write]   rows of a query (other statements need --write)\n"
             "  check FOLDER                        every table, its record count and any damage\n"
             "  pack FOLDER                         removes deleted records from every table\n"
             "  init FOLDER                         creates the register tables that are missing\n"
             "  upgrade FOLDER                      brings the tables of an older version up to date\n"
             "  backup FOLDER FILE                  saves the data folder into a .zvk archive\n"
             "  restore FILE FOLDER                 replaces the data folder's files by the archive's\n"
             "                                      (the old ones are kept in DataBAK beside FOLDER)\n"
             "  list FILE                           the files of an archive and their sizes\n"
             "  sheet FILE [SHEET]                  the used cells of an .xlsx or .xls workbook\n"
             "  ids FOLDER                          recounts the identifier counters and prints them\n"
          << chapters::ChapterCommandUsage();
    err().flush();
    return 2;
}

// Turns one value into a field of the tab-separated output. A null value becomes an empty field,
// and tabs and line breaks become spaces so that no row or column can be split: a memo
// "a<TAB>b<LF>c" prints as "a b c".
QString cell(const QVariant& value)
{
    if (value.isNull()) {
        return {};
    }
    QString text = value.toString();
    text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return text;
}

// Damage of the tables a statement names: they are read only as far as they
// can be, which the rows alone would not tell.
void warnAboutDamage(const dbase::Database& db, const QString& sql)
{
    // A table is checked when its name appears as a whole word in the statement, ignoring case,
    // even if the word sits in a string literal. For example, a table named ADEV is not matched by
    // the word IDADEV, because there is no word boundary before the A.
    for (const QString& name : db.tableNames()) {
        // The name is escaped so that any regex characters in it are matched literally.
        const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                       QRegularExpression::CaseInsensitiveOption);
        if (!named.match(sql).hasMatch()) {
            continue;
        }
        dbase::DbfTable table;
        QString error;
        // A table that cannot be opened here is skipped without a message. Each damage line is
        // printed to stderr before the statement is compiled, so the warning appears even when the
        // statement is refused afterwards.
        if (table.open(db.tableFile(name), &error)) {
            for (const QString& damage : table.damage()) {
                err() << QDir::toNativeSeparators(table.path()) << ": " << damage << "\n";
            }
        }
    }
}

int sqlCommand(QStringList args)
{
    // "--write" may stand anywhere among the arguments. It is removed before counting, which must
    // leave exactly FOLDER and the statement.
    const bool write = args.removeAll(QStringLiteral("--write")) > 0;
    if (args.size() != 2) {
        return usage();
    }
    dbase::Database db;
    if (!db.open(args.at(0))) {
        err() << db.lastError() << "\n";
        return 1;
    }
    warnAboutDamage(db, args.at(1));
    dbase::Query query = db.query(args.at(1));
    if (!query.isValid()) {
        err() << query.lastError() << "\n";
        return 1;
    }
    // The refusal comes before exec, so a changing statement given without --write touches
    // nothing.
    if (!query.isReadOnly() && !write) {
        err() << "only SELECT is accepted without --write\n";
        return 1;
    }
    if (!query.exec()) {
        err() << query.lastError() << "\n";
        return 1;
    }
    // A statement with no result columns changed rows, so only the count of affected rows is
    // printed.
    if (query.columnCount() == 0) {
        out() << query.numRowsAffected() << " rows changed\n";
        return 0;
    }
    QStringList header;
    for (int i = 0; i < query.columnCount(); ++i) {
        header << query.columnName(i);
    }
    out() << header.join(u'\t') << "\n";
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.columnCount(); ++i) {
            row << cell(query.value(i));
        }
        out() << row.join(u'\t') << "\n";
    }
    // An error after the loop means reading stopped partway. The rows already printed are flushed
    // to stdout first, and the exit code is still 1 although output was produced.
    if (!query.lastError().isEmpty()) {
        out().flush();
        err() << query.lastError() << "\n";
        return 1;
    }
    return 0;
}

// Notes come first, then one line per table: file, record count and, when there are any, the
// deleted count, with each problem indented below it. Only problems give exit code 1; deleted
// records alone keep it at 0.
int checkCommand(const QStringList& args)
{
    if (args.size() != 1) {
        return usage();
    }
    QStringList notes;
    const QList<dbase::TableReport> reports = dbase::checkFolder(args.at(0), &notes);
    for (const QString& note : notes) {
        out() << note << "\n";
    }
    bool damaged = false;
    for (const dbase::TableReport& report : reports) {
        out() << report.file << "\t" << report.records;
        if (report.deleted > 0) {
            out() << "\t" << report.deleted << " deleted";
        }
        out() << "\n";
        for (const QString& problem : report.problems) {
            out() << "  " << problem << "\n";
            damaged = true;
        }
    }
    return damaged ? 1 : 0;
}

int packCommand(const QStringList& args)
{
    if (args.size() != 1) {
        return usage();
    }
    QStringList packed;
    QString error;
    // The files packed before a failure are still printed, and the error follows them.
    const bool ok = dbase::packFolder(args.at(0), &packed, &error);
    for (const QString& file : packed) {
        out() << file << "\n";
    }
    if (!ok) {
        out().flush();
        err() << error << "\n";
        return 1;
    }
    return 0;
}

// Opens the folder and reports the database's error to stderr; callers return 1 when this returns
// false.
bool openFolder(dbase::Database& db, const QString& folder)
{
    if (!db.open(folder)) {
        err() << db.lastError() << "\n";
        return false;
    }
    return true;
}

int initCommand(const QStringList& args)
{
    if (args.size() != 1) {
        return usage();
    }
    dbase::Database db;
    if (!openFolder(db, args.at(0))) {
        return 1;
    }
    // The table list taken before creation is compared with the list after it. Only the names that
    // are new are printed as "created", with their file names.
    const QStringList before = db.tableNames();
    QStringList damaged;
    QString error;
    if (!store::CreateDatabase(db, &damaged, &error)) {
        err() << error << "\n";
        return 1;
    }
    for (const QString& table : db.tableNames()) {
        if (!before.contains(table)) {
            out() << "created\t" << QFileInfo(db.tableFile(table)).fileName() << "\n";
        }
    }
    // Damaged tables are reported, but the exit code stays 0 once creation succeeded.
    for (const QString& problem : damaged) {
        err() << "damaged\t" << problem << "\n";
    }
    return 0;
}

int upgradeCommand(const QStringList& args)
{
    if (args.size() != 1) {
        return usage();
    }
    // The trace goes to Log.txt of a program folder of its own, then here.
    QTemporaryDir home;
    store::Folders folders;
    folders.programDir = home.path();
    // The data folder is made absolute, and both data folders point to the same place.
    folders.dataDir = QFileInfo(args.at(0)).absoluteFilePath();
    folders.localDataDir = folders.dataDir;
    QString message;
    const bool ok = store::UpgradeDatabase(folders, nullptr, &message);
    QFile trace(QDir(home.path()).filePath(QStringLiteral("Log.txt")));
    if (trace.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = trace.readAll();
        out() << dbase::CodePage::windows1250().toUnicode(bytes.constData(), int(bytes.size()));
    }
    if (!message.isEmpty()) {
        (ok ? out() : err()) << message << "\n";
    }
    return ok ? 0 : 1;
}

int backupCommand(const QStringList& args)
{
    if (args.size() != 2) {
        return usage();
    }
    QString error;
    const transfer::BackupStatus status =
        transfer::BuildArchive(args.at(0), store::DefaultMachineTemp(), args.at(1), {}, &error);
    // Any status other than Done counts as failure, with exit code 1.
    if (status != transfer::BackupStatus::Done) {
        err() << error << "\n";
        return 1;
    }
    return 0;
}

int restoreCommand(const QStringList& args)
{
    if (args.size() != 2) {
        return usage();
    }
    // The data folder is <program folder>/Data: DataBAK goes beside it.
    const QString dataDir = QFileInfo(args.at(1)).absoluteFilePath();
    const QString programDir = QFileInfo(dataDir).absolutePath();
    QString error;
    const transfer::RestoreStatus status =
        transfer::RestoreArchive(args.at(0), dataDir, programDir, {}, &error);
    if (status != transfer::RestoreStatus::Done) {
        err() << "Restaurare esuata! " << error << "\n";
        return 1;
    }
    return 0;
}

int listCommand(const QStringList& args)
{
    if (args.size() != 1) {
        return usage();
    }
    QList<transfer::ArchiveEntry> entries;
    QString error;
    const bool ok = transfer::listArchive(args.at(0), &entries, &error);
    // Entries are printed even when listing fails partway, then the error follows after stdout is
    // flushed.
    for (const transfer::ArchiveEntry& entry : entries) {
        out() << entry.name << "\t" << entry.size << "\n";
    }
    if (!ok) {
        out().flush();
        err() << error << "\n";
        return 1;
    }
    return 0;
}

int sheetCommand(const QStringList& args)
{
    if (args.isEmpty() || args.size() > 2) {
        return usage();
    }
    QString error;
    const std::unique_ptr<sheets::WorkbookReader> book = sheets::openWorkbook(args.at(0), &error);
    QStringList lines;
    // When SHEET is omitted, args.value(1) gives an empty string, which dumpCells receives as is.
    // A failure to open the workbook and a failure to dump it both report the error string.
    if (!book || !sheets::dumpCells(*book, args.value(1), &lines, &error)) {
        err() << error << "\n";
        return 1;
    }
    for (const QString& line : lines) {
        out() << line << "\n";
    }
    return 0;
}

int idsCommand(const QStringList& args)
{
    if (args.size() != 1) {
        return usage();
    }
    dbase::Database db;
    if (!openFolder(db, args.at(0))) {
        return 1;
    }
    const store::SettingsLocation where{args.at(0), {}};
    QString error;
    // The counters are recounted from the tables first. The six keys are then read back one by one
    // and printed in this fixed order, one key and value per line.
    if (!store::ResetIdCounters(db, where, &error)) {
        err() << error << "\n";
        return 1;
    }
    for (const char* key : {"IDVOL", "IDID", "IDADEV", "IDLOG", "NRADEV", "IDFIL"}) {
        out() << key << "\t" << store::PeekId(where, QString::fromLatin1(key)) << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program name is dropped. The first word selects the command and the rest is passed on.
    // rc starts at 2, the wrong-usage code.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        return usage();
    }
    const QString command = args.takeFirst();
    int rc = 2;
    if (command == QLatin1String("sql")) {
        rc = sqlCommand(args);
    } else if (command == QLatin1String("check")) {
        rc = checkCommand(args);
    } else if (command == QLatin1String("pack")) {
        rc = packCommand(args);
    } else if (command == QLatin1String("init")) {
        rc = initCommand(args);
    } else if (command == QLatin1String("upgrade")) {
        rc = upgradeCommand(args);
    } else if (command == QLatin1String("backup")) {
        rc = backupCommand(args);
    } else if (command == QLatin1String("restore")) {
        rc = restoreCommand(args);
    } else if (command == QLatin1String("list")) {
        rc = listCommand(args);
    } else if (command == QLatin1String("sheet")) {
        rc = sheetCommand(args);
    } else if (command == QLatin1String("ids")) {
        rc = idsCommand(args);
    } else if (command == QLatin1String("chapter")) {
        // The chapter command receives the remaining words unchecked, a user tag built from the
        // host and login names, and the shared streams.
        rc = chapters::ChapterCommand(args, shell::MakeUserTag(platform::hostName(), platform::loginName()),
                                      out(), err());
    } else {
        rc = usage();
    }
    // Both streams are flushed before exit so buffered text is not lost.
    out().flush();
    err().flush();
    return rc;
}
