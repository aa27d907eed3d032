/*
 * A modal dialog for editing a list of text lines. Run sets the title and fills the memo, then
 * blocks in exec until the clerk confirms or cancels. lines splits the memo text back at newlines,
 * so callers read it only after Run returned true.
 */
#include "chapters/ui/obs_edit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chapters::ui {

TObsEdit::TObsEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TObsEdit"));
    setWindowTitle(QStringLiteral("Modifcare Mentiuni"));
    setModal(true);
    resize(640, 420);

    m_titluL = new QLabel(this);
    m_titluL->setObjectName(QStringLiteral("TitluL"));
    m_titluL->setWordWrap(true);
    QFont bold = m_titluL->font();
    bold.setBold(true);
    m_titluL->setFont(bold);

    m_obsMemo = new QPlainTextEdit(this);
    m_obsMemo->setObjectName(QStringLiteral("ObsMemo"));
    // The scroll bar always shows, so the memo's width stays the same as the text grows.
    m_obsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Enter starts a new line of the mention, never presses a button.
    m_obsMemo->setTabChangesFocus(true);

    auto* memoreaza = new QPushButton(QStringLiteral("&Memoreaza"), this);
    memoreaza->setObjectName(QStringLiteral("MemoreazaB"));
    memoreaza->setToolTip(QStringLiteral("Memoreaza modificarile si inchide."));
    // Neither button is a default button, so a key press in the memo can never confirm the dialog.
    memoreaza->setAutoDefault(false);
    auto* renunt = new QPushButton(QStringLiteral("&Renunt"), this);
    renunt->setObjectName(QStringLiteral("RenuntB"));
    renunt->setToolTip(QStringLiteral("Nu modifica si inchide."));
    renunt->setAutoDefault(false);
    connect(memoreaza, &QPushButton::clicked, this, &QDialog::accept);
    connect(renunt, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(memoreaza);
    buttons->addWidget(renunt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_titluL);
    layout->addWidget(m_obsMemo, 1);
    layout->addLayout(buttons);
}

bool TObsEdit::Run(const QString& title, const QStringList& lines)
{
    m_titluL->setText(title);
    // The memo is cleared before refilling, so nothing remains from an earlier Run on the same
    // dialog.
    m_obsMemo->clear();
    m_obsMemo->setPlainText(lines.join(u'\n'));
    m_obsMemo->setFocus();
    return exec() == QDialog::Accepted;
}

QStringList TObsEdit::lines() const
{
    // With empty parts kept, an empty memo gives a list of one empty line, and a trailing newline
    // adds an empty last line.
    return m_obsMemo->toPlainText().split(u'\n');
}

} // namespace chapters::ui
