/*
 * Shows the notice that a successor program is out and offers to fetch its installer. The
 * constructor lays out a centred header, fixed lines of text and two buttons. "Inchide fereastra"
 * rejects the dialog. The download button opens the installer's address through the system shell,
 * then accepts the dialog after m_closeDelayMs. RunSuccessorNotice() clears the download guard,
 * runs the dialog modally and reports whether it ended accepted, which is the caller's cue to end
 * the program.
 */
#include "outreach/ui/successor_notice_dialog.h"

#include "common/ui/form_kit.h"
#include "outreach/successor_notice.h"
#include "platform/shell_open.h"
#include "store/process_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace outreach::ui {

using namespace common::ui;

TVerNewF::TVerNewF(const store::ProcessState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("TVerNewF"));
    setWindowTitle(QStringLiteral("Zavok 2015-2019"));

    auto* layout = new QVBoxLayout(this);
    QLabel* heading = NewHeader(this, QStringLiteral("Atentie!"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("A aparut noul program "), this));
    title->addWidget(NewBoldLabel(this, QStringLiteral("Zavok 2015-2019 !")));
    title->addStretch();
    layout->addLayout(title);

    // Each entry becomes one label, and the empty strings give blank lines between paragraphs. One
    // long sentence is split over two adjacent literals that the compiler joins.
    const char* const lines[] = {
        "Acesta va prelua datele din Zavok 2010-2014,",
        "din anul 2014,",
        "avand posibilitatea sa optati pentru",
        "reordonarea pozitiilor dupa strada si numar sau sa pastrati ordinea din 2014.",
        "",
        "Pentru a-l instala, urmati urmatorii pasi:",
        "1. Luati de pe internet kitul de instalare (vedeti mai jos butonul care vi-l aduce automat).",
        "Avand in vedere ca inca nu exista nici un act normativ pentru registrele agricole din 2015, am "
        "pastrat vechea ",
        "forma, iar pe masura ce vor apare noutati legislative, programul se va actualiza automat.",
        "2. Inchideti toate programele deschise !!",
        "3. Porniti kitul de instalare si urmati pasii (RUN, Next...Next, Finish).",
        "",
        "Daca aveti probleme, contactati furnizorul dvs. de Registru Agricol sau",
        "din programul Zavok 2010-2014, de la butonul Utilitare > Condica de sugestii, trimiteti un mesaj!",
        "Va multumim!",
    };
    for (const char* line : lines) {
        // The texts hold only ASCII characters, so reading them as Latin-1 keeps each character as
        // written.
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    }

    auto* close = NewDialogButton(this, QStringLiteral("Inchide fereastra"));
    close->setObjectName(QStringLiteral("InchideB"));
    auto* download = NewDialogButton(this, QStringLiteral("Descarca Zavok 2015-2019 varianta Completa"));
    download->setObjectName(QStringLiteral("DescarcaB"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(close);
    buttons->addStretch();
    buttons->addWidget(download);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Closing ends the dialog rejected, as Esc does, so only the download path makes
    // RunSuccessorNotice() return true.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(download, &QPushButton::clicked, this, &TVerNewF::DescarcaClick);
}

bool TVerNewF::RunSuccessorNotice()
{
    // The guard is cleared on each showing, so a dialog shown again after a download can start
    // another one.
    m_downloading = false;
    return exec() == QDialog::Accepted;
}

void TVerNewF::DescarcaClick()
{
    // A second click during the close delay opens no second browser and queues no second done().
    if (m_downloading) {
        return;
    }
    m_downloading = true;
    // The installer's address is read from the process's settings on each click. The delayed
    // done() that follows is tied to this dialog as its context, so it never runs after the dialog
    // is destroyed.
    platform::openWithShell(SuccessorKitAddress(m_state.settings()));
    // A moment for the browser to take the address before the program ends.
    QTimer::singleShot(m_closeDelayMs, this, [this] { done(QDialog::Accepted); });
}

} // namespace outreach::ui
