#pragma once

class QComboBox;
class QLineEdit;
class QString;
class QWidget;

namespace reg::ui {

// Controls of the register's dialogs that choose a volume or a position.

// The register type, 1 to 4 ("TipRAC").
QComboBox* NewTypeCombo(QWidget* parent);
// A volume number, a count or a position: a whole number of up to six
// digits in a narrow box.
QLineEdit* NewCountEdit(QWidget* parent, const QString& name);

} // namespace reg::ui
