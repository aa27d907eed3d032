/*
 * Builds the JSON that the template generator reads to lay out ModelTotal.xlsx, taken from the
 * same tables that fill the report: the chapter sheets of TotalsSheets() and the Cap.11 building
 * sheet. Each chapter sheet lists its catalogue rows and its summed fields. The building sheet
 * lists rows 1..BuildingRows with their labels and the chapter notes. The result has the shape
 * {"totals": {"chapters": [...], "buildings": {...}}}.
 */
#include "documents/template_catalogue.h"

#include "documents/totals_layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace documents {

namespace {

// A field's marker is "#" plus its alias with no row code, e.g. "#LOCT" for prefix LOC, while the
// report fills "#LOCT14" for row 14 through TotalsSheet::marker. "year" is false only for the
// Cap.5c sheet. "labelTitle" is empty when the chapter has no columns, since value(0) then yields
// a default column.
QJsonObject chapterSheet(const TotalsSheet& sheet)
{
    const chapters::Chapter& chapter = sheet.catalogue();
    QJsonArray rows;
    for (const chapters::Row& row : chapter.rows) {
        rows.append(QJsonObject{{QStringLiteral("code"), row.code},
                                {QStringLiteral("label"), row.label},
                                {QStringLiteral("indent"), row.indent},
                                {QStringLiteral("total"), row.isComputed()}});
    }
    QJsonArray fields;
    for (const TotalsField& field : sheet.fields) {
        fields.append(QJsonObject{{QStringLiteral("marker"), QString(QStringLiteral("#") + field.alias)},
                                  {QStringLiteral("heading"), field.heading},
                                  {QStringLiteral("unit"), field.unit},
                                  {QStringLiteral("decimals"), field.decimals}});
    }
    return QJsonObject{{QStringLiteral("sheet"), sheet.sheet},
                       {QStringLiteral("name"), sheet.name},
                       {QStringLiteral("caption"), chapter.caption.join(u' ')},
                       {QStringLiteral("labelTitle"), chapter.columns.value(0).title},
                       {QStringLiteral("year"), sheet.chapter != chapters::ChapterId::Cap5c},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("fields"), fields}};
}

QJsonObject buildingsSheet()
{
    const chapters::Chapter& cap11 = chapters::chapter(chapters::ChapterId::Cap11);
    QJsonArray rows;
    for (int w = 1; w <= BuildingRows; ++w) {
        rows.append(QJsonObject{{QStringLiteral("code"), w}, {QStringLiteral("label"), BuildingRowLabel(w)}});
    }
    return QJsonObject{{QStringLiteral("sheet"), BuildingsSheet},
                       {QStringLiteral("name"), QStringLiteral("Cap.11")},
                       {QStringLiteral("caption"), cap11.caption.join(u' ')},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("notes"), QJsonArray::fromStringList(cap11.notes)}};
}

} // namespace

// Sheets keep TotalsSheets() order, which is the order their numbers 2..16 run in.
QByteArray TemplateCatalogueJson()
{
    QJsonArray chaptersSheets;
    for (const TotalsSheet& sheet : TotalsSheets()) {
        chaptersSheets.append(chapterSheet(sheet));
    }
    const QJsonObject totals{{QStringLiteral("chapters"), chaptersSheets},
                             {QStringLiteral("buildings"), buildingsSheet()}};
    return QJsonDocument(QJsonObject{{QStringLiteral("totals"), totals}}).toJson(QJsonDocument::Indented);
}

} // namespace documents
