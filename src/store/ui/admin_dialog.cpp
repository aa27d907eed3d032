/*
 * Administration dialog for the council's identity, a checkbox option, the administrator password
 * and the server and automatic-backup folders. build creates and lays out the widgets and connects
 * each button to one slot; fields and setFields move values between the widgets and an AdminFields
 * value, which store functions load and store. Identity fields are written only through
 * m_memoreaza, while the password and the two folders are written as soon as their own buttons
 * succeed, with every failure reported through writeFailed. OpenAdministration runs the dialog
 * modally and returns whether requestEnd was called; requestEnd sets that flag, emits
 * programEndRequested and closes the dialog.
 */
#include "store/ui/admin_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/field_input.h"
#include "store/admin_password.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace store::ui {

namespace {

using namespace common;
using namespace common::ui;

// Longest password the two boxes accept.
constexpr int PasswordLength = 32;

QPushButton* textButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Enter moves between fields; a button is pressed only when it has focus.
    button->setAutoDefault(false);
    return button;
}

// parent must not be null, because its style supplies the icon. The object name lets the button be
// found by name.
QToolButton* pictureButton(QStyle::StandardPixmap picture, const QString& hint, const QString& name,
                           QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(hint);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

// Paths are shown, selectable but not editable; they change only through the buttons beside them.
QLabel* pathLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(260);
    return label;
}

QLineEdit* passwordEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(PasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return edit;
}

} // namespace

TForm4::TForm4(Feedback& feedback, const Folders& folders, QWidget* parent)
    : QDialog(parent), m_feedback(feedback), m_folders(folders)
{
    setWindowTitle(QStringLiteral("Administrare program"));
    // chooseFolder goes through m_chooseFolder; this one opens the folder dialog, which gives an
    // empty string when it is cancelled.
    m_chooseFolder = [this](const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(this, title, start, QFileDialog::ShowDirsOnly);
    };
    build();
    common::ui::EnterTakesSuggestions(this);
}

