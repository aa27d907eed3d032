/*
 * Edits the council's income tariffs: one text field and sixteen numbers, made up of five land
 * kinds with intravilan and extravilan values plus six per-head values. m_numbers holds the boxes
 * in one fixed order (intravilan 0 to 4, extravilan 5 to 9, per-head 10 to 15), and the layout,
 * the tab chain, LoadTariffs and shown all index by it. Numbers move between the boxes and
 * IncomeTariffs as integers scaled by 10000. setPlace must come before loading or saving, since
 * both use m_where.
 */
#include "documents/ui/tariffs_dialog.h"

#include "common/formatting.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents::ui {

using namespace common::ui;

namespace {

// Decimal boxes take 0 to 999999.9999 with up to 4 decimals. The C locale makes the separator
// always a point, and standard notation rejects exponents. Whole-number boxes take 0 to 9999999.
QLineEdit* numberEdit(QWidget* parent, const QString& name, bool decimals)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (decimals) {
        auto* v = new QDoubleValidator(0, 999999.9999, 4, edit);
        v->setNotation(QDoubleValidator::StandardNotation);
        v->setLocale(QLocale::c());
        edit->setValidator(v);
    } else {
        edit->setValidator(new QIntValidator(0, 9999999, edit));
    }
    edit->setAlignment(Qt::AlignRight);
    SetWidthChars(edit, 12);
    return edit;
}

// Scales by 10000 and rounds to the nearest integer: "12.5" gives 125000, and empty or unreadable
// text gives 0. Whole-number per-head values are scaled too, so "30" gives 300000.
qint64 fixedPoint(const QString& text)
{
    return qint64(std::llround(text.trimmed().toDouble() * 10000.0));
}

} // namespace

TVenituriF::TVenituriF(Feedback& feedback, QWidget* parent) : QDialog(parent), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TVenituriF"));
    setWindowTitle(QStringLiteral("Nivelul Veniturilor Anuale"));
    auto* layout = new QVBoxLayout(this);
    m_hcl = NewTextEdit(this, QStringLiteral("HCL"), 80);
    layout->addLayout(FieldLine(this, {{QStringLiteral("Valorile sunt legiferate prin"), m_hcl, 1}}));

    auto* grid = new QGridLayout;
    grid->addWidget(NewBoldLabel(this, QStringLiteral("lei/ha")), 0, 0);
    grid->addWidget(NewBoldLabel(this, QStringLiteral("intravilan")), 0, 1);
    grid->addWidget(NewBoldLabel(this, QStringLiteral("extravilan")), 0, 2);
    const QStringList land{QStringLiteral("Teren Arabil"), QStringLiteral("Fanete"),
                           QStringLiteral("Vii pe rod"), QStringLiteral("Livezi"),
                           QStringLiteral("Fond Forestier")};
    QList<QLineEdit*> intra;
    QList<QLineEdit*> extra;
    for (int i = 0; i < land.size(); ++i) {
        intra << numberEdit(this, QStringLiteral("TI%1").arg(i + 1), true);
        extra << numberEdit(this, QStringLiteral("TE%1").arg(i + 1), true);
        grid->addWidget(new QLabel(land.at(i), this), i + 1, 0);
        grid->addWidget(intra.last(), i + 1, 1);
        grid->addWidget(extra.last(), i + 1, 2);
    }
    const QStringList heads{QStringLiteral("Bovine (lei/cap)"), QStringLiteral("Cabaline (lei/cap)"),
                            QStringLiteral("Ovine (lei/cap)"),  QStringLiteral("Porcine (lei/cap)"),
                            QStringLiteral("Pasari (lei/cap)"), QStringLiteral("Albine (lei/fam.)")};
    QList<QLineEdit*> animals;
    for (int i = 0; i < heads.size(); ++i) {
        animals << numberEdit(this, QStringLiteral("A%1").arg(i + 1), false);
        // Per-head rows follow the header and the five land rows: Bovine goes to row 6 and Albine
        // to row 11.
        grid->addWidget(new QLabel(heads.at(i), this), land.size() + 1 + i, 0);
        grid->addWidget(animals.last(), land.size() + 1 + i, 1);
    }
    m_numbers << intra << extra << animals;
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    QPushButton* memo = NewDialogButton(this, QStringLiteral("&Memoreaza"));
    memo->setObjectName(QStringLiteral("MemoBut"));
    QPushButton* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    cancel->setObjectName(QStringLiteral("Renunt"));
    buttons->addStretch();
    buttons->addWidget(memo);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(memo, &QPushButton::clicked, this, &TVenituriF::MemoButClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Tab follows m_numbers rather than the rows: it runs down the whole intravilan column, then
    // the extravilan column, then the per-head values.
    QList<QWidget*> chain{m_hcl};
    for (QLineEdit* e : std::as_const(m_numbers)) {
        chain << e;
    }
    chain << memo;
    SetTabChain(chain);
}

void TVenituriF::LoadTariffs()
{
    const IncomeTariffs t = documents::LoadTariffs(m_where);
    m_hcl->setText(t.hcl);
    for (int i = 0; i < m_numbers.size(); ++i) {
        // For example, index 7 is extra[2], the "Vii pe rod" row of the extravilan column.
        const qint64 value = i < 5    ? t.intra[size_t(i)]
                             : i < 10 ? t.extra[size_t(i - 5)]
                                      : t.perHead[size_t(i - 10)];
        // A value marked absent shows as an empty box, not as 0. Land values show up to four
        // decimals and per-head values none.
        m_numbers.at(i)->setText(
            t.present[size_t(i)]
                ? common::FormatScaled(value, i < 10 ? QStringLiteral("0.####") : QStringLiteral("0"))
                : QString());
    }
}

void TVenituriF::EditTariffs()
{
    m_hcl->setFocus();
    exec();
    // The boxes are reloaded whatever exec returned, so after "&Memoreaza" they show what was
    // stored.
    LoadTariffs();
}

IncomeTariffs TVenituriF::shown() const
{
    IncomeTariffs t;
    t.hcl = m_hcl->text();
    for (int i = 0; i < m_numbers.size(); ++i) {
        const qint64 value = fixedPoint(m_numbers.at(i)->text());
        // A blank box is stored as absent rather than as 0, even though its value is computed as
        // 0.
        t.present[size_t(i)] = !m_numbers.at(i)->text().trimmed().isEmpty();
        if (i < 5) {
            t.intra[size_t(i)] = value;
        } else if (i < 10) {
            t.extra[size_t(i - 5)] = value;
        } else {
            t.perHead[size_t(i - 10)] = value;
        }
    }
    return t;
}

void TVenituriF::MemoButClick()
{
    QString error;
    // When storing fails, the error is shown and the dialog stays open with the edits kept.
    if (!StoreTariffs(m_where, shown(), &error)) {
        m_feedback.Mesaj(QStringLiteral("Nivelul Veniturilor Anuale"), error, common::ButtonOK,
                         common::KindEroare);
        return;
    }
    accept();
}

} // namespace documents::ui
