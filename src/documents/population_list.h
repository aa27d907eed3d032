#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// A list of the register written from one query into one template: the
// header markers replaced, the "#DBF" row repeated once per record.
struct QueryList
{
    QString title;                          // of the messages
    QString templateName;                   // "EviPop.xlsx"
    QString progressText;                   // "Creez Nomenclatorul..."
    QString sql;                            // a SELECT whose column names match the row markers
    QVariantList params;                    // bound in order
    QList<QPair<QString, QString>> markers; // header marker, its text
    QString nothingText;                    // the message when the query finds nothing
};

// Counts the records first: with none, refused with `nothingText` and no
// workbook. Otherwise the template (the council's copy or the program's) is
// filled and saved as Rap<n>.xlsx in the program folder, handed to `open`.
// Nothing is left behind when a step fails.
ReportResult WriteQueryList(dbase::Database& db, const common::ReportPlaces& places, const QueryList& list,
                            ReportProgress* progress, const std::function<void(const QString&)>& open);

} // namespace documents
