#pragma once

#include <QString>
#include <QStringList>

namespace sheets {

class WorkbookReader;

// The lines of "zavok2010-cli sheet FILE [SHEET]": one per cell holding a
// value, "B7", a tab, the value as the cell shows it. `sheet` is a 1-based
// number or a sheet name; empty means the active sheet. False with the
// reason when there is no such sheet.
bool dumpCells(const WorkbookReader& book, const QString& sheet, QStringList* lines, QString* error);

} // namespace sheets
