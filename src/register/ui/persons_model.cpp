/*
 * Table model over the FoundPerson rows of a search, with one static table giving each column's
 * order field and header title. The search dialog swaps in whole lists through setPersons, which
 * resets the model, and finds rows again by person key. Views only read: display text per column,
 * alignment, and titles.
 */
#include "register/ui/persons_model.h"

#include <array>

namespace reg::ui {

namespace {

struct ColumnInfo
{
    // The field name a column is ordered by, as returned by field().
    const char* field;
    const char* title;
};

// Entries follow the Column enum, so an enum value indexes its own entry.
constexpr std::array<ColumnInfo, PersonsModel::ColumnCount> kColumns{{
    {"NUMEP", "Numele si prenume membru / Reprezentant"},
    {"NUMEG", "Cap gospodarie / Societatea"},
    {"LOCALIT", "Localitatea"},
    {"TIPRA", "TIP"},
    {"VOLUM", "Volum"},
    {"POZ", "Pozitia"},
    {"ROL", "ROL"},
    {"CNP", "CNP"},
    {"LOCDOM", "Localitatea de domiciliu"},
    {"ADRESA", "Adresa"},
}};

} // namespace

QString PersonsModel::field(int column)
{
    // Out-of-range columns give NUMEP, so a bad column orders by member name.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kColumns[size_t(column)].field)
                                               : QStringLiteral("NUMEP");
}

void PersonsModel::setPersons(QList<FoundPerson> persons)
{
    // A full reset drops the views' selection, which is why the search dialog selects a row again
    // afterwards.
    beginResetModel();
    m_persons = std::move(persons);
    endResetModel();
}

int PersonsModel::indexOfKey(qint64 key) const
{
    // Linear scan that returns the first row with the key; a key of -1 matches only a person whose
    // key is -1.
    for (int i = 0; i < m_persons.size(); ++i) {
        if (m_persons.at(i).personKey() == key) {
            return i;
        }
    }
    return -1;
}

int PersonsModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_persons.size());
}

int PersonsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PersonsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_persons.size()) {
        return {};
    }
    const int column = index.column();
    // Alignment is answered for any valid cell before the role check: TIP, Volum and Pozitia are
    // right-aligned as numbers.
    if (role == Qt::TextAlignmentRole) {
        const bool number = column == Tipra || column == Volum || column == Poz;
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const FoundPerson& p = m_persons.at(index.row());
    switch (column) {
    case NumeP:
        return p.memberName;
    case NumeG:
        return p.positionName;
    case Localit:
        return p.locality;
    case Tipra:
        return p.type;
    case Volum:
        return p.volume;
    case Poz:
        return p.position;
    case Rol:
        return p.rol;
    case Cnp:
        return p.cnp;
    case LocDom:
        return p.domicile;
    case Adresa:
        return p.address;
    default:
        return {};
    }
}

QVariant PersonsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) {
        // Vertical headers and other roles fall back to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return QString::fromLatin1(kColumns[size_t(section)].title);
}

} // namespace reg::ui
