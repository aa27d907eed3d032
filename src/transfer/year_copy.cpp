/*
 * Copies one year's chapter records onto another year for a chosen set of households. CopyYear
 * first fills temp.YEARCOPY_SEL with the households that pass the filters. Then, inside one
 * transaction, it walks the chosen chapters in list order: a forest chapter gets one UPDATE that
 * copies one year column onto another, and every other table has its target rows deleted and its
 * source rows copied by bulk operations. rolledForward holds the per-column rules that carry Cap.7
 * and Cap.8 into the new year. Those rules are shared by the bulk path and by YearCopyStatements,
 * which renders the same copy as SQL.
 */
#include "transfer/year_copy.h"

#include "chapters/catalogue.h"
#include "dbase/bulk_records.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/change_log.h"
#include "store/settings.h"

#include <QHash>
#include <QSet>

namespace transfer {

using common::CommandResult;
using common::CommandStatus;
using common::Notice;

namespace {

const QString kTitle = QStringLiteral("Copiere An");

// Cap.8: the first and last row of each kind of animal. The last row's
// second-semester heads (the end of the year) open the next year.
const QList<std::pair<int, int>> kHerdSpans{{1, 9},   {10, 17}, {18, 26}, {27, 35}, {36, 44},
                                            {45, 53}, {54, 62}, {63, 71}, {72, 79}};

// Builds a box entry from the catalogue: its key as the code, the caller's caption and the
// chapter's single table.
YearCopyChapter fromCatalogue(chapters::ChapterId id, const QString& caption)
{
    const chapters::Chapter& c = chapters::chapter(id);
    return {c.key, caption, {c.table}};
}

// Progress is optional, and an empty callback is skipped, as when the command line runs the copy.
void report(const StepProgress& progress, const QString& text, int done, int total)
{
    if (progress) {
        progress(text, done, total);
    }
}

// The stored prefixes of a chapter's columns, in grid order: for Cap.7 and
// Cap.8 the first and the second semester.
QStringList storedPrefixes(const chapters::Chapter& chapter)
{
    QStringList prefixes;
    for (const chapters::Column& column : chapter.columns) {
        // Duplicates are dropped while keeping the first occurrence, so index 0 is the first
        // prefix in column order and index 1 the second. rolledForward reads both, so it needs at
        // least two.
        if (!column.prefix.isEmpty() && !prefixes.contains(column.prefix)) {
            prefixes << column.prefix;
        }
    }
    return prefixes;
}

// What each column of the target year's record is made of, by column name;
// a column not named keeps the source year's value.
QHash<QString, QString> rolledForward(const QString& table)
{
    // Keys and values are column names, except the literal "0": copyTable turns it into a constant
    // and YearCopyStatements writes it as the SQL number. Any other table gets an empty map and is
    // copied unchanged.
    QHash<QString, QString> values;
    if (table == u"CAP7") {
        const chapters::Chapter& c = chapters::chapter(chapters::ChapterId::Cap7);
        const QStringList p = storedPrefixes(c);
        // For Cap.7, each row's first-prefix column takes the source's second-prefix value of the
        // same row; for row 3, first + "3" := second + "3".
        for (const chapters::Row& row : c.rows) {
            values.insert(p.at(0) + QString::number(row.code), p.at(1) + QString::number(row.code));
        }
    } else if (table == u"CAP8") {
        const chapters::Chapter& c = chapters::chapter(chapters::ChapterId::Cap8);
        const QStringList p = storedPrefixes(c);
        // For Cap.8, every column of every row starts at zero, and then each herd span overrides
        // its first and last rows.
        for (const chapters::Row& row : c.rows) {
            values.insert(p.at(0) + QString::number(row.code), QStringLiteral("0"));
            values.insert(p.at(1) + QString::number(row.code), QStringLiteral("0"));
        }
        // For span {10, 17}, end is the second prefix + "17". Both prefixes of row 10 and of row
        // 17 take that source value, and inserting end onto itself keeps that column from staying
        // zero. Rows 11 to 16 stay zero.
        for (const auto& [first, last] : kHerdSpans) {
            const QString end = p.at(1) + QString::number(last);
            values.insert(p.at(0) + QString::number(first), end);
            values.insert(p.at(1) + QString::number(first), end);
            values.insert(p.at(0) + QString::number(last), end);
            values.insert(end, end);
        }
    }
    return values;
}

CommandResult failed(const QString& what)
{
    return common::failure(kTitle, what);
}

// A chapter table's copy on the records' bytes: the target year of the
// households goes, their source year comes again under the target year.
bool copyTable(dbase::Database& db, const QString& table, const YearCopyChoice& choice,
               const std::vector<qint64>& households, QString* error)
{
    // removal deletes the target year's records of the listed households. copy starts as its
    // clone, so it shares the IDID filter and list, and then reads the source year instead.
    dbase::BulkOperation removal;
    removal.kind = dbase::BulkOperation::Kind::Delete;
    removal.keyColumn = QStringLiteral("ANUL");
    removal.keyValue = choice.target;
    removal.amongColumn = QStringLiteral("IDID");
    removal.among = households;
    dbase::BulkOperation copy = removal;
    copy.kind = dbase::BulkOperation::Kind::Copy;
    copy.keyValue = choice.source;
    // ANUL becomes the target year on every copied record. The rolledForward entries are added as
    // further constants or as column-to-column copies.
    copy.constants = {{QStringLiteral("ANUL"), choice.target}};
    const QHash<QString, QString> formed = rolledForward(table);
    for (auto it = formed.cbegin(); it != formed.cend(); ++it) {
        if (it.value() == u"0") {
            copy.constants.append({it.key(), 0});
        } else {
            copy.fromColumns.append({it.key(), it.value()});
        }
    }
    // Deletion must come first: the copy writes records with ANUL = target, so deleting afterwards
    // would remove them. The && skips the copy if the deletion fails, and the database's last
    // error is prefixed with the table name.
    if (db.bulk(table, &removal) && db.bulk(table, &copy)) {
        return true;
    }
    *error = QStringLiteral("Tabela ") + table + QStringLiteral(": ") + db.lastError();
    return false;
}

} // namespace

const QList<YearCopyChapter>& YearCopyChapters()
{
    using chapters::ChapterId;
    // Built once, on the first call. findYearCopyChapter hands out pointers into this list, which
    // stay valid until the program exits. Cap.1 is spelled out by hand with table CAP1, and Cap.2b
    // lists the catalogue table plus CAP2BTITULARI, so both are copied together.
    static const QList<YearCopyChapter> list{
        {QStringLiteral("1"), QStringLiteral("Cap.1 - Compnenta gospodariei"), {QStringLiteral("CAP1")}},
        fromCatalogue(ChapterId::Cap2a, QStringLiteral("Cap.2a) - Terenuri in proprietate")),
        {chapters::chapter(ChapterId::Cap2b).key,
         QStringLiteral("Cap.2b) - Identificarea pe parcele"),
         {chapters::chapter(ChapterId::Cap2b).table, QStringLiteral("CAP2BTITULARI")}},
        fromCatalogue(ChapterId::Cap2c, QStringLiteral("Cap.2c) - Identificarea padurilor")),
        fromCatalogue(ChapterId::Cap3, QStringLiteral("Cap.3 - Modul de utilizare a supraf.")),
        fromCatalogue(ChapterId::Cap4a, QStringLiteral("Cap.4a) - Suprafata arabila")),
        fromCatalogue(ChapterId::Cap4b, QStringLiteral("Cap.4b) - Suprafata cultivata in sere")),
        fromCatalogue(ChapterId::Cap4c, QStringLiteral("Cap.4c) - Supraf.cu legume in gradini familiale")),
        fromCatalogue(ChapterId::Cap5a, QStringLiteral("Cap.5a) - Numarul pomilor razleti din localitate")),
        fromCatalogue(ChapterId::Cap5b, QStringLiteral("Cap.5b) - Suprafata plantatiilor pomicole")),
        fromCatalogue(ChapterId::Cap5c, QStringLiteral("Cap.5c) - Alte plantatii pomicole")),
        fromCatalogue(ChapterId::Cap5d, QStringLiteral("Cap.5d) - Vii, pepiniere viticole si hameisti")),
        fromCatalogue(ChapterId::Cap6, QStringLiteral("Cap.6 - Suprafete irigate in camp")),
        fromCatalogue(ChapterId::Cap7, QStringLiteral("Cap.7 - Animale domestice la inceputul sem.")),
        fromCatalogue(ChapterId::Cap8, QStringLiteral("Cap.8 - Evolutia ef.de animale la incep.sem.")),
        fromCatalogue(ChapterId::Cap9, QStringLiteral("Cap.9 - Utilaje, instalatii pentru agricultura")),
        fromCatalogue(ChapterId::Cap10a, QStringLiteral("Cap.10a) - Aplicarea ingrasamintelor")),
        fromCatalogue(ChapterId::Cap10b, QStringLiteral("Cap.10b) - Utilizarea ingrasamintelor chimice")),
        fromCatalogue(ChapterId::Cap11, QStringLiteral("Cap.11 - Constructii existente la inceput de an")),
    };
    return list;
}

const YearCopyChapter* findYearCopyChapter(const QString& code)
{
    // Matching trims the input and ignores case on both sides, so " 2A" matches a code stored as
    // "2a"; an unknown code yields nullptr.
    const QString wanted = code.trimmed().toLower();
    for (const YearCopyChapter& c : YearCopyChapters()) {
        if (c.code.toLower() == wanted) {
            return &c;
        }
    }
    return nullptr;
}

CommandResult CheckYearCopy(const YearCopyChoice& choice, const common::Answers& answers)
{
    // The checks run in order: equal years are refused outright, with a balloon on InAnul, before
    // anything is asked.
    if (choice.source == choice.target) {
        return common::refuse(Notice::balloon(QStringLiteral("InAnul"),
                                              QStringLiteral("Combinatia asta de ani este incorecta!")));
    }
    // Copying onto an earlier year is a two-pass exchange. The first call, made without an answer,
    // returns the question, and the caller calls again with the answer. A no yields Cancelled with
    // an empty notice, and a yes passes.
    if (choice.target < choice.source && !answers.given(YearCopyQuestion::EarlierTarget)) {
        return common::ask(YearCopyQuestion::EarlierTarget, QStringLiteral("Copiere date"),
                           QStringLiteral("Sigur copiem datele din anul %1 in anul %2?")
                               .arg(choice.source)
                               .arg(choice.target));
    }
    if (choice.target < choice.source && !answers.yes(YearCopyQuestion::EarlierTarget)) {
        return common::refuse(CommandStatus::Cancelled, {});
    }
    return {};
}

QString YearCopySelectionSql()
{
    // WHERE 1 = 1 lets every filter be appended as " AND ..." with no special first clause.
    // DISTINCT collapses repeated IDIDs, which the temp table's primary key would otherwise
    // reject.
    return QStringLiteral("INSERT INTO temp.YEARCOPY_SEL SELECT DISTINCT I.IDID FROM IDENTIFICARE I "
                          "JOIN VOLUME V ON I.IDVOL = V.IDVOL WHERE 1 = 1");
}

QList<YearCopyStatement> YearCopyStatements(const YearCopyChapter& chapter, const YearCopyChoice& choice,
                                            const std::function<QStringList(const QString&)>& columnsOf)
{
    QList<YearCopyStatement> statements;
    const QString selected = QStringLiteral("IDID IN (SELECT IDID FROM temp.YEARCOPY_SEL)");
    const chapters::Chapter* catalogued = chapters::findChapter(chapter.code);
    for (const QString& table : chapter.tables) {
        if (catalogued && catalogued->table == table &&
            catalogued->layout == chapters::RecordLayout::ForestRows) {
            // The forests keep every year in its own column of one record.
            QStringList assignments;
            for (const chapters::Column& column : catalogued->columns) {
                // Year columns are prefix + year index: with source index 2, target index 4 and
                // prefix P, the assignment is "P4 = P2". Only perYear columns count, and a prefix
                // shared by several columns is assigned once.
                const QString assignment = QStringLiteral("%1%2 = %1%3")
                                               .arg(column.prefix)
                                               .arg(chapters::YearIndex(choice.target))
                                               .arg(chapters::YearIndex(choice.source));
                if (column.perYear && !assignments.contains(assignment)) {
                    assignments << assignment;
                }
            }
            statements << YearCopyStatement{
                table,
                QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, assignments.join(u", "), selected),
                {}};
            continue;
        }
        const QHash<QString, QString> formed = rolledForward(table);
        QStringList names;
        QStringList values;
        // The select list follows the columnsOf order so the later INSERT ... SELECT * lines up by
        // position. ANUL becomes the target year as a number, a rolled-forward column becomes its
        // source expression (a middle Cap.8 row becomes 0), and every other column selects itself.
        for (const QString& name : columnsOf(table)) {
            names << name;
            values << (name == u"ANUL" ? QString::number(choice.target) : formed.value(name, name));
        }
        // The source rows are set aside before anything of the table changes:
        // a table read while appending to it would meet its own new rows, and
        // one read after rows of it were deleted in the same transaction is
        // read in short runs.
        const QString aside = QStringLiteral("temp.YEARCOPY_ROWS");
        // Dropping first clears any table left over from an earlier run; the CREATE that follows
        // binds the source year as its only parameter.
        statements << YearCopyStatement{table, QStringLiteral("DROP TABLE IF EXISTS %1").arg(aside), {}};
        statements << YearCopyStatement{table,
                                        QStringLiteral("CREATE TEMP TABLE YEARCOPY_ROWS AS SELECT %1 FROM %2 "
                                                       "WHERE ANUL = ? AND %3")
                                            .arg(values.join(u", "), table, selected),
                                        {choice.source}};
        // The target rows of the selected households go before the insert, for the same reason as
        // in copyTable: the inserted rows carry ANUL = target.
        statements << YearCopyStatement{
            table,
            QStringLiteral("DELETE FROM %1 WHERE ANUL = ? AND %2").arg(table, selected),
            {choice.target}};
        statements << YearCopyStatement{
            table,
            QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM %3").arg(table, names.join(u", "), aside),
            {}};
        statements << YearCopyStatement{table, QStringLiteral("DROP TABLE %1").arg(aside), {}};
    }
    return statements;
}

