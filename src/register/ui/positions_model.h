#pragma once

#include "register/position_list.h"
#include "register/ui/position_record.h"

#include <QAbstractTableModel>

namespace reg::ui {

// The positions of one volume for the grid of page 1: "Pozitia",
// "Denumire gospodarie", "ROL unic", "Domiciliul", "Anulat", "Pagina".
class PositionsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(PositionRows rows);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The row as a record, null past the end.
    const PositionRecord* record(int row) const;
    // The row of the position, -1 when it is not listed.
    int rowOf(qint64 idid) const;
    int rowOfPosition(qint64 position) const;

private:
    QList<PositionRecord> m_records;
};

} // namespace reg::ui
