/*
 * Presents a list of change-log lines to Qt views as a flat table with four columns. setLines
 * replaces the whole list inside a model reset, so attached views drop their selection and read
 * the row count again. data formats each cell only when a view asks for it.
 */
#include "store/ui/log_model.h"

namespace store::ui {

void LogModel::setLines(QList<LogLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows; a valid parent is a cell of this flat table, so it has no
    // children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int LogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    // Any role other than display, or a row past the end, gets an empty variant, and the view
    // falls back to its defaults.
    if (!index.isValid() || index.row() >= m_lines.size() || role != Qt::DisplayRole) {
        return {};
    }
    const LogLine& line = m_lines.at(index.row());
    switch (index.column()) {
    case Data:
        return line.day.toString(QStringLiteral("dd.MM.yyyy"));
    case Ora:
        return line.time;
    case Actiunea:
        return line.action;
    case Operator:
        return line.user;
    default:
        return {};
    }
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Data:
        return QStringLiteral("Data");
    case Ora:
        return QStringLiteral("Ora");
    case Actiunea:
        return QStringLiteral("Actiunea");
    case Operator:
        return QStringLiteral("Operator");
    default:
        return {};
    }
}

} // namespace store::ui
