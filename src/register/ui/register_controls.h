#pragma once

class QComboBox;
class QLineEdit;
class QString;
class QWidget;

namespace reg::ui {

// Controls of the register's dialogs that choose a volume or a position.

// The register type, 1 to 4 ("TipRAC").
QComboBox* NewTypeCombo(QWidget* parent);
// A volume number, a count, a position or a page: a whole number of up to
// six digits in a narrow numeric field.
QLineEdit* NewCountEdit(QWidget* parent, const QString& name);
// A SIRUTA code: up to eight digits, no sign.
QLineEdit* NewSirutaEdit(QWidget* parent, const QString& name);
// The code a SIRUTA field holds: the "0" a numeric field shows when empty is
// no code.
QString SirutaText(const QLineEdit* edit);

} // namespace reg::ui
