/*
 * TOmAdd edits one household member. ShowMember fills the fields from a MemberInput, keeps the
 * caller's Command and runs the dialog modally. "&Memoreaza" gathers the fields, runs the command
 * through RunCommand and accepts only when the command reports done, after which the stored input
 * is copied back to the caller. When the command is refused, the input (possibly cleaned) is shown
 * again and focus moves to the control the notice names, which is why every control carries the
 * name the checks use. Typing a CNP fills sex and birth date, Enter steps from field to field, and
 * remarks are cut at kRemarksLength characters.
 */
#include "register/ui/member_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/field_input.h"
#include "common/ui/run_command.h"
#include "register/person_text.h"
#include "register/ui/birth_date_edit.h"
#include "register/ui/cnp_edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace reg::ui {

namespace {

// This is the maximum length of the surname and the given names.
constexpr int kNameLength = 32;
// QPlainTextEdit has no maximum length of its own, so limitRemarks enforces this cap.
constexpr int kRemarksLength = 240;
// This is how many kinship entries the drop-down shows before it scrolls.
constexpr int kKinshipVisible = 12;

// Each control gets an object name so that MemoreazaClick can find it by name with findChild when
// a notice points at it.
QLineEdit* textField(const QString& name, int length, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(length);
    return field;
}

QComboBox* listField(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* field = new QComboBox(parent);
    field->setObjectName(name);
    field->addItems(items);
    return field;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TOmAdd::TOmAdd(common::ui::Feedback& feedback, QWidget* parent) : QDialog(parent), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TOmAdd"));
    setWindowTitle(QStringLiteral("Componenta gospodariei"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    m_header = new QLabel(QStringLiteral("Date om"), this);
    m_header->setObjectName(QStringLiteral("Header"));
    QFont bold = m_header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_header->setFont(bold);

    // The validator allows at most two digits and also allows an empty box, which input() reads as
    // row 0 through toInt.
    m_NrRand = textField(QStringLiteral("NrRand"), 2, this);
    m_NrRand->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), this));
    // The width fits about four digits plus padding.
    m_NrRand->setMaximumWidth(m_NrRand->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    m_Nume = textField(QStringLiteral("Nume"), kNameLength, this);
    common::ui::ForceUpperCase(m_Nume);
    m_Init = textField(QStringLiteral("Init"), 1, this);
    common::ui::ForceUpperCase(m_Init);
    m_Init->setMaximumWidth(m_Init->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    m_Prenume = textField(QStringLiteral("Prenume"), kNameLength, this);
    m_CNP = new TCNPEdit(this);
    m_CNP->setObjectName(QStringLiteral("CNP"));
    m_CNP->setAcceptGol(false);
    // Index 0 is M and index 1 is F, and both showInput and CNPChange rely on this order.
    m_Sex = listField(QStringLiteral("Sex"), {QStringLiteral("M"), QStringLiteral("F")}, this);
    m_DataN = new BirthDateEdit(this);
    m_DataN->setObjectName(QStringLiteral("DataN"));
    m_Denum = listField(QStringLiteral("Denum"), KinshipList(), this);
    m_Denum->setMaxVisibleItems(kKinshipVisible);
    // Index 0 is NU and index 1 is DA, and input() reads deceased as index 1.
    m_Decedat = listField(QStringLiteral("Decedat"), {QStringLiteral("NU"), QStringLiteral("DA")}, this);
    m_Mentiuni = new QPlainTextEdit(this);
    m_Mentiuni->setObjectName(QStringLiteral("Mentiuni"));
    // With this setting, Tab leaves the remarks box instead of inserting a tab character.
    m_Mentiuni->setTabChangesFocus(true);
    // The remarks box is fixed at four text lines tall.
    m_Mentiuni->setFixedHeight(m_Mentiuni->fontMetrics().lineSpacing() * 4 + 12);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->addWidget(caption(QStringLiteral("Numar Rand"), m_NrRand, this), 0, 0);
    fields->addWidget(m_NrRand, 0, 1, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("Nume"), m_Nume, this), 1, 0);
    fields->addWidget(m_Nume, 1, 1);
    fields->addWidget(caption(QStringLiteral("Initiala"), m_Init, this), 1, 2);
    fields->addWidget(m_Init, 1, 3, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("Prenume"), m_Prenume, this), 2, 0);
    fields->addWidget(m_Prenume, 2, 1);
    fields->addWidget(caption(QStringLiteral("CNP"), m_CNP, this), 3, 0);
    fields->addWidget(m_CNP, 3, 1);
    fields->addWidget(caption(QStringLiteral("Sex"), m_Sex, this), 3, 2);
    fields->addWidget(m_Sex, 3, 3, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("Data nasterii"), m_DataN, this), 4, 0);
    fields->addWidget(m_DataN, 4, 1, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("Grad de rudenie"), m_Denum, this), 5, 0);
    fields->addWidget(m_Denum, 5, 1);
    fields->addWidget(caption(QStringLiteral("Decedat"), m_Decedat, this), 5, 2);
    fields->addWidget(m_Decedat, 5, 3, Qt::AlignLeft);
    fields->addWidget(caption(QStringLiteral("Mentiuni"), m_Mentiuni, this), 6, 0, Qt::AlignTop);
    fields->addWidget(m_Mentiuni, 6, 1, 1, 3);
    fields->setColumnStretch(1, 1);

    m_memoreaza = new QPushButton(QStringLiteral("&Memoreaza"), this);
    m_inchide = new QPushButton(QStringLiteral("&Inchide"), this);
    connect(m_memoreaza, &QPushButton::clicked, this, &TOmAdd::MemoreazaClick);
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_memoreaza);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->setSpacing(10);
    layout->addWidget(m_header);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    // Each control is chained to the next, so Tab follows reading order from the row number down
    // to the two buttons.
    QWidget* order[] = {m_NrRand, m_Nume,  m_Init,    m_Prenume,  m_CNP,       m_Sex,
                        m_DataN,  m_Denum, m_Decedat, m_Mentiuni, m_memoreaza, m_inchide};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Enter moves on from every field (see eventFilter).
    const QList<QWidget*> entries{m_NrRand,          m_Nume,  m_Init,    m_Prenume, m_CNP, m_Sex,
                                  m_DataN->editor(), m_Denum, m_Decedat, m_Mentiuni};
    for (QWidget* field : entries) {
        field->installEventFilter(this);
    }
    common::ui::EnterTakesSuggestions(this);
    // Typing a CNP sets sex and birth date from it, except while showInput is filling the fields.
    connect(m_CNP, &QLineEdit::textChanged, this, &TOmAdd::CNPChange);
    // Every edit is checked, so a paste that goes past the limit is cut at once.
    connect(m_Mentiuni, &QPlainTextEdit::textChanged, this, &TOmAdd::limitRemarks);
}

