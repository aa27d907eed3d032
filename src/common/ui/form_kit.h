#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QComboBox;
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
QHBoxLayout* FieldLine(QWidget* parent, std::initializer_list<Labeled> fields);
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

} // namespace common::ui
