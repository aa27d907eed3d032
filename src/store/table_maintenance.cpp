/*
 * Checks and changes dBase tables of a dbase::Database. TableProblem decides whether a table's
 * file can be found, opened and read without damage, and ChangeFieldDescriptor and PackTable both
 * run it first and stop with its text. ChangeFieldDescriptor merges the given parts of a
 * FieldDescriptor into the column's FieldSpec, measures stored texts with an SQL query when the
 * change could cut them, and only then asks the database to rebuild the table.
 */
#include "store/table_maintenance.h"

#include "dbase/database.h"
#include "dbase/dbf_table.h"
#include "dbase/query.h"
#include "store/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace store {

namespace {

// error may be null; returning false lets callers write return fail(...).
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Table and column names go into SQL text: only plain names are let through.
bool isPlainName(const QString& name)
{
    // A letter or underscore, then letters, digits or underscores: "CAP2B" passes, while "2B" and
    // "A.B" do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

int fieldIndex(const dbase::FieldList& fields, const QString& column)
{
    // First case-insensitive match, -1 when there is none.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(column, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QString missingColumn(const QString& table, const QString& column)
{
    return QStringLiteral("tabelul %1 nu are campul %2").arg(table, column);
}

// The longest value of the column once written as text, in characters.
bool longestText(dbase::Database& db, const QString& table, const QString& column, qint64* length,
                 QString* error)
{
    if (!isPlainName(table) || !isPlainName(column)) {
        return fail(error, QStringLiteral("nume nepermis: %1.%2").arg(table, column));
    }
    dbase::Query query = db.query(QStringLiteral("SELECT MAX(LENGTH(%1)) FROM %2").arg(column, table));
    // A query that fails or returns no row reports the query's own last error.
    if (!query.exec() || !query.next()) {
        return fail(error, query.lastError());
    }
    *length = query.value(0).toLongLong();
    return true;
}

} // namespace

QString TableProblem(const dbase::Database& db, const QString& table)
{
    QString path = db.tableFile(table);
    const bool registered = !path.isEmpty();
    // A table the database has not registered is looked for by file in the database folder, so
    // that its file can still be examined.
    if (!registered) {
        path = FindTableFile(db.folder(), table);
        if (path.isEmpty()) {
            return QStringLiteral("tabelul %1 nu exista in %2")
                .arg(table, QDir::toNativeSeparators(db.folder()));
        }
    }
    dbase::DbfTable file;
    QString error;
    if (!file.open(path, &error)) {
        return error;
    }
    // Any damage the file reports is returned, its parts joined with "; ".
    if (!file.damage().isEmpty()) {
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                            file.damage().join(QStringLiteral("; ")));
    }
    // A readable, undamaged file the database did not register is still a problem: the database's
    // problems that name the file, matched without case, explain why, or else a general message
    // does.
    if (!registered) {
        const QStringList problems = db.problems().filter(QFileInfo(path).fileName(), Qt::CaseInsensitive);
        return problems.isEmpty()
                   ? QStringLiteral("%1: fisierul nu poate fi folosit").arg(QDir::toNativeSeparators(path))
                   : problems.join(u' ');
    }
    return {};
}

bool ReadFieldDescriptor(const dbase::Database& db, const QString& table, const QString& column,
                         FieldDescriptor* descriptor, QString* error)
{
    if (!db.hasTable(table)) {
        return fail(error, TableProblem(db, table));
    }
    const dbase::FieldList fields = db.fields(table);
    const int index = fieldIndex(fields, column);
    if (index < 0) {
        return fail(error, missingColumn(table, column));
    }
    const dbase::FieldSpec& field = fields.at(index);
    *descriptor = {field.name, field.type, field.width, field.decimals};
    return true;
}

bool ChangeFieldDescriptor(dbase::Database& db, const QString& table, const QString& column,
                           const FieldDescriptor& descriptor, QString* error)
{
    const QString problem = TableProblem(db, table);
    if (!problem.isEmpty()) {
        return fail(error, problem);
    }
    dbase::FieldList fields = db.fields(table);
    const int index = fieldIndex(fields, column);
    if (index < 0) {
        return fail(error, missingColumn(table, column));
    }
    const dbase::FieldSpec old = fields.at(index);
    dbase::FieldSpec& field = fields[index];
    // An empty name and a zero type, width or decimals keep the old value, so this call cannot set
    // decimals to 0.
    if (!descriptor.name.isEmpty()) {
        field.name = descriptor.name;
    }
    if (descriptor.type != 0) {
        field.type = descriptor.type;
    }
    if (descriptor.width != 0) {
        field.width = descriptor.width;
    }
    if (descriptor.decimals != 0) {
        field.decimals = descriptor.decimals;
    }
    // Nothing changed: success without touching the table.
    if (field == old) {
        return true;
    }
    // The engine cuts a text that is too long for its column: look first.
    if (field.type == 'C' && (old.type != 'C' || field.width < old.width)) {
        qint64 longest = 0;
        if (!longestText(db, table, old.name, &longest, error)) {
            return false;
        }
        if (longest > field.width) {
            return fail(error,
                        QStringLiteral("campul %1 al tabelului %2 are texte de %3 caractere, mai lungi "
                                       "decat %4")
                            .arg(old.name, table)
                            .arg(longest)
                            .arg(field.width));
        }
    }
    QHash<QString, QString> renames;
    if (field.name.compare(old.name, Qt::CaseInsensitive) != 0) {
        // Keyed by the new name, with the old one as the value; a change of letter case alone is
        // not sent as a rename.
        renames.insert(field.name, old.name);
    }
    if (!db.restructureTable(table, fields, renames)) {
        return fail(error, db.lastError());
    }
    return true;
}

bool PackTable(dbase::Database& db, const QString& table, QString* error)
{
    const QString problem = TableProblem(db, table);
    if (!problem.isEmpty()) {
        return fail(error, problem);
    }
    if (!db.packTable(table)) {
        return fail(error, db.lastError());
    }
    return true;
}

} // namespace store