TOmAdd::~TOmAdd() = default;

bool TOmAdd::ShowMember(const QString& header, MemberInput* member, const Command& command)
{
    m_header->setText(header);
    m_command = command;
    showInput(*member);
    // Row 1 cannot be renumbered, so the row box is disabled and focus starts on the surname
    // instead.
    const bool rowEditable = member->row != 1;
    m_NrRand->setEnabled(rowEditable);
    (rowEditable ? m_NrRand : m_Nume)->setFocus();
    const bool stored = exec() == QDialog::Accepted;
    // The command's lambda refers to the caller's locals, so it is dropped after exec; a later
    // click outside ShowMember then does nothing.
    m_command = nullptr;
    if (stored) {
        *member = m_stored;
    }
    return stored;
}

MemberInput TOmAdd::input() const
{
    MemberInput in;
    // toInt gives 0 for empty text.
    in.row = m_NrRand->text().toInt();
    in.surname = m_Nume->text();
    in.initial = m_Init->text();
    in.givenNames = m_Prenume->text();
    in.cnp = m_CNP->text();
    in.sex = m_Sex->currentText();
    in.birthDate = m_DataN->date();
    in.kinship = m_Denum->currentText();
    in.deceased = m_Decedat->currentIndex() == 1;
    in.remarks = m_Mentiuni->toPlainText();
    return in;
}

void TOmAdd::showInput(const MemberInput& input)
{
    // This flag stops CNPChange from overwriting the given sex and birth date when setText fires
    // on the CNP box.
    m_filling = true;
    m_NrRand->setText(QString::number(input.row));
    m_Nume->setText(input.surname);
    m_Init->setText(input.initial);
    m_Prenume->setText(input.givenNames);
    m_CNP->setText(input.cnp);
    // Any sex other than "F" is shown as M.
    m_Sex->setCurrentIndex(input.sex == QLatin1String("F") ? 1 : 0);
    m_DataN->setDate(input.birthDate);
    // findText gives -1 for a kinship not in the list, which leaves the combo box with no
    // selection.
    m_Denum->setCurrentIndex(m_Denum->findText(input.kinship));
    m_Decedat->setCurrentIndex(input.deceased ? 1 : 0);
    m_Mentiuni->setPlainText(input.remarks);
    m_filling = false;
}

void TOmAdd::CNPChange()
{
    if (m_filling) {
        return;
    }
    // If the sex text from the CNP contains "fem", F is chosen; any other text gives M.
    m_DataN->setDate(m_CNP->GetNascutLa());
    m_Sex->setCurrentIndex(m_CNP->GetSex().contains(QLatin1String("fem")) ? 1 : 0);
}

void TOmAdd::limitRemarks()
{
    const QString text = m_Mentiuni->toPlainText();
    if (text.size() <= kRemarksLength) {
        return;
    }
    // The blocker keeps setPlainText from firing textChanged back into this slot. For example,
    // pasting 300 characters keeps the first 240 and puts the cursor at the end.
    const QSignalBlocker quiet(m_Mentiuni);
    m_Mentiuni->setPlainText(text.left(kRemarksLength));
    m_Mentiuni->moveCursor(QTextCursor::End);
}

void TOmAdd::MemoreazaClick()
{
    // There is no command outside ShowMember.
    if (!m_command) {
        return;
    }
    // A half-typed date is neither a date nor the empty date.
    if (!m_DataN->isReadable()) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Data nasterii e aiurea!"), m_DataN);
        m_DataN->setFocus();
        return;
    }
    MemberInput typed = input();
    // The input is passed by pointer, so the checks can alter `typed`, and the dialog then shows
    // the altered text.
    const CommandResult result =
        RunCommand(m_feedback, this, [&](const Answers& answers) { return m_command(&typed, answers); });
    if (result.done()) {
        // ShowMember copies m_stored to the caller once exec returns Accepted.
        m_stored = typed;
        accept();
        return;
    }
    // The checks cleaned the texts and may have set the relationship back.
    showInput(typed);
    // The notice's control holds the object name of a field; when it is empty or matches no child,
    // focus stays where it was.
    const QString& control = result.notice.control;
    if (QWidget* field = control.isEmpty() ? nullptr : findChild<QWidget*>(control)) {
        field->setFocus();
    }
}

bool TOmAdd::eventFilter(QObject* watched, QEvent* event)
{
    // Both Return and keypad Enter move focus to the next control in tab order. The key press is
    // consumed, so it neither presses the default button nor reaches the watched field.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace reg::ui
