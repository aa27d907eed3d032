#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"

#include <QList>
#include <QString>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// One condition of a list by assets: a chapter ("2A", "10B", as the list
// names them), a row (1-based) and a column (1-based, among the chapter's
// value columns), and a range in the unit the column shows; 0 is no bound.
// Bounds are kept with four decimals (12345 is 1.2345).
struct AssetCondition
{
    QString chapter;
    int row = 0;
    int column = 0;
    qint64 minimum = 0;
    qint64 maximum = 0;
};

// A column a condition may name: the field it reads and its unit.
struct AssetColumn
{
    QString title;
    QString prefix;
    QString unit;       // "HA", "MP", "KG", "BUC"
    qint64 divisor = 1; // stored units per shown unit
};

// The chapters the lists know, in the order of the list: "2A", "3", ... "11".
QStringList AssetChapters();
// The item of a chapter in the dialog's list: "2A   - Terenuri aflate in
// proprietate" (the code, then the table's title).
QString AssetChapterItem(const QString& chapter);
// The labels of a chapter's rows, row 1 first.
QStringList AssetRowLabels(const QString& chapter);
// The value columns of a chapter for a row (Cap.11 rows of codes and years
// have no unit); empty for an unknown chapter.
QList<AssetColumn> AssetColumns(const QString& chapter, int row);

// Checks a condition as the dialog does: the chapter, row and column exist,
// a bound is given, whole numbers where the unit counts pieces. Empty when
// it is sound, else the message.
QString CheckCondition(const AssetCondition& condition);

struct AssetSelection
{
    QString locality;          // empty: every locality
    int type = 0;              // 0: every register type
    bool anyCondition = false; // OR: one condition is enough
};

inline constexpr auto kAssetListTemplate = "ModelList.xlsx";

// "Liste dupa bunuri in proprietate": the households (positions not
// cancelled) that meet the conditions for `year`, ordered by locality and
// name, one extra column per condition with the household's value in the
// shown unit. A household without the year's record of a chapter a
// condition names is not listed. Every typed value reaches the query as a
// bound parameter. Refused with a message when nothing matches.
ReportResult WriteAssetList(dbase::Database& db, const common::ReportPlaces& places, int year,
                            const AssetSelection& selection, const QList<AssetCondition>& conditions,
                            ReportProgress* progress, const std::function<void(const QString&)>& open);

} // namespace documents
