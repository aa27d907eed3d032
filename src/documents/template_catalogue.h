#pragma once

#include <QByteArray>

namespace documents {

// What the template generator (tools/make_templates.py) needs to lay out the
// workbooks of the reports, as JSON: for ModelTotal.xlsx, each sheet's name,
// caption, row labels and codes, and the markers the totals fill. The labels
// come from the chapter catalogue, so templates and program never disagree.
QByteArray TemplateCatalogueJson();

} // namespace documents