YearCopyResult CopyYear(const YearCopyContext& ctx, const YearCopyChoice& choice)
{
    YearCopyResult result;
    // Copies a failure into the base part of result and returns result, keeping the household
    // count if it is already set.
    const auto fail = [&result](const CommandResult& r) {
        static_cast<CommandResult&>(result) = r;
        return result;
    };
    dbase::Database& db = ctx.db;
    const int sourceIndex = chapters::YearIndex(choice.source);
    const int targetIndex = chapters::YearIndex(choice.target);
    // The two years must differ, and both must map to year indices 1 to 5.
    if (choice.source == choice.target || sourceIndex < 1 || sourceIndex > 5 || targetIndex < 1 ||
        targetIndex > 5) {
        return fail(failed(QStringLiteral("Combinatia asta de ani este incorecta!")));
    }
    QList<const YearCopyChapter*> chosen;
    // Chapters run in list order, whatever order the choice names them in. Codes match
    // case-insensitively, and unknown codes are skipped silently.
    for (const YearCopyChapter& c : YearCopyChapters()) {
        if (choice.chapters.contains(c.code, Qt::CaseInsensitive)) {
            chosen << &c;
        }
    }

    // The households to copy: a work table in memory, dropped at the end.
    struct Selection
    {
        dbase::Database& db;
        // The destructor drops the work table on every return path, success or failure, so the
        // table never outlives the call.
        ~Selection() { db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.YEARCOPY_SEL")); }
    } selection{db};
    QString sql = YearCopySelectionSql();
    QVariantList params;
    if (choice.type) {
        sql += QStringLiteral(" AND V.TIPRA = ?");
        params << *choice.type;
    }
    if (choice.locality) {
        // RTRIM on the stored value and trimmed() on the argument mean that stored trailing blanks
        // and the argument's surrounding blanks do not prevent a match.
        sql += QStringLiteral(" AND RTRIM(V.LOCALIT) = ?");
        params << choice.locality->trimmed();
    }
    if (choice.volume) {
        sql += QStringLiteral(" AND V.VOLUM = ?");
        params << *choice.volume;
    }
    if (choice.position) {
        sql += QStringLiteral(" AND I.POZ = ?");
        params << *choice.position;
    }
    // Any leftover work table is dropped and recreated before the filtered insert, so no old IDs
    // can mix in.
    if (!db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.YEARCOPY_SEL")) ||
        !db.exec(QStringLiteral("CREATE TEMP TABLE YEARCOPY_SEL (IDID INTEGER PRIMARY KEY)")) ||
        !db.exec(sql, params)) {
        return fail(failed(db.lastError()));
    }
    std::vector<qint64> households;
    {
        // The IDs are read back into a vector because the bulk operations take an explicit list of
        // households.
        dbase::Query q = db.query(QStringLiteral("SELECT IDID FROM temp.YEARCOPY_SEL"));
        if (!q.exec()) {
            return fail(failed(db.lastError()));
        }
        while (q.next()) {
            households.push_back(q.value(0).toLongLong());
        }
    }
    result.households = int(households.size());

    const QString targetText = QString::number(choice.target);
    // The progress denominator is the whole list, not only the chosen chapters; the final report
    // sends steps of steps.
    const int steps = int(YearCopyChapters().size());
    int step = 0;
    // The next start packs every table (the copy leaves deleted records).
    // Asked before the copy, so that no copy ends without it: a copy cut
    // short only costs the next start a pack of nothing.
    store::WriteSettingNumber(ctx.where, QStringLiteral("CONST"), QStringLiteral("LASTPACK"), 0);
    // Everything from here to the commit is one transaction, and each early return leaves it
    // uncommitted.
    dbase::Transaction tx(db);
    if (!tx.isActive()) {
        return fail(failed(db.lastError()));
    }
    const auto run = [&db](const QString& table, const QString& statement, const QVariantList& values,
                           QString* error) {
        if (db.exec(statement, values)) {
            return true;
        }
        *error = QStringLiteral("Tabela ") + table + QStringLiteral(": ") + db.lastError();
        return false;
    };
    QString error;
    // Column names are upper-cased so they compare equal to "ANUL" in YearCopyStatements.
    const auto columnsOf = [&db](const QString& table) {
        QStringList names;
        for (const dbase::FieldSpec& field : db.fields(table)) {
            names << field.name.toUpper();
        }
        return names;
    };
    for (const YearCopyChapter* c : std::as_const(chosen)) {
        report(ctx.progress, QStringLiteral("Copii Cap.") + c->code.toUpper() + QStringLiteral("..."), step++,
               steps);
        const chapters::Chapter* catalogued = chapters::findChapter(c->code);
        for (const QString& table : c->tables) {
            if (catalogued && catalogued->table == table &&
                catalogued->layout == chapters::RecordLayout::ForestRows) {
                // The forests keep every year in a column of one record.
                for (const YearCopyStatement& statement : YearCopyStatements(*c, choice, columnsOf)) {
                    if (statement.table == table &&
                        !run(statement.table, statement.sql, statement.params, &error)) {
                        return fail(failed(error));
                    }
                }
            } else if (!copyTable(db, table, choice, households, &error)) {
                return fail(failed(error));
            }
        }
    }
    // The history line is written inside the transaction, so it commits or fails together with the
    // copy.
    if (!store::WriteLog(
            db, ctx.where, ctx.userTag,
            QStringLiteral("Copiere date din anul %1 in anul %2").arg(choice.source).arg(choice.target),
            &error)) {
        return fail(failed(error));
    }
    report(ctx.progress, QStringLiteral("Copii datele in ") + targetText, steps, steps);
    if (!tx.commit()) {
        return fail(failed(db.lastError()));
    }
    result.notice = Notice::message(QStringLiteral("Copiere Date pe ") + targetText,
                                    QStringLiteral("Datele au fost copiate cu succes!"), common::ButtonOK,
                                    common::KindInformatie);
    return result;
}

} // namespace transfer
