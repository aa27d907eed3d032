#pragma once

#include "register/members.h"

#include <QAbstractTableModel>

namespace reg::ui {

// The members of a household as page 3 lists them: "Rand", "Nume si
// prenume", "CNP", "Cod sex", "Denumire", "Cod", "Data nasterii", "Decedat".
class MembersModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Rand,
        NumeAf,
        Cnp,
        CodSex,
        Denum,
        Cod,
        DataNaf,
        Decedat,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setMembers(QList<MemberRow> members);
    void clear() { setMembers({}); }

    // The member of a list row; null past the end.
    const MemberRow* memberAt(int index) const;
    // The list row of the member with row number `rand`; -1 when none.
    int indexOfRand(int rand) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<MemberRow> m_members;
};

} // namespace reg::ui