void TForm4::build()
{
    m_tipLocC = new QComboBox(this);
    m_tipLocC->setObjectName(QStringLiteral("TipLocC"));
    // fields stores the current index, not the text, so the order of LocalityKinds and of
    // CountyNames fixes what a stored tipLoc or judet means.
    m_tipLocC->addItems(LocalityKinds());
    m_judetC = new QComboBox(this);
    m_judetC->setObjectName(QStringLiteral("JudetC"));
    m_judetC->addItems(CountyNames());
    m_judetC->setMaxVisibleItems(20);
    m_comunaE = new QLineEdit(this);
    m_comunaE->setObjectName(QStringLiteral("ComunaE"));
    common::ui::ForceUpperCase(m_comunaE);
    m_cfe = new QLineEdit(this);
    m_cfe->setObjectName(QStringLiteral("CFE"));
    m_primarE = new QLineEdit(this);
    m_primarE->setObjectName(QStringLiteral("PrimarE"));
    m_secretarE = new QLineEdit(this);
    m_secretarE->setObjectName(QStringLiteral("SecretarE"));
    m_autoArenda = new QCheckBox(
        QStringLiteral("Suprafetele Date / Primite in arenda (Cap.3) sa fie calculate automat din Cap.2 b)"),
        this);
    m_autoArenda->setObjectName(QStringLiteral("AutoArenda"));
    // Stays checked until setFields shows a stored value.
    m_autoArenda->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tip localitate"), m_tipLocC);
    form->addRow(QStringLiteral("Judetul"), m_judetC);
    form->addRow(QStringLiteral("Denumire primarie"), m_comunaE);
    form->addRow(QStringLiteral("Cod fiscal"), m_cfe);
    form->addRow(QStringLiteral("Primar"), m_primarE);
    form->addRow(QStringLiteral("Secretar"), m_secretarE);

    auto* passwordBox = new QGroupBox(QStringLiteral(" Schimbare parola  "), this);
    m_edit1 = passwordEdit(QStringLiteral("Edit1"), passwordBox);
    m_edit2 = passwordEdit(QStringLiteral("Edit2"), passwordBox);
    // The password group has its own button, so changing the password never stores the identity
    // fields.
    m_memoPass = textButton(QStringLiteral("&Schimba parola"), passwordBox);
    auto* passwordLayout = new QFormLayout(passwordBox);
    passwordLayout->addRow(QStringLiteral("Parola noua"), m_edit1);
    passwordLayout->addRow(QStringLiteral("Inca odata"), m_edit2);
    auto* passwordButtonRow = new QHBoxLayout;
    passwordButtonRow->addStretch();
    passwordButtonRow->addWidget(m_memoPass);
    passwordLayout->addRow(passwordButtonRow);

    m_caleServer = pathLabel(QStringLiteral("CaleServer"), this);
    m_caleSalvari = pathLabel(QStringLiteral("CaleSalvari"), this);
    m_serverB = pictureButton(QStyle::SP_DirOpenIcon, QStringLiteral("Modificare cale server."),
                              QStringLiteral("ServerB"), this);
    m_serverDelB = pictureButton(QStyle::SP_TrashIcon, QStringLiteral("Stergere cale server. Lucru local."),
                                 QStringLiteral("ServerDelB"), this);
    m_salvariB = pictureButton(QStyle::SP_DirOpenIcon, QStringLiteral("Modificare cale salvari automate."),
                               QStringLiteral("SalvariB"), this);
    m_salvariDelB = pictureButton(QStyle::SP_TrashIcon, QStringLiteral("Stergere cale salvari automate."),
                                  QStringLiteral("SalvariDelB"), this);
    // The path label takes all spare width, and the two buttons keep their size.
    auto pathRow = [](QLabel* path, QToolButton* change, QToolButton* clear) {
        auto* row = new QHBoxLayout;
        row->addWidget(path, 1);
        row->addWidget(change);
        row->addWidget(clear);
        return row;
    };
    // One form for everything, so that all labels share one column.
    form->addRow(m_autoArenda);
    form->addRow(passwordBox);
    form->addRow(QStringLiteral("Cale Server :"), pathRow(m_caleServer, m_serverB, m_serverDelB));
    form->addRow(QStringLiteral("Cale Salvari :"), pathRow(m_caleSalvari, m_salvariB, m_salvariDelB));

    m_memoreaza = textButton(QStringLiteral("&Memoreaza"), this);
    m_renunt = textButton(QStringLiteral("&Renunt"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_memoreaza);
    buttons->addWidget(m_renunt);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    connect(m_memoPass, &QPushButton::clicked, this, &TForm4::MemoPass);
    connect(m_memoreaza, &QPushButton::clicked, this, &TForm4::StoreAdminFields);
    // m_renunt rejects, and OpenAdministration then puts back the fields it saw on opening.
    connect(m_renunt, &QPushButton::clicked, this, &TForm4::reject);
    connect(m_serverB, &QToolButton::clicked, this, &TForm4::ChangeServerPath);
    connect(m_serverDelB, &QToolButton::clicked, this, &TForm4::ClearServerPath);
    connect(m_salvariB, &QToolButton::clicked, this, &TForm4::ChangeBackupPath);
    connect(m_salvariDelB, &QToolButton::clicked, this, &TForm4::ClearBackupPath);
}

void TForm4::LoadAdminFields(const QString& homeDir)
{
    setFields(store::LoadAdminFields(m_folders, homeDir));
}

AdminFields TForm4::fields() const
{
    AdminFields f;
    // currentIndex is -1 when no item is chosen.
    f.tipLoc = m_tipLocC->currentIndex();
    f.judet = m_judetC->currentIndex();
    f.comuna = m_comunaE->text();
    f.cfe = m_cfe->text();
    f.primar = m_primarE->text();
    f.secretar = m_secretarE->text();
    f.autoArenda = m_autoArenda->isChecked();
    // The paths are read from the labels as shown, so after a clear they hold the placeholder
    // text, "  -" or "-".
    f.serverPath = m_caleServer->text();
    f.backupPath = m_caleSalvari->text();
    return f;
}

void TForm4::setFields(const AdminFields& f)
{
    m_tipLocC->setCurrentIndex(f.tipLoc);
    m_judetC->setCurrentIndex(f.judet);
    m_comunaE->setText(f.comuna);
    m_cfe->setText(f.cfe);
    m_primarE->setText(f.primar);
    m_secretarE->setText(f.secretar);
    m_autoArenda->setChecked(f.autoArenda);
    m_caleServer->setText(f.serverPath);
    m_caleSalvari->setText(f.backupPath);
}

QString TForm4::localityKind() const
{
    return m_tipLocC->currentText();
}

QString TForm4::county() const
{
    return m_judetC->currentText();
}

QStringList TForm4::counties() const
{
    // Every item text, in the order of the combo box.
    QStringList names;
    for (int i = 0; i < m_judetC->count(); ++i) {
        names << m_judetC->itemText(i);
    }
    return names;
}

QString TForm4::councilName() const
{
    return m_comunaE->text();
}

QString TForm4::mayor() const
{
    return m_primarE->text();
}

QString TForm4::secretary() const
{
    return m_secretarE->text();
}

bool TForm4::autoArenda() const
{
    return m_autoArenda->isChecked();
}

QString TForm4::backupFolder() const
{
    return m_caleSalvari->text();
}

bool TForm4::OpenAdministration()
{
    // The password boxes are emptied and the end flag is reset at every opening; before is taken
    // ahead of exec so that it can be put back.
    m_edit1->clear();
    m_edit2->clear();
    m_endRequested = false;
    const AdminFields before = fields();
    m_tipLocC->setFocus();
    const int result = exec();
    // A dialog accepted through m_memoreaza already shows what was stored, and one ended through
    // requestEnd is also accepted, so this restore runs only on m_renunt, Escape or closing the
    // window.
    if (result != QDialog::Accepted && !m_endRequested) {
        // What was typed and not stored is dropped, so that no other window
        // prints an identity the clerk gave up. The paths are already stored.
        AdminFields kept = before;
        // The server and backup folders are written the moment they change, so the labels keep
        // their current text rather than the snapshot.
        kept.serverPath = m_caleServer->text();
        kept.backupPath = m_caleSalvari->text();
        setFields(kept);
    }
    // True only when a server change or disconnection asked the program to end; acceptance alone
    // gives false.
    return m_endRequested;
}

bool TForm4::CheckCouncilName(bool readOnlyMode, const QString& adminButtonCaption)
{
    // CouncilNameMissing decides; when it reports nothing missing, there is nothing else to check.
    if (!CouncilNameMissing(readOnlyMode, councilName())) {
        return true;
    }
    m_feedback.Mesaj(QStringLiteral("Problema"),
                     QStringLiteral("Nu ati completat denumirea primariei la ") + adminButtonCaption +
                         QStringLiteral("!\rCompletati-o si mai discutam!"),
                     ButtonOK, KindEroare);
    OpenAdministration();
    // The dialog puts the old name back unless m_memoreaza stored a new one, so cancelling leaves
    // the name missing; a name made only of spaces also counts as missing.
    return !councilName().trimmed().isEmpty();
}

void TForm4::MemoPass()
{
    const QString password = m_edit1->text();
    // Both boxes must match before anything else, including when both are empty.
    if (password != m_edit2->text()) {
        m_feedback.Mesaj(QStringLiteral("Eroare la completare"),
                         QStringLiteral("Nu ati scris parola noua la fel in cele doua casute !"), ButtonOK,
                         KindEroare);
        return;
    }
    // An empty password turns the administrator password off and needs a Da; any other answer
    // stops here.
    if (password.isEmpty() &&
        m_feedback.Mesaj(QStringLiteral("Eroare la completare"),
                         QStringLiteral("ATENTIE !\r\nDoriti sa dezactivati parola de administrator?"),
                         ButtonDa | ButtonNu, KindAtentie) != ResultDa) {
        return;
    }
    QString error;
    // Hashing takes a moment and a lot of memory on purpose.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The password goes to the data folder's settings file, which writeFailed names on failure.
    // The override cursor is restored before any message, whether or not the write succeeded.
    const bool stored = store::MemoPass(m_folders.settings(), password, &error);
    QApplication::restoreOverrideCursor();
    if (!stored) {
        writeFailed(QStringLiteral("Schimbare parola"), m_folders.settings().settingsFile(), error);
        return;
    }
    // Only a new password gets a confirmation and empties the boxes; after the password is turned
    // off, both boxes are already empty.
    if (!password.isEmpty()) {
        m_feedback.Mesaj(QStringLiteral("Confirmare"), QStringLiteral("Parola a fost schimbata cu succes!"),
                         ButtonOK, KindInformatie);
        m_edit1->clear();
        m_edit2->clear();
    }
}

void TForm4::StoreAdminFields()
{
    // f is passed by address, so the store may change what is kept; setFields below then shows the
    // stored values.
    AdminFields f = fields();
    QString error;
    if (!store::StoreAdminFields(m_folders.settings(), &f, &error)) {
        writeFailed(QStringLiteral("Administrare program"), m_folders.settings().settingsFile(), error);
        return;
    }
    // Other windows read the fields: let them read what was stored.
    setFields(f);
    accept();
}

void TForm4::ChangeServerPath()
{
    const QString folder =
        chooseFolder(QStringLiteral("Indicati baza de date din retea"), m_caleServer->text());
    if (folder.isEmpty()) {
        return;
    }
    // Only Accepted goes on; a data folder or an incomplete database is refused with a message and
    // nothing is written.
    switch (CheckServerFolder(m_folders, folder)) {
    case ServerFolderCheck::DataFolder:
        m_feedback.Mesaj(QStringLiteral("Selectare Cale salvari"), QStringLiteral("Nu puteti salva aici!"),
                         ButtonOK, KindEroare);
        return;
    case ServerFolderCheck::Incomplete:
        m_feedback.Mesaj(QStringLiteral("Conectare server"),
                         QStringLiteral("Baza de date ") + folder +
                             QStringLiteral("\rNU este corecta!\rVerificati ce-ati ales!"),
                         ButtonOK, KindEroare);
        return;
    case ServerFolderCheck::Accepted:
        break;
    }
    QString error;
    if (!SetServerPath(m_folders.settings(), folder, &error)) {
        // Folder changes go to the machine settings file, so a failure names that file.
        writeFailed(QStringLiteral("Conectare server"), m_folders.settings().machineSettingsFile(), error);
        return;
    }
    m_caleServer->setText(folder);
    m_feedback.Mesaj(QStringLiteral("Conectat la server"),
                     QStringLiteral("Conectarea la server a reusit!\rPorniti programul din nou !"), ButtonOK,
                     KindInformatie);
    // A new server needs a restart: requestEnd makes OpenAdministration return true.
    requestEnd();
}

void TForm4::ClearServerPath()
{
    // NoPathShown decides whether the label holds a path; when it holds none, a balloon at the
    // label says so and nothing is asked.
    if (NoPathShown(m_caleServer->text())) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Nu aveti ce sterge."), m_caleServer);
        return;
    }
    if (m_feedback.Mesaj(QStringLiteral("Stergere cale server"),
                         QStringLiteral("Doriti sa va deconectati de la server?"), ButtonDa | ButtonNu,
                         KindConfirmare) != ResultDa) {
        return;
    }
    QString error;
    // An empty folder disconnects, and the label then shows "  -".
    if (!SetServerPath(m_folders.settings(), QString(), &error)) {
        writeFailed(QStringLiteral("Stergere cale server"), m_folders.settings().machineSettingsFile(),
                    error);
        return;
    }
    m_caleServer->setText(QStringLiteral("  -"));
    m_feedback.Mesaj(QStringLiteral("Deconectat de la server"),
                     QStringLiteral("Sunteti deconectat de la server!\rPorniti programul din nou !"),
                     ButtonOK, KindInformatie);
    requestEnd();
}

