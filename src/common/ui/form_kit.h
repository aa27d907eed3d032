#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QComboBox;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace common::ui {

// The pieces the program's forms are built of. Each control is named after
// its field ("Nume1", "Strada1"), so that a balloon finds the control it
// points at.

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
QHBoxLayout* FieldLine(QWidget* parent, const QList<Labeled>& fields);
// A button of a dialog where Enter moves between fields: pressed only when
// it has the focus.
QPushButton* NewDialogButton(QWidget* parent, const QString& text);
// A label in bold, for a name shown rather than typed or the title of a
// group of fields.
QLabel* NewBoldLabel(QWidget* parent, const QString& text = {});
// The bold header line of a dialog or page.
QLabel* NewHeader(QWidget* parent, const QString& text);
// Gives the first labels of the lines of a group one width, so that the
// first controls of the lines start one under the other.
void AlignFirstLabels(QVBoxLayout* group);
// Makes a control about `chars` characters wide.
void SetWidthChars(QWidget* control, int chars);
// Tab and Enter go through the controls in this order.
void SetTabChain(const QList<QWidget*>& controls);
// A date "dd.MM.yyyy" with its calendar, from `earliest` on.
QDateEdit* NewDateField(QWidget* parent, const QString& name, const QDate& earliest);
// Enter, which a date field keeps to itself: in `first` it moves to
// `second`, in `second` it presses `button`.
void SetDateRangeEnter(QDateEdit* first, QDateEdit* second, QAbstractButton* button);

// The parts of an address as the program keeps them.
struct Address
{
    QString street;
    QString number;
    QString block;
    QString staircase;
    QString floor;
    QString flat;
};

// An address block: the street and its number on one line; the block,
// staircase, floor and flat on the next. The controls are named after the
// parts and a suffix ("Strada1", "Nr1", "Bloc1", "Scara1", "Etaj1",
// "Apart1"); the floor offers the floors already used.
class AddressFields
{
public:
    enum class Street
    {
        Suggested, // a list of the streets already used, to pick from or type over
        Typed,
    };

    AddressFields(QWidget* parent, const QString& suffix, Street street);
    AddressFields(const AddressFields&) = delete;
    AddressFields& operator=(const AddressFields&) = delete;

    // The two lines, at the end of `group`: `streetLabel` ("Str.",
    // "Strada") before the street, `more` after the flat.
    void addLines(QVBoxLayout* group, const QString& streetLabel, const QList<Labeled>& more = {}) const;

    Address read() const;
    void write(const Address& address);
    // The controls in the order Tab goes through them.
    QList<QWidget*> controls() const;

    // The street's list when it offers one; null when the street is typed.
    QComboBox* streetList = nullptr;
    QLineEdit* streetLine = nullptr; // null when the street offers a list
    QLineEdit* number = nullptr;
    QLineEdit* block = nullptr;
    QLineEdit* staircase = nullptr;
    QComboBox* floor = nullptr;
    QLineEdit* flat = nullptr;

private:
    QWidget* street() const;
};

} // namespace common::ui
