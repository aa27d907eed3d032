/*
 * Builds the type combo and numeric fields that the register's volume and position dialogs share,
 * and reads a SIRUTA field back as text.
 */
#include "register/ui/register_controls.h"

#include "common/ui/numeric_edit.h"

#include <QComboBox>
#include <QLineEdit>

namespace reg::ui {

QComboBox* NewTypeCombo(QWidget* parent)
{
    auto* type = new QComboBox(parent);
    type->setObjectName(QStringLiteral("TipRAC"));
    // The items are the texts 1 to 4, so callers read the type with currentText().toInt().
    type->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    return type;
}

QLineEdit* NewCountEdit(QWidget* parent, const QString& name)
{
    auto* edit = new common::ui::TNumericF(6, 0, parent);
    edit->setObjectName(name);
    edit->setMaximumWidth(90);
    return edit;
}

QLineEdit* NewSirutaEdit(QWidget* parent, const QString& name)
{
    auto* edit = new common::ui::TNumeric(parent);
    edit->setObjectName(name);
    edit->setMask(8);
    edit->setMaxLength(8);
    return edit;
}

QString SirutaText(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    // Only the exact text "0" maps to empty; any other text, "00" included, comes back as typed.
    return text == QLatin1String("0") ? QString() : text;
}

} // namespace reg::ui
