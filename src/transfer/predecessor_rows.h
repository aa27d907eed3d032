#pragma once

#include "chapters/catalogue.h"

#include <QList>
#include <QMap>
#include <QString>

namespace transfer {

// Where the rows of the old chapters go in the register's chapters. Each
// returns the new row code, 0 when the old row is not taken.

int Cap2aRowOfOld(int oldRow);
int Cap3RowOfOld(int oldRow);
int Cap4aRowOfOld(int oldRow);
int Cap5aRowOfOld(int oldRow);
// Old Cap.7 rows carry one decimal ("14.1"), given here in tenths (141).
int Cap7RowOfOld(int oldRowTenths);
int Cap9RowOfOld(int oldRow);

// One household's record of a wide chapter, field by field (S12, TOT3),
// built from the old rows and then completed as a save completes it.
class ChapterRecord
{
public:
    explicit ChapterRecord(chapters::ChapterId id);

    const chapters::Chapter& chapter() const { return *m_chapter; }
    qint64 value(const QString& field) const { return m_values.value(field); }
    void set(const QString& field, qint64 value);
    void add(const QString& field, qint64 value) { set(field, this->value(field) + value); }
    bool isEmpty() const { return m_values.isEmpty(); }
    const QMap<QString, qint64>& values() const { return m_values; }

    // The rows the catalogue computes (totals, rows repeated from another
    // chapter) recomputed from the rows entered, in the order they depend
    // on each other, for every numeric column. `other` gives the records of
    // the chapters a row is repeated from ("CAP2A.LOC10").
    void computeRows(const QMap<QString, const ChapterRecord*>& other = {});

private:
    const chapters::Chapter* m_chapter;
    QMap<QString, qint64> m_values;
};

} // namespace transfer
