/*
 * Loads a chapter page from its table and converts between stored integers and the cell texts the
 * grid shows. LoadChapterPage clears the page, then picks a loader by the chapter's record layout:
 * one record per household and year, one record per Cap.2c row keyed by RAND, or mention pieces
 * joined into memo lines. Loaders fill number cells through ShowStoredValue, which uses
 * StoredValueTexts. The save reads the cells back with StoredValue, so both directions must agree
 * on each cell kind's scale.
 */
#include "chapters/chapter_page.h"

#include "chapters/area_cells.h"
#include "chapters/fixed_point.h"
#include "chapters/mentions.h"
#include "dbase/database.h"
#include "dbase/query.h"

#include <QHash>

namespace chapters {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Decimal places of the scaled integer stored for a kind. For example, Kilograms1000 shows a
// stored 1500 as 1.500. Kinds not listed have no decimals.
int storedDecimals(CellKind kind)
{
    switch (kind) {
    case CellKind::SquareMetres100:
    case CellKind::Hectares100:
        return 2;
    case CellKind::Kilograms1000:
        return 3;
    default:
        return 0;
    }
}

// The query's columns by upper-case name.
QHash<QString, int> columnsOf(const dbase::Query& query)
{
    QHash<QString, int> columns;
    for (int i = 0; i < query.columnCount(); ++i) {
        // Upper-casing lets catalogue field names match the column names however their case is
        // reported. A duplicate name keeps the last index.
        columns.insert(query.columnName(i).toUpper(), i);
    }
    return columns;
}

// One record's fields into one grid row.
void fillRow(ChapterPage* page, int row, const dbase::Query& query, const QHash<QString, int>& columns)
{
    const Chapter& c = page->chapter();
    for (int col = 0; col < c.columnCount(); ++col) {
        if (!c.isValueColumn(col)) {
            continue;
        }
        // A field the record lacks gives index -1 and a null value, which shows as a blank text
        // cell or as a blank number cell (0).
        const int index = columns.value(c.fieldName(col, row, page->year()), -1);
        const QVariant value = index < 0 ? QVariant() : query.value(index);
        if (c.cellKind(col, row) == CellKind::Text) {
            page->setText(col, row, value.toString());
        } else {
            // Number cells use the same conversion as any stored value, so an area pair fills this
            // column and the next.
            ShowStoredValue(page, col, row, value.toLongLong());
        }
    }
}

bool loadWide(dbase::Database& db, ChapterPage* page, QString* error)
{
    const Chapter& c = page->chapter();
    dbase::Query query =
        db.query(QStringLiteral("SELECT * FROM %1 WHERE IDID = ? AND ANUL = ?").arg(c.table));
    query.bindAll({page->idid(), page->year()});
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    // Only the first matching record is read. With none, the cells stay as clear() left them and
    // the load still succeeds.
    if (query.next()) {
        const QHash<QString, int> columns = columnsOf(query);
        for (int row = 0; row < c.rowCount(); ++row) {
            fillRow(page, row, query, columns);
        }
        // The photo path is read only when the record has a FISIER column.
        if (const int photo = columns.value(QStringLiteral("FISIER"), -1); photo >= 0) {
            page->setPhoto(query.value(photo).toString().trimmed());
        }
    }
    // An error raised while fetching fails the load even though exec succeeded.
    return query.lastError().isEmpty() || fail(error, query.lastError());
}

bool loadForestRows(dbase::Database& db, ChapterPage* page, QString* error)
{
    const Chapter& c = page->chapter();
    // Cap.2c rows are selected by household only; the page's year reaches them through fieldName
    // when each row's fields are matched.
    dbase::Query query =
        db.query(QStringLiteral("SELECT * FROM %1 WHERE IDID = ? ORDER BY RAND").arg(c.table));
    query.bind(0, page->idid());
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    QHash<QString, int> columns;
    while (query.next()) {
        // Column positions are taken once, from the first record, since all records of one query
        // share their columns.
        if (columns.isEmpty()) {
            columns = columnsOf(query);
        }
        // RAND holds the row code, which rowIndex maps to a grid row. A code giving a negative
        // index is skipped.
        const int row = c.rowIndex(query.value(columns.value(QStringLiteral("RAND"))).toInt());
        if (row >= 0) {
            fillRow(page, row, query, columns);
        }
    }
    return query.lastError().isEmpty() || fail(error, query.lastError());
}

bool loadMentions(dbase::Database& db, ChapterPage* page, QString* error)
{
    dbase::Query query = db.query(
        QStringLiteral("SELECT RAND, OBS FROM %1 WHERE IDID = ? ORDER BY RAND").arg(page->chapter().table));
    query.bind(0, page->idid());
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    QString text;
    while (query.next()) {
        // Pieces are joined in RAND order with no separator, and the whole text is then cut into
        // memo lines.
        text += query.value(1).toString();
    }
    if (!query.lastError().isEmpty()) {
        return fail(error, query.lastError());
    }
    page->setMemoLines(MemoLinesFromText(text));
    return true;
}

} // namespace

