#pragma once

#include "chapters/chapter_page.h"

#include <QList>
#include <QStringList>

namespace chapters {

// The first column of the Localitate pair of Cap.2a.
inline constexpr int Cap2aLocality = 4;

// The steps a save runs over a page before it writes it: derived cells of
// the edited row, rows raised to their "din care" rows, computed rows and
// the chapter's warnings. They work on the stored values (exact integers of
// each field's scale) and give the page back the cells they changed.
class SaveSteps
{
public:
    explicit SaveSteps(const ChapterPage& page);

    // Every step of the page's chapter, in order. `gardenArea` is the
    // Localitate area of Cap.2a row 09 in m2, read for Cap.4c.
    void run(qint64 gardenArea = 0);

    // The messages for the message bar, in the order they were raised.
    const QStringList& messages() const { return m_messages; }
    // Writes the changed and computed cells into the page.
    void writeBack(ChapterPage* page) const;

    qint64 value(int row, int column) const;

private:
    int slot(int column) const { return m_slotOfColumn.value(column, -1); }
    qint64& at(int row, int column) { return m_values[row][slot(column)]; }
    qint64 sumOf(const QString& formula, int column) const;
    // The row whose "din care" rows include `row`, -1 when none.
    int parentOf(int row) const;

    void splitLocality();
    void raiseTotalToGroupTwo();
    void sumColumns();
    void raiseRows();
    void limitGarden(qint64 gardenArea);
    void computeRows();
    void reportNegatives();
    void reportMissingPairs();
    // The texts a value cell shows after the save (two for an area pair).
    QStringList finalTexts(int row, int column, int depth) const;

    const ChapterPage& m_page;
    const Chapter& m_chapter;
    QList<int> m_columns;      // the numeric value columns (first cells of their fields)
    QList<int> m_slotOfColumn; // grid column -> index in m_columns, -1
    QList<QList<qint64>> m_values;
    QList<QList<qint64>> m_original;
    QList<int> m_copiedFrom; // a row raised to one other row shows its texts
    QStringList m_messages;
};

} // namespace chapters
