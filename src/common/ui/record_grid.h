#pragma once

class QAbstractItemModel;
class QString;
class QTableView;
class QWidget;

namespace common::ui {

// A read-only grid of records: whole rows selected one at a time, alternate
// row colours, no row numbers, rows one line high; Tab goes on to the next
// control.
QTableView* NewRecordGrid(QWidget* parent, const QString& objectName, QAbstractItemModel* model);

} // namespace common::ui
