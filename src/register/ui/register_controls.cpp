#include "register/ui/register_controls.h"

#include "common/ui/field_input.h"

#include <QComboBox>
#include <QLineEdit>

namespace reg::ui {

QComboBox* NewTypeCombo(QWidget* parent)
{
    auto* type = new QComboBox(parent);
    type->setObjectName(QStringLiteral("TipRAC"));
    type->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    return type;
}

QLineEdit* NewCountEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    common::ui::MakeWholeNumber(edit, 6);
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace reg::ui