void TForm4::ChangeBackupPath()
{
    // BackupFolderChangeAllowed is checked before any folder dialog opens.
    if (!BackupFolderChangeAllowed(m_folders)) {
        m_feedback.Mesaj(QStringLiteral("Salvare Automata"),
                         QStringLiteral("Numai Serverul poate salva automat!"), ButtonOK, KindEroare);
        return;
    }
    const QString folder =
        chooseFolder(QStringLiteral("Indicati calea salvarilor automate"), m_caleSalvari->text());
    if (folder.isEmpty()) {
        return;
    }
    // The chosen folder must be writable before it is stored.
    if (!CanWriteIn(folder)) {
        m_feedback.Mesaj(QStringLiteral("Stabilire cale salvari"),
                         QStringLiteral("Nu pot scrie in ") + folder +
                             QStringLiteral(" !\rAlegeti alta cale, unde sa pot scrie!"),
                         ButtonOK, KindEroare);
        return;
    }
    QString error;
    if (!SetBackupPath(m_folders.settings(), folder, &error)) {
        writeFailed(QStringLiteral("Stabilire cale salvari"), m_folders.settings().machineSettingsFile(),
                    error);
        return;
    }
    // Unlike a server change, this does not call requestEnd, so the dialog stays open.
    m_caleSalvari->setText(folder);
    m_feedback.Mesaj(QStringLiteral("Salvari automate"),
                     QStringLiteral("Calea pentru Salvari Automate este acum \r") + folder +
                         QStringLiteral("."),
                     ButtonOK, KindInformatie);
}

