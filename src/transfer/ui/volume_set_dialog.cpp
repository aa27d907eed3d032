/*
 * Asks the number of positions of each volume the import makes, showing its locality, type and
 * number. The size field starts at 100 and keeps whatever was entered last, since Ask does not
 * reset it. "&Continua" goes through Continua, which keeps the dialog open while the size is below
 * MinimumVolumeSize. "&Opreste" or Esc rejects the dialog, and Ask then returns 0. Only the caller
 * reads the "Nu ma mai intreba !" box.
 */
#include "transfer/ui/volume_set_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/numeric_edit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer::ui {

namespace {

// This is only the first offer; later asks show the last size entered.
constexpr int kOfferedSize = 100;

} // namespace

TVolSet::TVolSet(common::ui::Feedback& feedback, QWidget* parent) : QDialog(parent), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TVolSet"));
    setWindowTitle(QStringLiteral("Preluare Date din 2009"));
    auto* header = new QLabel(QStringLiteral("Definire volum 2010-2014"), this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    m_locality = new QLabel(this);
    m_locality->setObjectName(QStringLiteral("LocalitateL"));
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("TipL"));
    m_volume = new QLabel(this);
    m_volume->setObjectName(QStringLiteral("VolumL"));
    for (QLabel* label : {m_locality, m_type, m_volume}) {
        label->setFont(bold);
    }
    m_nrPozF = new common::ui::TNumericF(3, 0, this);
    m_nrPozF->setObjectName(QStringLiteral("NrPozF"));
    m_nrPozF->setValue(kOfferedSize);
    m_nuMaiIntreba = new QCheckBox(QStringLiteral("Nu ma mai intreba !"), this);
    m_nuMaiIntreba->setObjectName(QStringLiteral("NuMaiIntreba"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Localitatea"), m_locality);
    form->addRow(QStringLiteral("TIP"), m_type);
    form->addRow(QStringLiteral("Volumul"), m_volume);
    form->addRow(QStringLiteral("Numar de pozitii"), m_nrPozF);

    auto* go = new QPushButton(QStringLiteral("&Continua"), this);
    go->setObjectName(QStringLiteral("ContinuaB"));
    go->setDefault(true);
    auto* stop = new QPushButton(QStringLiteral("&Opreste"), this);
    stop->setObjectName(QStringLiteral("OpresteB"));
    connect(go, &QPushButton::clicked, this, &TVolSet::Continua);
    // Rejecting makes Ask return 0.
    connect(stop, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(form);
    layout->addWidget(m_nuMaiIntreba);
    layout->addLayout(buttons);
}

int TVolSet::Ask(const NewVolume& volume)
{
    m_locality->setText(volume.locality);
    m_type->setText(QString::number(volume.type));
    m_volume->setText(QString::number(volume.volume));
    // Focus goes to the size so it can be typed over at once.
    m_nrPozF->setFocus();
    return exec() == QDialog::Accepted ? int(m_nrPozF->value()) : 0;
}

void TVolSet::Continua()
{
    // A size under MinimumVolumeSize shows a balloon on the field and returns without accepting,
    // so exec keeps running and the clerk can correct the number.
    if (m_nrPozF->value() < MinimumVolumeSize) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Sunt prea putine pozitii intr-un registru!"), m_nrPozF);
        m_nrPozF->setFocus();
        return;
    }
    accept();
}

bool TVolSet::dontAskAgain() const
{
    return m_nuMaiIntreba->isChecked();
}

void TVolSet::setDontAskAgain(bool on)
{
    m_nuMaiIntreba->setChecked(on);
}

// Joins the shown locality, type and volume, for example "<locality>/1/3".
QString TVolSet::shownVolume() const
{
    return QStringLiteral("%1/%2/%3").arg(m_locality->text(), m_type->text(), m_volume->text());
}

} // namespace transfer::ui
