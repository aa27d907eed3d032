#pragma once

class QComboBox;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace common::ui {

// Input rules shared by the program's dialogs.

// Letters typed become capitals, the caret staying where it was (a
// validator of its own: not for a box with another validator).
void ForceUpperCase(QLineEdit* edit);
void ForceUpperCase(QComboBox* combo);
// Whole numbers of at most `digits` digits (no sign).
void MakeWholeNumber(QLineEdit* edit, int digits);

// Enter moves to the next field as Tab does; on a push button it presses
// it, and on `acceptField` it presses `acceptButton`. Returns true when the
// key was Enter and was handled.
bool HandleEnter(QDialog* dialog, QKeyEvent* event, QWidget* acceptField = nullptr,
                 QWidget* acceptButton = nullptr);

// For a dialog where Enter moves on: Enter on a field that offers a
// suggestion (the completed text of an editable list, an open drop-down
// list) takes the suggestion and then moves on as well, so that the clerk's
// next key lands in the next field.
void EnterTakesSuggestions(QDialog* dialog);

} // namespace common::ui
