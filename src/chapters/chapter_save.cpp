/*
 * Saves a chapter page. It reads the household header, runs the chapter's save steps on a copy of
 * the page, then writes a history line and the chapter's records inside one transaction. Wide
 * chapters update or insert one record by IDID and ANUL, Cap.2c writes one record per row by IDID
 * and RAND, and mentions are deleted and rewritten as numbered pieces. A Cap.2a save also updates
 * Cap.3. The copy replaces the caller's page only after the commit, so a refused or failed save
 * returns with the page and its pending flag untouched.
 */
#include "chapters/chapter_save.h"

#include "chapters/household_header.h"
#include "chapters/mentions.h"
#include "chapters/record_writer.h"
#include "chapters/save_steps.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/change_log.h"
#include "store/schema.h"

#include <memory>

namespace chapters {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// The fields and values of one grid row. Texts are cut to their field, and
// the page shows them cut: what it shows is what is stored.
void rowAssignments(ChapterPage* page, int row, QStringList* fields, QVariantList* values)
{
    const Chapter& c = page->chapter();
    for (int col = 0; col < c.columnCount(); ++col) {
        if (!c.isValueColumn(col)) {
            continue;
        }
        const QString field = c.fieldName(col, row, page->year());
        *fields << field;
        if (c.cellKind(col, row) == CellKind::Text) {
            const int width = store::fieldWidth(c.table, field);
            const QString text = width > 0 ? page->text(col, row).left(width) : page->text(col, row);
            page->setText(col, row, text);
            *values << text;
        } else {
            *values << StoredValue(*page, col, row);
        }
    }
}

bool writeWide(dbase::Database& db, ChapterPage* page, QString* error)
{
    QStringList fields;
    QVariantList values;
    // All rows share one field list, so a wide chapter is written as a single update or insert of
    // its one record.
    for (int row = 0; row < page->rowCount(); ++row) {
        rowAssignments(page, row, &fields, &values);
    }
    return UpdateOrInsert(db, page->chapter().table, fields, values,
                          {QStringLiteral("IDID"), QStringLiteral("ANUL")}, {page->idid(), page->year()},
                          error);
}

// Cap.2c: the household's twenty rows.
bool writeForestRows(dbase::Database& db, ChapterPage* page, QString* error)
{
    for (int row = 0; row < page->rowCount(); ++row) {
        QStringList fields;
        QVariantList values;
        rowAssignments(page, row, &fields, &values);
        // Each Cap.2c row is its own record, keyed by its catalogue code. The first failing row
        // stops the loop, after earlier rows were already written in the transaction.
        if (!UpdateOrInsert(db, page->chapter().table, fields, values,
                            {QStringLiteral("IDID"), QStringLiteral("RAND")},
                            {page->idid(), page->chapter().rows.at(row).code}, error)) {
            return false;
        }
    }
    return true;
}

// Cap.3 rows 01 and 17 follow the agricultural area of Cap.2a, whether or
// not the Cap.3 page is open.
bool UpdateCap3FromCap2a(dbase::Database& db, const ChapterPage& page, const SaveSteps& steps, QString* error)
{
    const Chapter& c = page.chapter();
    // The area is the one the steps computed for Cap.2a row code 10 in the locality column, not
    // the value that was loaded.
    const qint64 area = steps.value(c.rowIndex(10), Cap2aLocality);
    qint64 changed = 0;
    // S17 becomes the area plus S2 minus S9, with nulls counting as 0; for example, area 500, S2
    // 20 and S9 100 give 420. When no Cap.3 record matched, one is inserted with S1 and S17 both
    // equal to the area.
    if (!RunStatement(db,
                      QStringLiteral("UPDATE CAP3 SET S1 = ?, S17 = ? + COALESCE(S2, 0) - COALESCE(S9, 0) "
                                     "WHERE IDID = ? AND ANUL = ?"),
                      {area, area, page.idid(), page.year()}, &changed, error)) {
        return false;
    }
    return changed > 0 || InsertRecord(db, QStringLiteral("CAP3"),
                                       {QStringLiteral("IDID"), QStringLiteral("ANUL"), QStringLiteral("S1"),
                                        QStringLiteral("S17")},
                                       {page.idid(), page.year(), area, area}, error);
}

bool writeMentions(dbase::Database& db, ChapterPage* page, QString* error)
{
    const QString table = page->chapter().table;
    const QString text = MemoTextFromLines(page->memoLines());
    // All of the household's mention rows are deleted and rewritten, numbered from 1, so a shorter
    // text leaves no old rows behind.
    if (!RunStatement(db, QStringLiteral("DELETE FROM %1 WHERE IDID = ?").arg(table), {page->idid()}, nullptr,
                      error)) {
        return false;
    }
    const QStringList pieces = MentionPieces(text);
    for (int i = 0; i < pieces.size(); ++i) {
        if (!RunStatement(db, QStringLiteral("INSERT INTO %1 (IDID, RAND, OBS) VALUES (?, ?, ?)").arg(table),
                          {page->idid(), i + 1, pieces.at(i)}, nullptr, error)) {
            return false;
        }
    }
    // The page then shows the lines as they are rebuilt from the joined text.
    page->setMemoLines(MemoLinesFromText(text));
    return true;
}

// Cap.4c is checked against the garden area of Cap.2a row 09, 0 without a record.
bool gardenArea(dbase::Database& db, const ChapterPage& page, qint64* area, QString* error)
{
    dbase::Query query = db.query(QStringLiteral("SELECT LOC9 FROM CAP2A WHERE IDID = ? AND ANUL = ?"));
    query.bindAll({page.idid(), page.year()});
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    *area = query.next() ? query.value(0).toLongLong() : 0;
    return query.lastError().isEmpty() || fail(error, query.lastError());
}

QString logAction(const ChapterPage& page, const QString& prefix)
{
    const Chapter& c = page.chapter();
    // Mention pages name only the chapter in the history. Other pages add the log tag and the grid
    // row index whose editing ended last, which is -1 before any edit.
    if (c.isText()) {
        return prefix + QStringLiteral(" CAP.") + c.key + u'.';
    }
    return prefix + c.logTag + QString::number(page.editedRow());
}

} // namespace

