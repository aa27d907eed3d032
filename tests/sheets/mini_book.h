/*
 * Builds small .xlsx packages from raw XML strings, so tests can hand the reader exactly the
 * markup they want. sheetXml wraps row markup, and anything meant to follow sheetData such as
 * mergeCells, in a worksheet element declaring the main and relationship namespaces. MiniBook
 * collects sheets, an optional shared-string part, extra workbook markup, extra parts and extra
 * relationships. save derives the content types, the workbook's sheet list and its relationships
 * from those fields, writes each part through sheets::ZipPackage, and then saves the archive.
 */
#pragma once

// Small .xlsx packages written part by part, for what no spreadsheet
// program would write: shared formulas, damaged or hostile parts.

#include "sheets/zip_package.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace fixture {

// Nothing is written before sheetData, so a test that needs an element there, such as a dimension,
// splices it in with replace, as the whole-grid safety test does.
inline QByteArray sheetXml(const QByteArray& rows, const QByteArray& after = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheetData>" +
           rows + "</sheetData>" + after + "</worksheet>";
}

// Every field may stay empty: with no sheets, save still writes a workbook with an empty sheets
// element and the two relationship parts.
struct MiniBook
{
    QList<QPair<QString, QByteArray>> sheets; // name, worksheet XML
    QByteArray sharedStrings;                 // the <sst> part, when given
    QByteArray workbookExtra;                 // after <sheets> in workbook.xml
    // Written under their exact zip names after all generated parts. No Override or relationship
    // is added for them, so a test that needs one referenced also sets extraRelationships, as the
    // calcChain test does.
    QList<QPair<QString, QByteArray>> extraParts;
    QByteArray extraRelationships; // more <Relationship> lines of the workbook

    // The result and error come from ZipPackage::save alone, after all parts have been handed to
    // the package.
    bool save(const QString& path, QString* error = nullptr) const
    {
        sheets::ZipPackage zip;
        QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                           "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                           "<Default Extension=\"rels\" "
                           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                           "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
        QByteArray sheetList;
        QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        // Sheet i is numbered i + 1 everywhere: its part name, sheetId and relationship id. The
        // first sheet is therefore sheet1.xml and rId1, and the readers' sheet 1.
        for (int i = 0; i < sheets.size(); ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/"
                     "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            // The name is inserted as UTF-8 bytes exactly as given.
            sheetList += "<sheet name=\"" + sheets[i].first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" +
                         n + "\"/>";
            rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relType +
                    "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
            zip.write("xl/worksheets/sheet" + QString::number(i + 1) + ".xml", sheets[i].second);
        }
        // The fixed id rIdS cannot collide with the numbered sheet ids. When sharedStrings is
        // empty, neither the part nor its relationship is written.
        if (!sharedStrings.isEmpty()) {
            rels += "<Relationship Id=\"rIdS\" Type=\"" + relType +
                    "sharedStrings\" Target=\"sharedStrings.xml\"/>";
            zip.write("xl/sharedStrings.xml", sharedStrings);
        }
        // Caller-supplied relationships go in just before the closing tag, so their ids must
        // differ from rId1..rIdN and rIdS.
        rels += extraRelationships + "</Relationships>";
        // Types is closed only after the loop has added one Override per worksheet.
        types += "</Types>";
        zip.write("[Content_Types].xml", types);
        // The package-level relationships point at the workbook. This rId1 lives in a different
        // part from the sheets' rId1, so the two do not clash.
        zip.write("_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" Type=\"" +
                                     relType +
                                     "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
        zip.write("xl/workbook.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                  "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
                      sheetList + "</sheets>" + workbookExtra + "</workbook>");
        zip.write("xl/_rels/workbook.xml.rels", rels);
        for (const auto& [name, bytes] : extraParts) {
            zip.write(name, bytes);
        }
        return zip.save(path, error);
    }
};

} // namespace fixture
