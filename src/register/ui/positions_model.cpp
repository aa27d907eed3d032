/*
 * Presents the positions of one volume as a six-column read-only table. setRows wraps each row in
 * a PositionRecord, and all of those records share one column list. data looks each cell up by the
 * field name of its column. record, rowOf and rowOfPosition let the register window map between
 * grid rows, position ids and position numbers.
 */
#include "register/ui/positions_model.h"

#include <QFont>

namespace reg::ui {

namespace {

struct Column
{
    const char* field;
    const char* title;
    Qt::Alignment alignment;
};

// The order here is the grid's column order; data and headerData index this table by column
// number.
const Column kColumns[] = {
    {"POZ", "Pozitia", Qt::AlignRight | Qt::AlignVCenter},
    {"NUMEAF", "Denumire gospodarie", Qt::AlignLeft | Qt::AlignVCenter},
    {"ROL", "ROL unic", Qt::AlignRight | Qt::AlignVCenter},
    {"ADRESAAF", "Domiciliul", Qt::AlignLeft | Qt::AlignVCenter},
    {"ANULAT", "Anulat", Qt::AlignCenter},
    {"PAG", "Pagina", Qt::AlignRight | Qt::AlignVCenter},
};
constexpr int kColumnCount = int(std::size(kColumns));

} // namespace

void PositionsModel::setRows(PositionRows rows)
{
    // A full reset rather than row inserts, so views lose their current index and selection; the
    // caller must place the cursor again afterwards.
    beginResetModel();
    m_records.clear();
    // One list shared by every record instead of a copy per row; moving it out is fine because
    // rows is a by-value parameter.
    const auto columns = std::make_shared<const QStringList>(std::move(rows.columns));
    m_records.reserve(rows.rows.size());
    for (QVariantList& values : rows.rows) {
        m_records.append(PositionRecord(columns, std::move(values)));
    }
    endResetModel();
}

void PositionsModel::clear()
{
    beginResetModel();
    m_records.clear();
    endResetModel();
}

int PositionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int PositionsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PositionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size()) {
        return {};
    }
    // The column number is not range-checked here; it relies on views asking only for columns
    // below kColumnCount.
    const Column& column = kColumns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return m_records.at(index.row()).text(QLatin1String(column.field));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case Qt::FontRole:
        // Only the first column, Pozitia, is drawn in bold.
        if (index.column() == 0) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant PositionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount) {
        return QString::fromLatin1(kColumns[section].title);
    }
    // Vertical headers and other roles fall back to the base class, which numbers the rows.
    return QAbstractTableModel::headerData(section, orientation, role);
}

const PositionRecord* PositionsModel::record(int row) const
{
    return row >= 0 && row < m_records.size() ? &m_records.at(row) : nullptr;
}

int PositionsModel::rowOf(qint64 idid) const
{
    // Linear scan where the first match wins, so a duplicate id finds the earliest row.
    for (int row = 0; row < m_records.size(); ++row) {
        if (m_records.at(row).idid() == idid) {
            return row;
        }
    }
    return -1;
}

int PositionsModel::rowOfPosition(qint64 position) const
{
    // Matches the position number (POZ), not the id; with duplicate numbers the earliest row is
    // returned.
    for (int row = 0; row < m_records.size(); ++row) {
        if (m_records.at(row).position() == position) {
            return row;
        }
    }
    return -1;
}

} // namespace reg::ui
