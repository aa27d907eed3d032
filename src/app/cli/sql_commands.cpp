// sql: a statement on the tables of a data folder.

#include "app/cli/command_table.h"
#include "dbase/database.h"
#include "dbase/dbf_table.h"
#include "dbase/query.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>
#include <QVariant>

namespace cli {

namespace {

// A value as one tab-separated cell: no tab or line break inside.
QString cell(const QVariant& value)
{
    // A null value prints as an empty cell, so in the output it looks the same as an empty string.
    if (value.isNull()) {
        return {};
    }
    QString text = value.toString();
    // Each tab, line feed and carriage return becomes a space, so a value such as "a<tab>b" stays
    // one column on one line.
    text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return text;
}

// Damage of the tables a statement names: they are read only as far as they
// can be, which the rows alone would not tell.
void warnAboutDamage(const dbase::Database& db, const QString& sql)
{
    for (const QString& name : db.tableNames()) {
        // A table counts as named only when its name appears as a whole word, with case ignored;
        // escaping the name makes any special characters in it match literally.
        const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                       QRegularExpression::CaseInsensitiveOption);
        if (!named.match(sql).hasMatch()) {
            continue;
        }
        dbase::DbfTable table;
        QString error;
        // A table that fails to open here adds no message.
        if (table.open(db.tableFile(name), &error)) {
            for (const QString& damage : table.damage()) {
                err() << QDir::toNativeSeparators(table.path()) << ": " << damage << "\n";
            }
        }
    }
}

int sql(const Command::Arguments& args)
{
    dbase::Database db;
    if (!db.open(args.value(0))) {
        err() << db.lastError() << "\n";
        return 1;
    }
    // Damage is reported before the statement is prepared, so the warnings appear even when the
    // statement is then refused or fails.
    warnAboutDamage(db, args.value(1));
    dbase::Query query = db.query(args.value(1));
    if (!query.isValid()) {
        err() << query.lastError() << "\n";
        return 1;
    }
    // The write guard sits after preparing and before exec, so without --write a changing
    // statement never runs.
    if (!query.isReadOnly() && !args.has(QStringLiteral("write"))) {
        err() << "only SELECT is accepted without --write\n";
        return 1;
    }
    if (!query.exec()) {
        err() << query.lastError() << "\n";
        return 1;
    }
    // A result with no columns is taken as a statement other than a query; its affected-row count
    // is printed instead of rows.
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
    // An error after the loop means reading stopped early. stdout is flushed first so the rows
    // already printed come out ahead of the message, and the exit code is 1.
    if (!query.lastError().isEmpty()) {
        out().flush();
        err() << query.lastError() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

void addSqlCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("sql"),
         {QStringLiteral("FOLDER"), QStringLiteral("\"SELECT ...\"")},
         {{QStringLiteral("write"), QStringLiteral("lets a statement other than SELECT change the tables")}},
         QStringLiteral("rows of a query (other statements need --write)"),
         QStringLiteral("Runs one SQL statement on the tables of the data folder FOLDER, named by their\n"
                        "names (VOLUME, CAP1). A query prints its column names, then one line per row,\n"
                        "tab-separated; another statement prints how many rows it changed.\n"
                        "Exit code 1 when the statement fails or changes data without --write."),
         sql});
}

} // namespace cli
