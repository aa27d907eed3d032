#pragma once

#include "register/identification.h"
#include "register/ui/birth_date_edit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace dbase {
class Database;
}
namespace common::ui {
class Feedback;
}

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace reg::ui {

class TCNPEdit;

// The controls of the identification dialogs, built with the common form
// kit (common/ui/form_kit.h).

// Fills each suggestion combo with the values already used in its column
// (the combo's object name) for positions of the register type.
void FillSuggestions(dbase::Database& db, int type, std::initializer_list<QComboBox*> combos);
// Tells the clerk that the position's identification data cannot be read.
void ReportUnreadable(common::ui::Feedback& feedback, const QString& error);

// The person of Cap1 row 1 (the head of household or the legal
// representative): surname, initial, given names, CNP, sex, birth date and
// "Decedat". A change of the CNP gives sex and birth date; a change of the
// name parts calls `nameChanged` with the full name.
class PersonFields
{
public:
    // The controls are named prefix+suffix ("Nume1", "NumeR"); the
    // "Decedat" box takes its own name.
    PersonFields(QWidget* parent, const QString& suffix, const QString& deceasedName);
    // The controls' handlers refer to this object.
    PersonFields(const PersonFields&) = delete;
    PersonFields& operator=(const PersonFields&) = delete;

    RowOnePerson read() const;
    void write(const RowOnePerson& person);
    QString fullName() const;
    void onNameChanged(std::function<void(const QString&)> handler);

    QLineEdit* surname = nullptr;
    QLineEdit* initial = nullptr;
    QLineEdit* givenNames = nullptr;
    TCNPEdit* cnp = nullptr;
    QComboBox* sex = nullptr;
    BirthDateEdit* birthDate = nullptr;
    QComboBox* deceased = nullptr;
};

// Refuses a half-typed or impossible birth date as the member dialog does:
// "Data nasterii e aiurea!" on the box, so that the stored date is not
// overwritten by the empty one. A blank box is the empty date. True when the
// date can be saved.
bool CheckBirthDate(common::ui::Feedback& feedback, const PersonFields& person, QWidget* within);

} // namespace reg::ui
