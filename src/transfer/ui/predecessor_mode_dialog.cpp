/*
 * A modal dialog that picks how the old households are ordered when they are taken from the
 * previous program. Choose checks the by-volume button each time, runs the dialog, and returns
 * true only when Preia accepted it. order() is read afterwards and gives ByStreet only when that
 * button is checked.
 */
#include "transfer/ui/predecessor_mode_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace transfer::ui {

TPreluareMod::TPreluareMod(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPreluareMod"));
    setWindowTitle(QStringLiteral("Preluare date din Zavok2009"));
    auto* header = new QLabel(QStringLiteral("Alegeti modul de ordonare la preluare al gospodariilor"), this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    auto* group = new QGroupBox(QStringLiteral("Criteriul de ordonare"), this);
    group->setObjectName(QStringLiteral("Criteriu"));
    m_byVolume = new QRadioButton(QStringLiteral("Localitate, TIP, volum, pozitie 2009"), group);
    m_byVolume->setObjectName(QStringLiteral("ByVolume"));
    m_byStreet = new QRadioButton(QStringLiteral("Localitate, TIP, strada, numar 2009"), group);
    m_byStreet->setObjectName(QStringLiteral("ByStreet"));
    // Radio buttons that share one group box exclude each other, so exactly one order stays
    // checked.
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(m_byVolume);
    choices->addWidget(m_byStreet);

    auto* take = new QPushButton(QStringLiteral("&Preia"), this);
    take->setObjectName(QStringLiteral("PreiaB"));
    // Enter takes, as the button does; Esc closes.
    take->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Inchide"), this);
    close->setObjectName(QStringLiteral("InchideB"));
    connect(take, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(take);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

bool TPreluareMod::Choose()
{
    // Reset on every call, so a choice from an earlier run is not kept.
    m_byVolume->setChecked(true);
    return exec() == QDialog::Accepted;
}

OldOrder TPreluareMod::order() const
{
    // Any state other than the street button being checked gives ByVolume.
    return m_byStreet->isChecked() ? OldOrder::ByStreet : OldOrder::ByVolume;
}

} // namespace transfer::ui
