#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QWidget;

namespace dbase {
class Database;
}

namespace common::ui {

// A list whose first entry, "* indiferent *", chooses nothing: filled with
// that entry and `values`, back on the first one.
void SetAnyChoices(QComboBox* combo, const QStringList& values);
// What such a list chose: nothing on "* indiferent *".
std::optional<QString> AnyChoiceValue(const QComboBox* combo);

// The lists that choose the households a report takes: the locality
// ("Localit", 30 characters wide), the register type ("TipRA") and the
// volume ("Volum"), each starting with "* indiferent *". The dialog lays
// them out with their labels and puts them in its tab chain.
class HouseholdChoice
{
public:
    enum Part
    {
        Locality = 0x1,
        Type = 0x2,
        Volume = 0x4,
    };

    // The lists of `parts` (Part values or'ed), children of `parent`.
    HouseholdChoice(QWidget* parent, int parts);

    QComboBox* locality() const { return m_locality; }
    QComboBox* type() const { return m_type; }
    QComboBox* volume() const { return m_volume; }

    // Fills the localities and volumes of the register, the localities only
    // of volumes of `localityType` when it is above 0, and puts every list
    // back on "* indiferent *".
    void fill(dbase::Database& db, int localityType = 0);

    // The chosen locality, type and volume; nothing on "* indiferent *" or
    // for a list the dialog does not have.
    std::optional<QString> chosenLocality() const;
    std::optional<int> chosenType() const;
    std::optional<qint64> chosenVolume() const;

private:
    QComboBox* m_locality = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_volume = nullptr;
};

} // namespace common::ui