void TForm4::ClearBackupPath()
{
    if (NoPathShown(m_caleSalvari->text())) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Salvarea automata este deja dezactivata."),
                                      m_caleSalvari);
        return;
    }
    if (m_feedback.Mesaj(QStringLiteral("Stergere cale salvari"),
                         QStringLiteral("Doriti sa dezactivati salvarea automata?"), ButtonDa | ButtonNu,
                         KindConfirmare) != ResultDa) {
        return;
    }
    QString error;
    // Turning backups off stores "-", not the empty string the server clear uses, and the label
    // shows the same "-".
    if (!SetBackupPath(m_folders.settings(), QStringLiteral("-"), &error)) {
        writeFailed(QStringLiteral("Stergere cale salvari"), m_folders.settings().machineSettingsFile(),
                    error);
        return;
    }
    m_caleSalvari->setText(QStringLiteral("-"));
    m_feedback.Mesaj(QStringLiteral("Salvare Automata"),
                     QStringLiteral("Salvarea automata a fost dezactivata!"), ButtonOK, KindInformatie);
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    // HandleEnter gets the key first, together with m_edit2 and m_memoPass; keys it does not
    // handle go to QDialog.
    if (!common::ui::HandleEnter(this, event, m_edit2, m_memoPass)) {
        QDialog::keyPressEvent(event);
    }
}

QString TForm4::chooseFolder(const QString& title, const QString& shown)
{
    // The dialog starts in the shown folder only when that folder exists and the text is not the
    // no-path text; otherwise the start is empty.
    const QString start = QDir(shown.trimmed()).exists() && !NoPathShown(shown) ? shown.trimmed() : QString();
    // With no chooser set, or on cancel, the result is empty and every caller returns without a
    // change.
    const QString folder = m_chooseFolder ? m_chooseFolder(title, start) : QString();
    // The trailing separator is removed before the folder is checked, stored and shown.
    return folder.isEmpty() ? QString() : WithoutTrailingSeparator(folder);
}

void TForm4::writeFailed(const QString& title, const QString& file, const QString& error)
{
    // The message names the file that could not be written, followed by the store's error after a
    // carriage return.
    m_feedback.Mesaj(title, QStringLiteral("Nu pot scrie in ") + file + QStringLiteral(" !\r") + error,
                     ButtonOK, KindEroare);
}

void TForm4::requestEnd()
{
    // The flag is set before accept, so OpenAdministration sees it once exec returns; the signal
    // goes out while the dialog is still open.
    m_endRequested = true;
    Q_EMIT programEndRequested();
    accept();
}

} // namespace store::ui
