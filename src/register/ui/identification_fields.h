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
namespace shell::ui {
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

// The controls of the identification dialogs. Each is named after its
// field ("Nume1", "Strada1"), so that a balloon finds the control it points
// at.

// A line of text of at most `maxLength` characters, in capitals when
// `upperCase`.
QLineEdit* NewTextEdit(QWidget* parent, const QString& name, int maxLength, bool upperCase = true);
// Digits only (SIRUTA codes).
QLineEdit* NewDigitsEdit(QWidget* parent, const QString& name, int maxLength);
// An editable text with a drop-down list of the values already used.
QComboBox* NewSuggestionCombo(QWidget* parent, const QString& name, int maxLength, bool upperCase = true);
// A drop-down list of fixed choices ("M"/"F", "NU"/"DA").
QComboBox* NewChoiceCombo(QWidget* parent, const QString& name, const QStringList& items);
// Replaces the list of a suggestion combo and empties its text.
void SetSuggestions(QComboBox* combo, const QStringList& values);
// Fills each suggestion combo with the values already used in its column
// (the combo's object name) for positions of the register type.
void FillSuggestions(dbase::Database& db, int type, std::initializer_list<QComboBox*> combos);
// Tells the clerk that the position's identification data cannot be read.
void ReportUnreadable(shell::ui::Feedback& feedback, const QString& error);
// Selects the choice with this text; the first one when there is none.
void SelectChoice(QComboBox* combo, const QString& text);

// One line of a form: each control after its label (none for an empty
// label); `stretch` shares the room left among the wide controls.
struct Labeled
{
    QString label;
    QWidget* field = nullptr;
    int stretch = 0;
};
QHBoxLayout* FieldLine(QWidget* parent, std::initializer_list<Labeled> fields);
// A button of a dialog where Enter moves between fields: pressed only when
// it has the focus.
QPushButton* NewDialogButton(QWidget* parent, const QString& text);
// The bold header line of a dialog or page.
QLabel* NewHeader(QWidget* parent, const QString& text);
// Gives the first labels of the lines of a group one width, so that the
// first controls of the lines start one under the other.
void AlignFirstLabels(QVBoxLayout* group);
// Makes a control about `chars` characters wide.
void SetWidthChars(QWidget* control, int chars);
// Tab and Enter go through the controls in this order.
void SetTabChain(const QList<QWidget*>& controls);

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
bool CheckBirthDate(shell::ui::Feedback& feedback, const PersonFields& person, QWidget* within);

} // namespace reg::ui
