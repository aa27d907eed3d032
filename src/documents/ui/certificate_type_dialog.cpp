/*
 * Defines a new certificate type: its name, stamp tax, purpose and the chapters it includes, one
 * checkbox for each `ChapterBoxes` entry. `AskNewType` resets the fields and runs the dialog
 * modally; "&Memoreaza" creates the type through `CreateCertificateType` and accepts only when
 * that succeeds, handing back the stored name. The two template buttons work on the master file in
 * the data folder: one makes sure it exists and opens it, the other deletes it after confirmation.
 */
#include "documents/ui/certificate_type_dialog.h"

#include "common/text.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "common/ui/run_command.h"
#include "documents/certificate_master.h"
#include "documents/certificate_types.h"
#include "platform/shell_open.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace documents::ui {

using namespace common::ui;

namespace {

// Title shared by the three messages of `Button1Click`.
const QString kRedo = QStringLiteral("Refacere Matrita initiala");

} // namespace

TDefAdev::TDefAdev(dbase::Database& db, Feedback& feedback, QWidget* parent)
    : QDialog(parent), m_db(db), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TDefAdev"));
    setWindowTitle(QStringLiteral("Definire Adeverinta Noua"));
    auto* layout = new QVBoxLayout(this);
    m_name = NewTextEdit(this, QStringLiteral("Denumire"), 50);
    m_tax = new QLineEdit(this);
    m_tax->setObjectName(QStringLiteral("Taxa"));
    auto* taxValidator = new QDoubleValidator(0, 99999.99, 2, m_tax);
    taxValidator->setNotation(QDoubleValidator::StandardNotation);
    taxValidator->setLocale(QLocale::c());
    m_tax->setValidator(taxValidator);
    SetWidthChars(m_tax, 10);
    m_purpose = NewTextEdit(this, QStringLiteral("Serveste"), 50, false);
    layout->addLayout(FieldLine(this, {{QStringLiteral("Denumirea adeverintei"), m_name, 1}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Taxa de timbru (lei)"), m_tax}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Serveste la"), m_purpose, 1}}));
    layout->addWidget(NewBoldLabel(this, QStringLiteral("Capitole incluse in adeverinta")));
    auto* grid = new QGridLayout;
    const QList<ChapterBox>& boxes = ChapterBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        auto* box = new QCheckBox(boxes.at(i).caption, this);
        // Boxes are named Capitol1 onward and laid out eleven to a column; for example i = 14
        // lands in row 3, column 1.
        box->setObjectName(QStringLiteral("Capitol%1").arg(i + 1));
        grid->addWidget(box, i % 11, i / 11);
        m_boxes << box;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    QPushButton* edit = NewDialogButton(this, QStringLiteral("&Editeaza Matrita"));
    edit->setObjectName(QStringLiteral("Button3"));
    QPushButton* redo = NewDialogButton(this, QStringLiteral("&Refa Matrita initiala"));
    redo->setObjectName(QStringLiteral("Button1"));
    QPushButton* memo = NewDialogButton(this, QStringLiteral("&Memoreaza"));
    memo->setObjectName(QStringLiteral("MemoBut"));
    QPushButton* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    cancel->setObjectName(QStringLiteral("Renunt"));
    buttons->addWidget(edit);
    buttons->addWidget(redo);
    buttons->addStretch();
    buttons->addWidget(memo);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(memo, &QPushButton::clicked, this, &TDefAdev::MemoButClick);
    connect(edit, &QPushButton::clicked, this, &TDefAdev::Button3Click);
    connect(redo, &QPushButton::clicked, this, &TDefAdev::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetTabChain({m_name, m_tax, m_purpose, memo});
}

bool TDefAdev::AskNewType(const store::SettingsLocation& where, QString* name)
{
    m_where = where;
    // Cleared so that a cancelled run leaves no stale name; the tax starts at "0".
    m_stored.clear();
    m_name->clear();
    m_tax->setText(QStringLiteral("0"));
    m_purpose->clear();
    for (QCheckBox* box : std::as_const(m_boxes)) {
        box->setChecked(false);
    }
    m_name->setFocus();
    // `name` may be null; the result is still returned.
    const bool stored = exec() == QDialog::Accepted;
    if (stored && name) {
        *name = m_stored;
    }
    return stored;
}

void TDefAdev::MemoButClick()
{
    NewCertificateType type;
    type.name = m_name->text();
    type.purpose = m_purpose->text();
    // The tax is kept in ten-thousandths, rounded: "12.5" becomes 125000.
    type.tax = qint64(std::llround(m_tax->text().trimmed().toDouble() * 10000.0));
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes.at(i)->isChecked()) {
            // Chapter numbers are 1-based, matching the CapitolN object names.
            type.boxes << i + 1;
        }
    }
    const TypeResult result = RunCommand(
        m_feedback, this, [&](const common::Answers&) { return CreateCertificateType(m_db, m_where, type); });
    if (result.done()) {
        // The cleaned, upper-cased name goes to `AddModelButClick`, which passes it to
        // `reloadTypes`; that selects by exact text, so if the name differs from the listed one
        // the first type is chosen.
        m_stored = common::CleanText(type.name).toUpper();
        accept();
    }
}

void TDefAdev::Button3Click()
{
    QString error;
    // If the master file cannot be made ready, the error is shown and nothing is opened.
    if (!EnsureMasterFile(m_where.dataDir, &error)) {
        m_feedback.Mesaj(QStringLiteral("Editeaza Matrita"), error, common::ButtonOK, common::KindEroare);
        return;
    }
    platform::openWithShell(MasterFile(m_where.dataDir));
}

void TDefAdev::Button1Click()
{
    const QString master = MasterFile(m_where.dataDir);
    // No master file means the original template is already in use, so there is nothing to delete.
    if (!QFile::exists(master)) {
        m_feedback.Mesaj(kRedo, QStringLiteral("Matrita este deja cea originala!"), common::ButtonOK,
                         common::KindInformatie);
        return;
    }
    if (m_feedback.Mesaj(kRedo, QStringLiteral("Doriti sa stergem matrita existenta?"),
                         common::ButtonDa | common::ButtonNu, common::KindConfirmare) != common::ButtonDa) {
        return;
    }
    // Deleting the file is what restores the original; when removal fails, the message asks the
    // user to close the file and try again.
    if (QFile::remove(master)) {
        m_feedback.Mesaj(kRedo, QStringLiteral("Matrita a fost inlocuita cu cea originala!"),
                         common::ButtonOK, common::KindInformatie);
    } else {
        m_feedback.Mesaj(
            kRedo,
            QStringLiteral("Matrita nu poate fi inlocuita!\rDaca e deschisa, va rog sa o inchideti si "
                           "reincercati!"),
            common::ButtonOK, common::KindEroare);
    }
}

} // namespace documents::ui
