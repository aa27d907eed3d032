/*
 * Describes the chapter sheets and the Cap.11 sheet of the totals workbook and builds the SQL that
 * fills them. TotalsSheets builds, once, one TotalsSheet per plan, numbering the sheets from
 * SummarySheet + 1. fieldOf derives each field's unit, scale and heading from the chapter
 * catalogue. ChapterSumsSql and BuildingSumsSql produce one-row aggregate queries whose columns
 * the report reads by position. ShownValue brings stored sums to the scale the workbook writer
 * takes.
 */
#include "documents/totals_layout.h"

namespace documents {

using chapters::CellKind;
using chapters::ChapterId;

namespace {

struct SheetPlan
{
    QString name;
    ChapterId chapter;
    QStringList prefixes;
};

// The value column of the chapter that stores `prefix` (the first cell of an
// area pair).
const chapters::Column* valueColumn(const chapters::Chapter& chapter, const QString& prefix)
{
    // Only a value column matches: a column with the same prefix that is not a value column is
    // skipped. nullptr comes back when no value column matches.
    for (int i = 0; i < chapter.columnCount(); ++i) {
        if (chapter.columns.at(i).prefix == prefix && chapter.isValueColumn(i)) {
            return &chapter.columns.at(i);
        }
    }
    return nullptr;
}

TotalsField fieldOf(const chapters::Chapter& chapter, const QString& prefix)
{
    TotalsField field;
    field.prefix = prefix;
    // Appending 'T' gives the marker alias: LOC becomes LOCT, and the cell for row 14 is
    // "#LOCT14".
    field.alias = prefix + u'T';
    const chapters::Column* column = valueColumn(chapter, prefix);
    QStringList levels = column ? column->title.split(u'|') : QStringList{};
    // With no matching column the field is a plain count: divisor 1, no decimals, no unit, and the
    // heading "Suprafata" because levels is empty.
    switch (column ? column->kind : CellKind::Count) {
    case CellKind::Hectares:
        // the pair's "ha" level names the unit, not the column
        levels.removeLast();
        field.unit = QStringLiteral("ha");
        field.divisor = 10000;
        field.decimals = 4;
        break;
    case CellKind::SquareMetres100:
        field.unit = QStringLiteral("m.p.");
        field.divisor = 100;
        field.decimals = 2;
        break;
    case CellKind::Hectares100:
        field.unit = QStringLiteral("ha");
        field.divisor = 100;
        field.decimals = 2;
        break;
    case CellKind::Kilograms1000:
        field.unit = QStringLiteral("kg");
        field.divisor = 1000;
        field.decimals = 3;
        break;
    default:
        break;
    }
    // the unit stands in its own header row
    for (QString& level : levels) {
        level = level.trimmed();
        // Levels that only name a unit are blanked here and dropped by removeAll. For example, a
        // title "Suprafata|ha" keeps just "Suprafata".
        for (const QString& unit : {QStringLiteral("ha"), QStringLiteral("hectare"), QStringLiteral("Kg")}) {
            if (level == unit) {
                level.clear();
            }
        }
    }
    levels.removeAll(QString());
    field.heading = levels.isEmpty() ? QStringLiteral("Suprafata") : levels.join(u'|');
    return field;
}

} // namespace

const QList<TotalsSheet>& TotalsSheets()
{
    // The lambda runs once, on the first call; later calls return the same list.
    static const QList<TotalsSheet> sheets = [] {
        const QStringList area{QStringLiteral("S")};
        const QList<SheetPlan> plans{
            {QStringLiteral("Cap.2a)"),
             ChapterId::Cap2a,
             {QStringLiteral("LOC"), QStringLiteral("INTRA"), QStringLiteral("EXTRA")}},
            {QStringLiteral("Cap.3"), ChapterId::Cap3, area},
            {QStringLiteral("Cap.4a)"), ChapterId::Cap4a, area},
            {QStringLiteral("Cap.4b)"), ChapterId::Cap4b, area},
            {QStringLiteral("Cap.4c)"), ChapterId::Cap4c, area},
            {QStringLiteral("Cap.5a)"), ChapterId::Cap5a, {QStringLiteral("T"), QStringLiteral("R")}},
            {QStringLiteral("Cap.5b)"), ChapterId::Cap5b, {QStringLiteral("S"), QStringLiteral("N")}},
            {QStringLiteral("Cap.5c)"), ChapterId::Cap5c, area},
            {QStringLiteral("Cap.5d)"), ChapterId::Cap5d, area},
            {QStringLiteral("Cap.6"), ChapterId::Cap6, area},
            {QStringLiteral("Cap.7"), ChapterId::Cap7, {QStringLiteral("SEMI"), QStringLiteral("SEMII")}},
            {QStringLiteral("Cap.8"), ChapterId::Cap8, {QStringLiteral("SEMI"), QStringLiteral("SEMII")}},
            {QStringLiteral("Cap.9"), ChapterId::Cap9, {QStringLiteral("N")}},
            {QStringLiteral("Cap.10a)"), ChapterId::Cap10a, {QStringLiteral("S"), QStringLiteral("C")}},
            {QStringLiteral("Cap.10b)"),
             ChapterId::Cap10b,
             {QStringLiteral("TS"), QStringLiteral("TC"), QStringLiteral("AZS"), QStringLiteral("AZC"),
              QStringLiteral("FOS"), QStringLiteral("FOC"), QStringLiteral("POS"), QStringLiteral("POC")}},
        };
        QList<TotalsSheet> all;
        int number = SummarySheet;
        for (const SheetPlan& plan : plans) {
            TotalsSheet sheet;
            // Pre-increment starts at SummarySheet + 1, so the fifteen plans take sheets 2 to 16,
            // leaving 17 for BuildingsSheet.
            sheet.sheet = ++number;
            sheet.name = plan.name;
            sheet.chapter = plan.chapter;
            for (const QString& prefix : plan.prefixes) {
                sheet.fields << fieldOf(chapters::chapter(plan.chapter), prefix);
            }
            all << sheet;
        }
        return all;
    }();
    return sheets;
}

QStringList TotalsSheetNames()
{
    QStringList names{QStringLiteral("Rezumat")};
    for (const TotalsSheet& sheet : TotalsSheets()) {
        names << sheet.name;
    }
    names << QStringLiteral("Cap.11");
    return names;
}

QString BuildingRowLabel(int w)
{
    if (w >= 1 && w <= WallMaterials) {
        return QStringLiteral("Cladiri cu destinatia de locuinta cod material %1").arg(w);
    }
    const chapters::Chapter& cap11 = chapters::chapter(ChapterId::Cap11);
    // Rows 6..12 map onto Cap.11 row codes 13..19: w = 6 gives 13 + 6 - 5 - 1 = 13, and w = 12
    // gives 19. A code the catalogue does not hold (rowIndex below 0) gives an empty label.
    const int index = cap11.rowIndex(FirstOtherBuildingRow + w - WallMaterials - 1);
    return index < 0 ? QString() : cap11.rows.at(index).label;
}

QString ChapterSumsSql(const TotalsSheet& sheet, const QString& householdFilter)
{
    QStringList sums;
    for (const chapters::Row& row : sheet.catalogue().rows) {
        for (const TotalsField& field : sheet.fields) {
            // Rows come in order with the fields inner. For fields LOC, INTRA, EXTRA and row 14
            // this emits SUM(LOC14), SUM(INTRA14), SUM(EXTRA14), the order fillChapterSheet reads.
            sums << QStringLiteral("SUM(%1%2)").arg(field.prefix).arg(row.code);
        }
    }
    return QStringLiteral("SELECT %1 FROM %2 WHERE ANUL = ?%3")
        .arg(sums.join(u", "), sheet.catalogue().table, householdFilter);
}

QString BuildingSumsSql(const QString& householdFilter)
{
    QStringList terms;
    for (int material = 1; material <= WallMaterials; ++material) {
        QStringList counts;
        QStringList areas;
        for (const int u : DwellingAreaRows) {
            // For dwelling u, the area is S<u> and the wall material S<u+1>, and a material
            // outside 1..WallMaterials counts as 4. So u = 4 with S4 = 8000 and S5 = 9 counts
            // under material 4, while S4 = 0 counts nowhere. The four dwellings are added into one
            // count and one area per material.
            const QString here =
                QStringLiteral("S%1 > 0 AND (CASE WHEN S%2 BETWEEN 1 AND %3 THEN S%2 ELSE 4 END) = %4")
                    .arg(u)
                    .arg(u + 1)
                    .arg(WallMaterials)
                    .arg(material);
            counts << QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(here);
            areas << QStringLiteral("(CASE WHEN %1 THEN S%2 ELSE 0 END)").arg(here).arg(u);
        }
        terms << QStringLiteral("SUM(%1)").arg(counts.join(u" + "))
              << QStringLiteral("SUM(%1)").arg(areas.join(u" + "));
    }
    // The other buildings follow the dwellings with two terms each, giving 24 columns for the 12
    // building rows, in the order fillBuildingsSheet reads.
    for (int v = FirstOtherBuildingRow; v <= LastOtherBuildingRow; ++v) {
        terms << QStringLiteral("SUM(CASE WHEN S%1 > 0 THEN 1 ELSE 0 END)").arg(v)
              << QStringLiteral("SUM(CASE WHEN S%1 > 0 THEN S%1 ELSE 0 END)").arg(v);
    }
    return QStringLiteral("SELECT %1 FROM CAP11 WHERE ANUL = ?%2").arg(terms.join(u", "), householdFilter);
}

qint64 ShownValue(const TotalsField& field, qint64 storedSum)
{
    // Scales to four implied decimals. Divisor 100 multiplies by 100 (12345 becomes 1234500),
    // divisor 10000 leaves the sum unchanged, and counts with divisor 1 are multiplied by 10000.
    // Each divisor fieldOf sets divides 10000 exactly.
    return storedSum * (10000 / field.divisor);
}

} // namespace documents
