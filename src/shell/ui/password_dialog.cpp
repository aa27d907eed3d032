/*
 * Builds a modal password dialog whose "&Verifica" button accepts and whose "&Inchide" button
 * rejects. Enter in the field clicks "&Verifica". InputQuery2 clears the field, blocks in exec(),
 * copies the typed text out only on acceptance, and then clears the field again.
 */
#include "shell/ui/password_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::ui {

TForm5::TForm5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Autentificare"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    auto* label = new QLabel(QStringLiteral("Introduceti parola"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);

    m_Edit1 = new QLineEdit(this);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Edit1->setEchoMode(QLineEdit::Password);
    m_Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_Edit1->setMinimumWidth(240);
    layout->addWidget(m_Edit1);
    layout->addSpacing(6);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_verify = new QPushButton(QStringLiteral("&Verifica"), this);
    m_verify->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("&Inchide"), this);
    // Only "&Verifica" is the default button, so Enter in the dialog never triggers "&Inchide".
    close->setAutoDefault(false);
    buttons->addWidget(m_verify);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_verify, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Routing Enter through the button makes it accept exactly as a click would.
    connect(m_Edit1, &QLineEdit::returnPressed, m_verify, &QPushButton::click);
}

bool TForm5::InputQuery2(QString* typed)
{
    m_Edit1->clear();
    m_Edit1->setFocus();
    const bool verified = exec() == QDialog::Accepted;
    // typed may be null, in which case only the result is returned.
    if (verified && typed) {
        *typed = m_Edit1->text();
    }
    // The password stays in the field no longer than needed.
    m_Edit1->clear();
    return verified;
}

} // namespace shell::ui
