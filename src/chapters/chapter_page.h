#pragma once

#include "chapters/catalogue.h"
#include "chapters/entry_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace chapters {

// One chapter page of one household and year as the grid shows it: the text
// of every cell is the page's whole state, as in the grid (there is no other
// record in memory). A grid shows text() and hands each keystroke and each
// finished entry to the page; the save reads the texts back. The page keeps
// its household, year and chapter, so a save scheduled by an entry writes
// where the entry was made whatever the window shows meanwhile.
class ChapterPage
{
public:
    ChapterPage(const Chapter& chapter, qint64 idid, int year);

    const Chapter& chapter() const { return *m_chapter; }
    qint64 idid() const { return m_idid; }
    int year() const { return m_year; }

    int rowCount() const { return m_chapter->rowCount(); }
    int columnCount() const { return m_chapter->columnCount(); }
    QString text(int column, int row) const { return m_cells.at(row).at(column); }
    void setText(int column, int row, const QString& text) { m_cells[row][column] = text; }
    // Every value cell blank; labels, codes and units as the catalogue has them.
    void clear();

    // Cap.12 and Cap.13: the lines of the memo.
    QStringList memoLines() const { return m_memo; }
    void setMemoLines(const QStringList& lines) { m_memo = lines; }
    // Cap.11: the path of the building photo, empty when there is none.
    QString photo() const { return m_photo; }
    void setPhoto(const QString& path) { m_photo = path; }

    // The rules of the grid for this page's cells.
    Verdict filterChar(int column, int row, QChar c) const
    {
        return FiltrareValoare(*m_chapter, column, row, c);
    }
    Verdict mayChange(int column, int row, bool autoArenda) const
    {
        return Cap3SCellChanging(*m_chapter, column, row, autoArenda);
    }
    // The end of editing a cell: the normalised text goes into the cell, the
    // cell becomes the edited one and a save is due. Returns the message to
    // show, if any.
    QString finishEntry(int column, int row, const QString& text, int currentYear);

    // The cell whose editing ended last (EditedCol, EditedRow), -1 before any.
    int editedColumn() const { return m_editedColumn; }
    int editedRow() const { return m_editedRow; }
    bool savePending() const { return m_savePending; }
    void setSaved() { m_savePending = false; }

private:
    const Chapter* m_chapter;
    qint64 m_idid;
    int m_year;
    QList<QStringList> m_cells;
    QStringList m_memo;
    QString m_photo;
    int m_editedColumn = -1;
    int m_editedRow = -1;
    bool m_savePending = false;
};

// Fills the page from the tables: the household's record of the year, its
// twenty Cap.2c rows (the group II area of the page's year), or its mention
// text. A missing record leaves the cells blank. Nothing is recalculated:
// the page shows what the last save stored.
bool LoadChapterPage(dbase::Database& db, ChapterPage* page, QString* error = nullptr);

// The texts of a stored value as its cells show it, blank for 0: two for an
// area pair (hectares and ari), one for the other kinds.
QStringList StoredValueTexts(const Chapter& chapter, int column, int row, qint64 stored);
// Writes them into the cells of the field whose first cell is at `column`.
void ShowStoredValue(ChapterPage* page, int column, int row, qint64 stored);
// The stored value of the field whose first cell is at `column`: whole m2 of
// an area pair, hundredths, grams, or the whole number (0 for a count that
// is not whole).
qint64 StoredValue(const ChapterPage& page, int column, int row);

} // namespace chapters
