/*
 * Builds the "Opis" dialog that asks how the volume index is ordered. It offers two radio buttons,
 * one by position number (checked at first) and one by household name, plus one button that
 * accepts and one that rejects. Choose runs the dialog modally, and order then reads whichever
 * radio button is left checked.
 */
#include "register/ui/index_order_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reg::ui {

TOpisOrd::TOpisOrd(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Opis"));
    auto* header = new QLabel(QStringLiteral("Alegeti modul de ordonare"), this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    m_byPosition = new QRadioButton(QStringLiteral("Ordonare dupa numarul pozitiei"), this);
    m_byPosition->setObjectName(QStringLiteral("ByPosition"));
    // Because this button starts checked, order() gives ByPosition unless the name button was
    // picked.
    m_byPosition->setChecked(true);
    m_byName = new QRadioButton(QStringLiteral("Ordonare dupa numele gospodariei"), this);
    m_byName->setObjectName(QStringLiteral("ByName"));
    auto* chosen = new QPushButton(QStringLiteral("&Am ales"), this);
    chosen->setObjectName(QStringLiteral("AmAlesB"));
    // As the default button, Enter anywhere in the dialog accepts the choice.
    chosen->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Renunt"), this);
    cancel->setObjectName(QStringLiteral("RenuntB"));
    connect(chosen, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(chosen);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(m_byPosition);
    layout->addWidget(m_byName);
    layout->addLayout(buttons);
}

bool TOpisOrd::Choose()
{
    // "&Renunt" and closing the window both reject, so the result is false, though order() still
    // reports the radio button left checked.
    return exec() == QDialog::Accepted;
}

IndexOrder TOpisOrd::order() const
{
    return m_byName->isChecked() ? IndexOrder::ByName : IndexOrder::ByPosition;
}

} // namespace reg::ui
