/*
 * Holds a household's members as a flat table for the members page. setMembers replaces the whole
 * list inside a model reset, so views drop their current index. memberAt and indexOfRand map
 * between list positions and member row numbers. data renders each Column from the fields of
 * MemberRow.
 */
#include "register/ui/members_model.h"

namespace reg::ui {

void MembersModel::setMembers(QList<MemberRow> members)
{
    beginResetModel();
    m_members = std::move(members);
    endResetModel();
}

const MemberRow* MembersModel::memberAt(int index) const
{
    // The bounds check turns -1, which is what an invalid current index gives, and any stale
    // position into null.
    return index >= 0 && index < m_members.size() ? &m_members.at(index) : nullptr;
}

int MembersModel::indexOfRand(int rand) const
{
    // This is a linear scan, and if row numbers repeat, the first match wins.
    for (int i = 0; i < m_members.size(); ++i) {
        if (m_members.at(i).row == rand) {
            return i;
        }
    }
    return -1;
}

int MembersModel::rowCount(const QModelIndex& parent) const
{
    // In a flat table, a valid parent has no children.
    return parent.isValid() ? 0 : int(m_members.size());
}

int MembersModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MembersModel::data(const QModelIndex& index, int role) const
{
    const MemberRow* m = index.isValid() ? memberAt(index.row()) : nullptr;
    if (!m) {
        return {};
    }
    // Numeric and code columns are centred, while names and kinship text are left-aligned.
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Rand:
        case CodSex:
        case Cod:
        case DataNaf:
        case Decedat:
            return int(Qt::AlignCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // Any role other than alignment and display gets an empty value.
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Rand:
        return m->row;
    case NumeAf:
        return m->fullName();
    case Cnp:
        return m->cnp;
    case CodSex:
        return m->codSex;
    case Denum:
        return m->kinship;
    case Cod:
        return m->cod;
    case DataNaf:
        return m->birthDateText();
    case Decedat:
        return m->deceased;
    default:
        return {};
    }
}

QVariant MembersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        // Vertical headers and roles other than display fall back to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Rand:
        return QStringLiteral("Rand");
    case NumeAf:
        return QStringLiteral("Nume si prenume");
    case Cnp:
        return QStringLiteral("CNP");
    case CodSex:
        return QStringLiteral("Cod sex");
    case Denum:
        return QStringLiteral("Denumire");
    case Cod:
        return QStringLiteral("Cod");
    case DataNaf:
        return QStringLiteral("Data nasterii");
    case Decedat:
        return QStringLiteral("Decedat");
    default:
        return {};
    }
}

} // namespace reg::ui
