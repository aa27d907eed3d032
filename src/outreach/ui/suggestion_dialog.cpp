/*
 * Runs the dialog in which the clerk writes a suggestion, and sends it while the window keeps
 * responding. ShowSuggestionDialog() fills the sender's fields from the machine's settings, unless
 * the text of a failed attempt is kept, then runs the dialog modally. TrimiteClick() cleans and
 * checks the fields and points a balloon at the first bad one; when all pass, it disables the form
 * and starts m_sender. requestFinished() stores the result and accepts the dialog. After exec()
 * returns, m_requested and m_result decide which message appears and whether the sender's details
 * are remembered.
 */
#include "outreach/ui/suggestion_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/field_input.h"
#include "common/ui/form_kit.h"
#include "outreach/suggestion.h"
#include "store/process_state.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace outreach::ui {

using namespace common;
using namespace common::ui;

TSugestii::TSugestii(Feedback& feedback, const store::ProcessState& state, QWidget* parent)
    : QDialog(parent), m_feedback(feedback), m_state(state)
{
    setObjectName(QStringLiteral("TSugestii"));
    setWindowTitle(QStringLiteral("Trimitere sugestie"));

    // Each line edit is capped at the header's limit, for example 10 characters for the telephone.
    m_nume = NewTextEdit(this, QStringLiteral("nume"), kNameLimit, false);
    m_comuna = NewTextEdit(this, QStringLiteral("comuna"), kLocalityLimit, false);
    m_telefon = NewTextEdit(this, QStringLiteral("telefon_fax"), kPhoneLimit, false);
    m_mail = NewTextEdit(this, QStringLiteral("mail"), kEmailLimit, false);
    m_produs = new QPlainTextEdit(this);
    m_produs->setObjectName(QStringLiteral("produs"));
    // Tab moves focus instead of typing a tab character, so the tab chain set below still reaches
    // the buttons.
    m_produs->setTabChangesFocus(true);
    m_produs->setMinimumHeight(140);
    SetWidthChars(m_nume, 40);

    auto* phoneLine = new QHBoxLayout;
    phoneLine->addWidget(m_telefon);
    auto* hint = new QLabel(QStringLiteral("exemplu. 0722222777"), this);
    hint->setEnabled(false);
    phoneLine->addWidget(hint);
    phoneLine->addStretch();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numele dvs."), m_nume);
    form->addRow(QStringLiteral("Localitate / Judet"), m_comuna);
    form->addRow(QStringLiteral("Telefon"), phoneLine);
    form->addRow(QStringLiteral("Email"), m_mail);
    form->addRow(QStringLiteral("Sugestia dvs."), m_produs);

    m_progressText = new QLabel(QStringLiteral("Transmit mesajul..."), this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progres"));
    // The bar has three steps: 0 before sending, 1 while the request runs, and 2 once its answer
    // is in.
    m_progress->setRange(0, 2);
    m_progress->setTextVisible(false);

    m_trimite = NewDialogButton(this, QStringLiteral("&Trimite sugestia"));
    m_trimite->setObjectName(QStringLiteral("TrimiteB"));
    m_renunt = NewDialogButton(this, QStringLiteral("&Renunt"));
    m_renunt->setObjectName(QStringLiteral("RenuntB"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progressText);
    buttons->addWidget(m_progress, 1);
    buttons->addStretch();
    buttons->addWidget(m_trimite);
    buttons->addWidget(m_renunt);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    SetTabChain({m_nume, m_comuna, m_telefon, m_mail, m_produs, m_trimite, m_renunt});
    setSending(false);

    connect(m_trimite, &QPushButton::clicked, this, &TSugestii::TrimiteClick);
    connect(m_renunt, &QPushButton::clicked, this, &TSugestii::reject);
    // This connection is made once; every request this dialog starts ends in requestFinished().
    connect(&m_sender, &SuggestionSender::finished, this, &TSugestii::requestFinished);
}

bool TSugestii::ShowSuggestionDialog()
{
    // After a failure the clerk's text is still there to send again.
    if (!m_keepTyped) {
        fillFields();
    }
    // These are reset on each showing. m_requested becomes true only when a request actually
    // starts, so closing without sending returns false and shows no message.
    m_requested = false;
    m_result = {};
    setSending(false);
    m_nume->setFocus();
    // exec() returns either after requestFinished() accepts, or after a reject while no request is
    // running.
    exec();
    if (!m_requested) {
        return false;
    }
    const QString title = QStringLiteral("Transmitere Sugestie");
    if (m_result.ok()) {
        // typed() reads the fields again; the name and telephone there are the cleaned values that
        // TrimiteClick() wrote back.
        RememberSender(m_state.settings(), typed());
        // Only the suggestion text is cleared; the next fillFields() reloads the sender's details
        // from the settings.
        m_produs->clear();
        m_keepTyped = false;
        m_feedback.Mesaj(
            title,
            QStringLiteral("Mesajul a fost transmis!\rRaspunsul il veti primi in curand in emailul "
                           "dvs. sau la telefon.\rVa multumim!"),
            ButtonOK, KindInformatie);
        return true;
    }
    // Any unconfirmed end (refused, failed, timed out or aborted) keeps everything typed for the
    // next showing.
    m_keepTyped = true;
    m_feedback.Mesaj(
        title,
        QStringLiteral("Mesajul nu poate fi transmis!\rVerificati daca aveti internet sau daca nu "
                       "ati restrictionat accesul la internet al programului!"),
        ButtonOK, KindEroare);
    return false;
}

void TSugestii::fillFields()
{
    const store::SettingsLocation where = m_state.settings();
    const Suggestion kept = RememberedSender(where);
    m_telefon->setText(kept.phone);
    m_mail->setText(kept.email);
    m_nume->setText(kept.name);
    m_comuna->setText(kept.locality);
    // When no locality was remembered, the council's name and county are offered, cut to the
    // 60-character limit.
    if (m_comuna->text().isEmpty()) {
        m_comuna->setText(CouncilLocality(where).left(kLocalityLimit));
    }
}

Suggestion TSugestii::typed() const
{
    // The values follow the Suggestion struct's order: name, locality, phone, email, then the
    // text.
    return {m_nume->text(), m_comuna->text(), m_telefon->text(), m_mail->text(), m_produs->toPlainText()};
}

void TSugestii::TrimiteClick()
{
    if (m_sender.running()) {
        return;
    }
    Suggestion s = typed();
    // CheckSuggestion() cleans the copy s. The cleaned name is always shown back, but the
    // telephone only when the check did not stop at the name.
    const SuggestionCheck check = CheckSuggestion(&s);
    m_nume->setText(s.name);
    if (check.field != SuggestionField::Name) {
        m_telefon->setText(s.phone);
    }
    if (!check.ok()) {
        // Locality has no check, so any field other than name, phone or email (that is, Text)
        // points to the suggestion box.
        QWidget* control = check.field == SuggestionField::Name    ? static_cast<QWidget*>(m_nume)
                           : check.field == SuggestionField::Phone ? static_cast<QWidget*>(m_telefon)
                           : check.field == SuggestionField::Email ? static_cast<QWidget*>(m_mail)
                                                                   : static_cast<QWidget*>(m_produs);
        control->setFocus();
        m_feedback.ShowProblemBalloon(check.message, control);
        return;
    }
    // Set before sending, so ShowSuggestionDialog() treats this showing as an attempt, whatever
    // the result.
    m_requested = true;
    setSending(true);
    m_progress->setValue(1);
    // The endpoint is read from the settings on each click, and the URL carries the cleaned copy s
    // rather than the raw fields.
    m_sender.send(SuggestionUrl(SuggestionEndpoint(m_state.settings()), s), m_timeoutMs);
}

void TSugestii::requestFinished(const SendResult& result)
{
    // Accepting here is what makes exec() return; the bar's final step shows only until the dialog
    // closes.
    m_result = result;
    m_progress->setValue(2);
    setSending(false);
    QDialog::accept();
}

void TSugestii::setSending(bool sending)
{
    // Everything but "&Renunt" is disabled while sending, so the clerk can still stop the request.
    m_progressText->setVisible(sending);
    m_progress->setVisible(sending);
    for (QWidget* field :
         {static_cast<QWidget*>(m_nume), static_cast<QWidget*>(m_comuna), static_cast<QWidget*>(m_telefon),
          static_cast<QWidget*>(m_mail), static_cast<QWidget*>(m_produs), static_cast<QWidget*>(m_trimite)}) {
        field->setEnabled(!sending);
    }
    if (sending) {
        // Focus moves to the one button still enabled, so the keyboard reaches it.
        m_renunt->setFocus();
    }
}

void TSugestii::keyPressEvent(QKeyEvent* event)
{
    // Enter in the suggestion itself starts a new line.
    if (focusWidget() != m_produs && HandleEnter(this, event)) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSugestii::reject()
{
    // Esc while sending stops the request; its end closes the dialog.
    if (m_sender.running()) {
        // The reply then ends with an Aborted result, which requestFinished() records. The dialog
        // reports it as a failure and keeps the fields.
        m_sender.abort();
        return;
    }
    QDialog::reject();
}

} // namespace outreach::ui