SaveOutcome SaveMentions(dbase::Database& db, const SaveContext& context, ChapterPage* page,
                         const QStringList& lines)
{
    if (!page->chapter().isText()) {
        SaveOutcome outcome;
        outcome.ok = false;
        outcome.error = QStringLiteral("Mentiunile se scriu doar la Cap.12 si Cap.13.");
        return outcome;
    }
    // The lines go into a copy, so a failed save leaves the caller's memo as it was. On success,
    // the saved copy with its flag cleared replaces the page.
    ChapterPage work = *page;
    work.setMemoLines(lines);
    SaveOutcome outcome = SalvareGrila(db, context, &work);
    if (outcome.ok) {
        *page = work;
    }
    return outcome;
}

QString SaveErrorTitle()
{
    return QStringLiteral("Memorare modificari");
}

QString SaveErrorText()
{
    return QStringLiteral("Eroare la memorarea datelor!\rNu s-a memorat modificarea.");
}

SaveOutcome SalvareGrila(dbase::Database& db, const SaveContext& context, ChapterPage* page)
{
    SaveOutcome outcome;
    const Chapter& c = page->chapter();
    // Chapters not edited here are refused before anything is read or written.
    if (!c.isEditedHere()) {
        outcome.ok = false;
        outcome.error = QStringLiteral("Lista parcelelor nu se salveaza aici.");
        return outcome;
    }
    // The "cod" column of Cap.2c changes nothing.
    if (c.layout == RecordLayout::ForestRows && page->editedColumn() == 1) {
        // The save is marked done without steps, history or writes.
        page->setSaved();
        return outcome;
    }
    const auto failed = [&](const QString& error) {
        outcome.ok = false;
        outcome.error = error;
        return outcome;
    };
    QString error;
    HouseholdHeader household;
    // The header is loaded first because its change prefix begins the history line; without it,
    // nothing is written.
    if (!LoadHouseholdHeader(db, page->idid(), &household, &error)) {
        return failed(error);
    }

    // The steps work on a copy: a failed save leaves the page as it was.
    ChapterPage work = *page;
    std::unique_ptr<SaveSteps> steps;
    if (!c.isText()) {
        qint64 garden = 0;
        // The garden area is read only for Cap.4c; other chapters pass 0 to run().
        if (c.id == ChapterId::Cap4c && !gardenArea(db, work, &garden, &error)) {
            return failed(error);
        }
        steps = std::make_unique<SaveSteps>(work);
        steps->run(garden);
        // writeBack puts the recomputed cells into the copy, which is what gets written and, after
        // the commit, shown.
        steps->writeBack(&work);
        outcome.messages = steps->messages();
    }

    CommandTransaction tx(db);
    if (!tx.isActive()) {
        return failed(db.lastError());
    }
    // The history line is written inside the same transaction as the records, before them.
    if (!store::WriteLog(db, context.where, context.userTag, logAction(work, household.changePrefix()),
                         &error)) {
        return failed(error);
    }
    bool written = false;
    switch (c.layout) {
    case RecordLayout::Wide:
        written = writeWide(db, &work, &error) &&
                  (c.id != ChapterId::Cap2a || UpdateCap3FromCap2a(db, work, *steps, &error));
        break;
    case RecordLayout::ForestRows:
        written = writeForestRows(db, &work, &error);
        break;
    case RecordLayout::Mentions:
        written = writeMentions(db, &work, &error);
        break;
    case RecordLayout::Parcels:
        break;
    }
    // A layout with no writer leaves written false and fails here.
    if (!written) {
        return failed(error);
    }
    if (!tx.commit()) {
        return failed(db.lastError());
    }
    // Only a committed save clears the pending flag and replaces the page. The outcome carries the
    // steps' messages.
    work.setSaved();
    *page = work;
    return outcome;
}

} // namespace chapters
