#pragma once

#include "register/person_search.h"

#include <QAbstractTableModel>

namespace reg::ui {

// The persons found by the search, one row each: "Numele si prenume membru /
// Reprezentant", "Cap gospodarie / Societatea", "Localitatea", "TIP",
// "Volum", "Pozitia", "ROL", "CNP", "Localitatea de domiciliu", "Adresa".
class PersonsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        NumeP,
        NumeG,
        Localit,
        Tipra,
        Volum,
        Poz,
        Rol,
        Cnp,
        LocDom,
        Adresa,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The field a column is ordered by.
    static QString field(int column);

    void setPersons(QList<FoundPerson> persons);
    void clear() { setPersons({}); }
    const QList<FoundPerson>& persons() const { return m_persons; }
    // The list row of a person key (IDID * 100 + RAND); -1 when not shown.
    int indexOfKey(qint64 key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<FoundPerson> m_persons;
};

} // namespace reg::ui
