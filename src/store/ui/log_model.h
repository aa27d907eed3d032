#pragma once

#include "store/change_log.h"

#include <QAbstractTableModel>

namespace store::ui {

// The lines of the change history as four read-only columns: "Data" (day,
// dd.MM.yyyy), "Ora", "Actiunea", "Operator".
class LogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Data,
        Ora,
        Actiunea,
        Operator,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<LogLine> lines);
    void clear() { setLines({}); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<LogLine> m_lines;
};

} // namespace store::ui
