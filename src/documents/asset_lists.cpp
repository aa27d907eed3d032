/*
 * Lists the households whose chapter values for a year fall within given ranges, for the "Liste
 * Bunuri" report. The helpers map the chapter codes the dialog shows to catalogue chapters, their
 * row labels and their value columns with unit and divisor. CheckCondition uses those same helpers
 * to refuse a condition before any query runs. WriteAssetList turns each condition into a term
 * with a table alias and a field. It builds one SQL query over a derived household table, joined
 * once per distinct chapter table, then counts the matches and fills the template from the same
 * snapshot, one value column per condition.
 */
#include "documents/asset_lists.h"

#include "chapters/catalogue.h"
#include "common/export_xls_model.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"
#include "store/schema.h"

namespace documents {

using chapters::CellKind;
using chapters::ChapterId;

namespace {

const QString kTitle = QStringLiteral("Liste Bunuri");
// Condition i writes its title and marker into column FirstValueColumn + i, so the inserted copies
// must take the columns right after this one.
constexpr int FirstValueColumn = 15; // column O of the template

// Pairs the code the dialog shows with the catalogue chapter it stands for.
struct ListedChapter
{
    QString code;
    ChapterId id;
};

// Built once, on the first call; its 16 entries fix the order AssetChapters returns and the codes
// every other helper accepts.
const QList<ListedChapter>& listedChapters()
{
    static const QList<ListedChapter> list{
        {QStringLiteral("2A"), ChapterId::Cap2a},   {QStringLiteral("3"), ChapterId::Cap3},
        {QStringLiteral("4A"), ChapterId::Cap4a},   {QStringLiteral("4B"), ChapterId::Cap4b},
        {QStringLiteral("4C"), ChapterId::Cap4c},   {QStringLiteral("5A"), ChapterId::Cap5a},
        {QStringLiteral("5B"), ChapterId::Cap5b},   {QStringLiteral("5C"), ChapterId::Cap5c},
        {QStringLiteral("5D"), ChapterId::Cap5d},   {QStringLiteral("6"), ChapterId::Cap6},
        {QStringLiteral("7"), ChapterId::Cap7},     {QStringLiteral("8"), ChapterId::Cap8},
        {QStringLiteral("9"), ChapterId::Cap9},     {QStringLiteral("10A"), ChapterId::Cap10a},
        {QStringLiteral("10B"), ChapterId::Cap10b}, {QStringLiteral("11"), ChapterId::Cap11},
    };
    return list;
}

// The code is trimmed and compared without case, so " 10b" finds Cap10b; an unknown code gives
// nullptr, which the public helpers check before use.
const chapters::Chapter* chapterOf(const QString& code)
{
    for (const ListedChapter& c : listedChapters()) {
        if (c.code.compare(code.trimmed(), Qt::CaseInsensitive) == 0) {
            return &chapters::chapter(c.id);
        }
    }
    return nullptr;
}

// The divisor is the number of stored units per shown unit: a Hectares field holding 25000 shows
// as 2.5 HA. Count and the unitless default keep the divisor of 1 the column starts with.
void unitOf(CellKind kind, AssetColumn* column)
{
    switch (kind) {
    case CellKind::Hectares:
        column->unit = QStringLiteral("HA");
        column->divisor = 10000;
        break;
    case CellKind::SquareMetres100:
        column->unit = QStringLiteral("MP");
        column->divisor = 100;
        break;
    case CellKind::Hectares100:
        column->unit = QStringLiteral("HA");
        column->divisor = 100;
        break;
    case CellKind::Kilograms1000:
        column->unit = QStringLiteral("KG");
        column->divisor = 1000;
        break;
    case CellKind::Count:
        column->unit = QStringLiteral("BUC");
        break;
    default:
        column->unit = QStringLiteral("-");
        break;
    }
}

// A condition the query can use: its chapter's alias and field.
struct Term
{
    // "C1", "C2", ... by the first use of the chapter's table, so conditions on one table share an
    // alias and a join.
    QString alias;
    // Column prefix followed by the row's code (not its 1-based position), naming the stored
    // field.
    QString field;
    AssetColumn column;
    QString label;
    AssetCondition condition;
};

} // namespace

QStringList AssetChapters()
{
    QStringList codes;
    for (const ListedChapter& c : listedChapters()) {
        codes << c.code;
    }
    return codes;
}

// The code is upper-cased and padded to five characters, then followed by the schema's table
// title, or by the chapter's button text when the schema has no such table; empty for an unknown
// code.
QString AssetChapterItem(const QString& code)
{
    const chapters::Chapter* chapter = chapterOf(code);
    if (!chapter) {
        return {};
    }
    const store::TableDef* table = store::findTable(chapter->table);
    return code.toUpper().leftJustified(5) + QStringLiteral("- ") + (table ? table->title : chapter->button);
}

QStringList AssetRowLabels(const QString& code)
{
    QStringList labels;
    if (const chapters::Chapter* chapter = chapterOf(code)) {
        for (const chapters::Row& row : chapter->rows) {
            labels << chapters::RowCodeText(row.code) + QStringLiteral(" ") + row.label;
        }
    }
    return labels;
}

// The result counts only columns with a prefix that are value columns and not text, so a
// condition's 1-based column is a position in this filtered list. Title levels split on '|' lose
// their blanks: "A||B" gives "A B", and a Hectares column with several levels drops its last one,
// so it shows just "A". The unit comes from the cell kind of this very row, so it can differ
// between the rows of one chapter.
QList<AssetColumn> AssetColumns(const QString& code, int row)
{
    const chapters::Chapter* chapter = chapterOf(code);
    if (!chapter || row < 1 || row > chapter->rowCount()) {
        return {};
    }
    QList<AssetColumn> columns;
    for (int i = 0; i < chapter->columnCount(); ++i) {
        const chapters::Column& c = chapter->columns.at(i);
        if (c.prefix.isEmpty() || !chapter->isValueColumn(i) || c.kind == CellKind::Text) {
            continue;
        }
        AssetColumn column;
        QStringList levels = c.title.split(u'|');
        levels.removeAll(QString());
        if (c.kind == CellKind::Hectares && levels.size() > 1) {
            levels.removeLast();
        }
        column.title = levels.join(u' ').simplified();
        if (column.title.isEmpty()) {
            column.title = QStringLiteral("Valoare");
        }
        column.prefix = c.prefix;
        unitOf(chapter->cellKind(i, row - 1), &column);
        columns << column;
    }
    return columns;
}

// The checks run in order and the first failure wins. A row that exists but has no value columns
// gets the message for a missing row. Bounds carry four decimals, so for BUC or "-" a value of
// 30000 (3) passes while 25000 (2.5) is refused.
QString CheckCondition(const AssetCondition& condition)
{
    const chapters::Chapter* chapter = chapterOf(condition.chapter);
    if (!chapter) {
        return QStringLiteral("Capitolul %1 nu se poate lista!").arg(condition.chapter);
    }
    const QList<AssetColumn> columns = AssetColumns(condition.chapter, condition.row);
    if (columns.isEmpty()) {
        return QStringLiteral("Capitolul %1 nu are randul %2!").arg(condition.chapter).arg(condition.row);
    }
    if (condition.column < 1 || condition.column > columns.size()) {
        return QStringLiteral("Capitolul %1 nu are coloana %2!").arg(condition.chapter).arg(condition.column);
    }
    // Both bounds zero means no bound at all; WriteAssetList relies on this to never build an
    // empty "()" test.
    if (condition.minimum == 0 && condition.maximum == 0) {
        return QStringLiteral("Nu ati specificat nicio valoare!");
    }
    if (condition.minimum < 0 || condition.maximum < 0) {
        return QStringLiteral("Valorile nu pot fi negative!");
    }
    const QString unit = columns.at(condition.column - 1).unit;
    if ((unit == QLatin1String("BUC") || unit == QLatin1String("-")) &&
        (condition.minimum % 10000 != 0 || condition.maximum % 10000 != 0)) {
        return QStringLiteral("Aici trebuie o valoare intreaga!");
    }
    return {};
}

// Every condition is checked before any SQL is built, and the first problem is returned as the
// message.
ReportResult WriteAssetList(dbase::Database& db, const common::ReportPlaces& places, int year,
                            const AssetSelection& selection, const QList<AssetCondition>& conditions,
                            ReportProgress* progress, const std::function<void(const QString&)>& open)
{
    if (conditions.isEmpty()) {
        return nothingToList(kTitle, QStringLiteral("Nu ati pus nicio conditie!"));
    }
    // One alias per chapter, in the order of first use.
    QStringList tables;
    QList<Term> terms;
    for (const AssetCondition& condition : conditions) {
        const QString problem = CheckCondition(condition);
        if (!problem.isEmpty()) {
            return nothingToList(kTitle, problem);
        }
        // Cannot be null here, since CheckCondition has already found this chapter.
        const chapters::Chapter* chapter = chapterOf(condition.chapter);
        if (!tables.contains(chapter->table)) {
            tables << chapter->table;
        }
        Term term;
        // For conditions on 2A, then 7, then 2A again, tables becomes [2A's table, 7's table] and
        // the aliases are C1, C2, C1.
        term.alias = QStringLiteral("C%1").arg(tables.indexOf(chapter->table) + 1);
        term.column = AssetColumns(condition.chapter, condition.row).at(condition.column - 1);
        term.field = term.column.prefix + QString::number(chapter->rows.at(condition.row - 1).code);
        term.label = chapter->rows.at(condition.row - 1).label;
        term.condition = condition;
        terms << term;
    }

    // Bounds are compared in stored units: shown value x divisor, exactly.
    QStringList values;
    QStringList tests;
    QVariantList params;
    for (int i = 0; i < terms.size(); ++i) {
        const Term& t = terms.at(i);
        // a blank field is 0, as the grid shows it
        const QString stored = QStringLiteral("COALESCE(%1.%2, 0)").arg(t.alias, t.field);
        // The multiplication by 1.0 keeps the division from truncating. The alias VALi is matched
        // by the "#VALi" marker written into template row 7.
        values << QStringLiteral("%1 * 1.0 / %2 AS VAL%3").arg(stored).arg(t.column.divisor).arg(i + 1);
        QStringList bounds;
        if (t.condition.minimum != 0) {
            bounds << stored + QStringLiteral(" >= ?");
            // A minimum of 15000 (1.5 HA) with divisor 10000 binds 15000.0; 25000 (2.5 MP) with
            // divisor 100 binds 250.0.
            params << double(t.condition.minimum) * double(t.column.divisor) / 10000.0;
        }
        if (t.condition.maximum != 0) {
            bounds << stored + QStringLiteral(" <= ?");
            params << double(t.condition.maximum) * double(t.column.divisor) / 10000.0;
        }
        // OR or AND between the tests only picks among households that have every joined record.
        // The joins are inner, so a household lacking one chapter's record for the year drops out
        // even under anyCondition.
        tests << u'(' + bounds.join(QStringLiteral(" AND ")) + u')';
    }
    QStringList joins;
    QVariantList joinParams;
    for (int k = 0; k < tables.size(); ++k) {
        joins << QStringLiteral("JOIN %1 C%2 ON C%2.IDID = A.IDID AND C%2.ANUL = ?")
                     .arg(tables.at(k))
                     .arg(k + 1);
        joinParams << year;
    }
    QString householdFilter;
    QVariantList householdParams;
    if (!selection.locality.isEmpty()) {
        householdFilter += QStringLiteral(" AND V.LOCALIT = ?");
        householdParams << selection.locality;
    }
    if (selection.type != 0) {
        householdFilter += QStringLiteral(" AND V.TIPRA = ?");
        householdParams << selection.type;
    }
    // Only register types 1 to 4 are read. Types 3 and 4 take the name, address and CUIR from the
    // fields ending in 3 or 4, the others take those ending in 1 and the CNP. A NULL ANULAT counts
    // as not cancelled.
    const QString households = QStringLiteral(
        "SELECT V.LOCALIT AS LOCALIT, V.TIPRA AS TIPRA, V.VOLUM AS VOLUM, I.IDID AS IDID, I.POZ AS POZ, "
        "I.ROL AS ROL, "
        "CASE V.TIPRA WHEN 3 THEN I.NUME3 WHEN 4 THEN I.NUME4 ELSE I.NUME1 END AS NUME, "
        "CASE V.TIPRA WHEN 3 THEN I.STRADA3 WHEN 4 THEN I.STRADA4 ELSE I.STRADA1 END AS STRADA, "
        "CASE V.TIPRA WHEN 3 THEN I.NR3 WHEN 4 THEN I.NR4 ELSE I.NR1 END AS NR, "
        "CASE V.TIPRA WHEN 3 THEN I.BLOC3 WHEN 4 THEN I.BLOC4 ELSE I.BLOC1 END AS BLOC, "
        "CASE V.TIPRA WHEN 3 THEN I.SCARA3 WHEN 4 THEN I.SCARA4 ELSE I.SCARA1 END AS SCARA, "
        "CASE V.TIPRA WHEN 3 THEN I.ETAJ3 WHEN 4 THEN I.ETAJ4 ELSE I.ETAJ1 END AS ETAJ, "
        "CASE V.TIPRA WHEN 3 THEN I.APART3 WHEN 4 THEN I.APART4 ELSE I.APART1 END AS APART, "
        "CASE WHEN V.TIPRA IN (3, 4) THEN I.CUIR ELSE I.CNP1 END AS CNP "
        "FROM VOLUME V JOIN IDENTIFICARE I ON I.IDVOL = V.IDVOL "
        "WHERE V.TIPRA BETWEEN 1 AND 4 AND COALESCE(I.ANULAT, '') <> 'DA'%1");
    const QString sql =
        QStringLiteral(
            "SELECT A.LOCALIT, A.TIPRA, A.VOLUM, A.POZ, A.ROL, A.NUME, A.CNP, A.STRADA, A.NR, A.BLOC, "
            "A.SCARA, A.ETAJ, A.APART, %1 FROM (%2) A %3 WHERE %4 "
            "ORDER BY A.LOCALIT COLLATE ROMANIAN, A.NUME COLLATE ROMANIAN, A.POZ")
            .arg(values.join(QStringLiteral(", ")), households.arg(householdFilter), joins.join(u' '),
                 tests.join(selection.anyCondition ? QStringLiteral(" OR ") : QStringLiteral(" AND ")));
    // The parameter order follows the placeholders as they occur in the text. The household filter
    // sits inside FROM, then come the joins, then the WHERE tests; the VAL columns carry their
    // divisor inline and need none.
    const QVariantList allParams = householdParams + joinParams + params;

    // Three steps: one after the count, one after the rows are filled.
    ProgressStage stage(progress, QStringLiteral("Calculez Lista..."), 3);
    // The count and the rows read the same state of the register.
    const dbase::ReadSnapshot snapshot(db);
    if (!snapshot.isHeld()) {
        return reportFailure(kTitle, snapshot.error());
    }
    // The whole query is wrapped in a count, so a null result is a query failure, not an empty
    // list.
    const QVariant found = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql), allParams);
    if (found.isNull()) {
        return reportFailure(kTitle, db.lastError());
    }
    stage.step();
    if (found.toLongLong() == 0) {
        return nothingToList(kTitle,
                             QStringLiteral("Nu exista gospodarii care sa indeplineasca conditiile!"));
    }

    QString error;
    common::TemplateFile model(places, QLatin1String(kAssetListTemplate));
    const QString templatePath = model.path(&error);
    // The open callback is wrapped so that an empty std::function is never called.
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(kTitle, error);
    }
    // One value column per condition: copies of the first, with their markers.
    if (terms.size() > 1 && !report.InsertColumnCopy(FirstValueColumn, int(terms.size()) - 1, &error)) {
        return reportFailure(kTitle, error);
    }
    // Row 6 takes a readable title such as "Cap.2A rd.1 <label> (ha)", and row 7 the marker named
    // after the query's column for that condition.
    for (int i = 0; i < terms.size(); ++i) {
        const Term& t = terms.at(i);
        const QString title = QStringLiteral("Cap.%1 rd.%2 %3 (%4)")
                                  .arg(t.condition.chapter.toUpper())
                                  .arg(t.condition.row)
                                  .arg(t.label, t.column.unit.toLower());
        if (!report.WriteCell(6, FirstValueColumn + i, title, &error) ||
            !report.WriteCell(7, FirstValueColumn + i, QStringLiteral("#VAL%1").arg(i + 1), &error)) {
            return reportFailure(kTitle, error);
        }
    }
    dbase::Query rows = db.query(sql);
    rows.bindAll(allParams);
    if (!rows.exec() || !report.FillFromDataset(rows, &error)) {
        // The model's own message is preferred; the query's error is used when the model gave
        // none.
        return reportFailure(kTitle, error.isEmpty() ? rows.lastError() : error);
    }
    stage.step();
    if (!report.FinishReport(true, &error)) {
        return reportFailure(kTitle, error);
    }
    ReportResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace documents
