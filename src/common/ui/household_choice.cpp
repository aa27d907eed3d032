/*
 * Builds and reads choice lists whose first entry stands for any value. HouseholdChoice creates
 * only the lists named in its parts mask, and each absent list stays null. fill loads the lists
 * from distinct values of the VOLUME table, and the chosen* methods turn the chosen text into the
 * type the caller needs.
 */
#include "common/ui/household_choice.h"

#include "common/any_choice.h"
#include "common/distinct_values.h"
#include "common/ui/form_kit.h"

#include <QComboBox>

namespace common::ui {

void SetAnyChoices(QComboBox* combo, const QStringList& values)
{
    combo->clear();
    combo->addItems(AnyChoiceList(values));
    // Index 0 is the "* indiferent *" entry.
    combo->setCurrentIndex(0);
}

std::optional<QString> AnyChoiceValue(const QComboBox* combo)
{
    // A null combo reads as nothing, so a list the dialog lacks never restricts the choice.
    return combo ? ChosenValue(combo->currentIndex(), combo->currentText()) : std::nullopt;
}

HouseholdChoice::HouseholdChoice(QWidget* parent, int parts)
{
    if (parts & Locality) {
        m_locality = NewChoiceCombo(parent, QStringLiteral("Localit"), AnyChoiceList({}));
        SetWidthChars(m_locality, 30);
    }
    if (parts & Type) {
        // Its entries are set once here; fill only puts it back on the first entry.
        m_type = NewChoiceCombo(parent, QStringLiteral("TipRA"), AnyChoiceList(RegisterTypeTexts()));
    }
    if (parts & Volume) {
        m_volume = NewChoiceCombo(parent, QStringLiteral("Volum"), AnyChoiceList({}));
    }
}

void HouseholdChoice::fill(dbase::Database& db, int localityType)
{
    // A list the register cannot give stays with "* indiferent *" alone.
    if (m_locality) {
        // A localityType above 0 restricts the localities to rows whose TIPRA equals it, passed as
        // a bound parameter.
        SetAnyChoices(m_locality,
                      localityType > 0
                          ? DistinctValues(db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT"),
                                           QStringLiteral("TIPRA = ?"), {localityType})
                          : DistinctValues(db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT")));
    }
    if (m_type) {
        m_type->setCurrentIndex(0);
    }
    if (m_volume) {
        SetAnyChoices(m_volume, DistinctValues(db, QStringLiteral("VOLUME"), QStringLiteral("VOLUM")));
    }
}

std::optional<QString> HouseholdChoice::chosenLocality() const
{
    return AnyChoiceValue(m_locality);
}

std::optional<int> HouseholdChoice::chosenType() const
{
    const std::optional<QString> type = AnyChoiceValue(m_type);
    // Qt's toInt gives 0 for text that is not a number; the text "2" gives 2.
    return type ? std::optional<int>(type->toInt()) : std::nullopt;
}

std::optional<qint64> HouseholdChoice::chosenVolume() const
{
    const std::optional<QString> volume = AnyChoiceValue(m_volume);
    return volume ? std::optional<qint64>(volume->toLongLong()) : std::nullopt;
}

} // namespace common::ui