ChapterPage::ChapterPage(const Chapter& chapter, qint64 idid, int year)
    : m_chapter(&chapter), m_idid(idid), m_year(year)
{
    // clear() builds the full cell table, so text() and setText() work for every row and column
    // from construction on.
    clear();
}

void ChapterPage::clear()
{
    m_cells.clear();
    for (const Row& row : m_chapter->rows) {
        QStringList cells;
        for (const Column& column : m_chapter->columns) {
            switch (column.kind) {
            case CellKind::Label:
                cells << IndentedLabel(row);
                break;
            case CellKind::RowCode:
                cells << RowCodeText(row.code);
                break;
            case CellKind::Unit:
                cells << (row.kind == CellKind::Label ? QStringLiteral("m.p.") : QStringLiteral("x"));
                break;
            default:
                cells << QString();
            }
        }
        m_cells << cells;
    }
    // The edited cell and the pending flag are not reset here, so a reload does not cancel a save
    // already due.
    m_memo.clear();
    m_photo.clear();
}

QString ChapterPage::finishEntry(int column, int row, const QString& text, int currentYear)
{
    const Normalised result = ValoarePreluata(*m_chapter, column, row, text, currentYear);
    setText(column, row, result.text);
    // The recorded cell tells the save which row to name in the history and whether the Cap.2c
    // code column was edited.
    m_editedColumn = column;
    m_editedRow = row;
    m_savePending = true;
    return result.message;
}

bool LoadChapterPage(dbase::Database& db, ChapterPage* page, QString* error)
{
    page->clear();
    switch (page->chapter().layout) {
    case RecordLayout::Wide:
        return loadWide(db, page, error);
    case RecordLayout::ForestRows:
        return loadForestRows(db, page, error);
    case RecordLayout::Mentions:
        return loadMentions(db, page, error);
    // Parcels pages have no loader and end in the error below, with the page left cleared.
    case RecordLayout::Parcels:
        break;
    }
    return fail(error, QStringLiteral("Lista parcelelor nu se incarca aici."));
}

QStringList StoredValueTexts(const Chapter& chapter, int column, int row, qint64 stored)
{
    const CellKind kind = chapter.cellKind(column, row);
    switch (kind) {
    case CellKind::Hectares: {
        const AreaTexts texts = AreaToCells(stored);
        // An area pair becomes two texts, hectares and ari, for this column and the next;
        // AreaToCells does the split.
        return {texts.hectares, texts.ari};
    }
    case CellKind::SquareMetres100:
    case CellKind::Hectares100:
    case CellKind::Kilograms1000: {
        const int decimals = storedDecimals(kind);
        // Zero shows as a blank cell. Otherwise the scaled integer is shown with the kind's
        // decimals, for example Hectares100 stored as 1250 shows 12.50.
        return {stored == 0 ? QString() : Fixed::fromScaled(stored, decimals).toText(decimals)};
    }
    default:
        return {stored == 0 ? QString() : QString::number(stored)};
    }
}

void ShowStoredValue(ChapterPage* page, int column, int row, qint64 stored)
{
    const QStringList texts = StoredValueTexts(page->chapter(), column, row, stored);
    for (int i = 0; i < texts.size(); ++i) {
        // Texts go into consecutive columns starting at column, which is why an area field spans
        // two grid columns.
        page->setText(column + i, row, texts.at(i));
    }
}

qint64 StoredValue(const ChapterPage& page, int column, int row)
{
    const CellKind kind = page.chapter().cellKind(column, row);
    const QString text = page.text(column, row);
    switch (kind) {
    case CellKind::Hectares:
        // Both cells of the pair are read, and CellArea combines them into the stored whole value.
        return CellArea(text, page.text(column + 1, row));
    case CellKind::SquareMetres100:
        return Fixed::fromText(text).scaledTo(2);
    case CellKind::Hectares100:
    case CellKind::Kilograms1000:
        return Fixed::fromText(text).roundedTo(storedDecimals(kind));
    case CellKind::Count:
    case CellKind::MaterialCode:
    case CellKind::Year: {
        const Fixed value = Fixed::fromText(text);
        // A count with a fraction is stored as 0. For example, "3.5" truncates to 3, which differs
        // from 3.5, so it gives 0, while "3" gives 3.
        return value.truncated(0) == value ? value.wholePart() : 0;
    }
    default:
        // Kinds without a case, text cells among them, give 0; text cells are written from their
        // text instead.
        return 0;
    }
}

} // namespace chapters
