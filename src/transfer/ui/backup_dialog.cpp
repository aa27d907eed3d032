/*
 * A modal dialog with two buttons. One saves the data folder into a .zvk archive through SaveCopy,
 * and the other replaces it from an archive through RestoreArchive. Files are picked through
 * replaceable chooser functions, which by default open Qt's file dialog. Work progress goes to
 * Feedback's counter through progressShowing, and outcomes are shown as messages. RunBackupDialog
 * clears m_restored, LoadDate sets it only after a successful restore, and the caller uses it to
 * know the program must end.
 */
#include "transfer/ui/backup_dialog.h"

#include "common/ui/feedback.h"
#include "transfer/save_copy.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace transfer::ui {

namespace {

using namespace common;
using namespace common::ui;

QPushButton* bigButton(const QString& text, QStyle::StandardPixmap picture, QWidget* parent)
{
    auto* button = new QPushButton(parent->style()->standardIcon(picture), text, parent);
    button->setMinimumHeight(40);
    button->setIconSize(QSize(24, 24));
    return button;
}

QString chooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                   const QString& start)
{
    QFileDialog dialog(parent, title, start, filter);
    // Qt's own dialog, which speaks Romanian whatever the desktop speaks.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // A name typed without an extension in the dialog gets .zvk.
    dialog.setDefaultSuffix(QStringLiteral("zvk"));
    if (mode == QFileDialog::AcceptSave) {
        // Replacing a save is asked about with the program's own question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        // When opening, only a file that already exists can be accepted.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancel or an empty selection gives an empty string, which both slots take as a stop.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

TForm21::TForm21(Feedback& feedback, const store::Folders& folders, QWidget* parent)
    : QDialog(parent), m_feedback(feedback), m_folders(folders)
{
    setWindowTitle(QStringLiteral("Copie - inlocuieste baza de date"));
    // The default choosers open the Qt dialog over this window. setSaveChooser and setOpenChooser
    // replace them.
    m_chooseSave = [this](const QString& title, const QString& filter, const QString& start) {
        return chooseFile(this, QFileDialog::AcceptSave, title, filter, start);
    };
    m_chooseOpen = [this](const QString& title, const QString& filter, const QString& start) {
        return chooseFile(this, QFileDialog::AcceptOpen, title, filter, start);
    };

    m_saveB = bigButton(QStringLiteral("Salveaza o copie a datelor"), QStyle::SP_DialogSaveButton, this);
    m_loadB = bigButton(QStringLiteral("Incarca o salvare anterioara"), QStyle::SP_DialogOpenButton, this);
    connect(m_saveB, &QPushButton::clicked, this, &TForm21::SaveDate);
    connect(m_loadB, &QPushButton::clicked, this, &TForm21::LoadDate);
    // A restore replaces the files of the save being worked in, not the save.
    m_loadB->setEnabled(m_folders.mode != store::WorkMode::Save);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(10);
    layout->addWidget(m_saveB);
    layout->addWidget(m_loadB);
    setMinimumWidth(340);
}

bool TForm21::RunBackupDialog()
{
    // Cleared so that a restore from an earlier run of the dialog is not reported again.
    m_restored = false;
    // Checked again on each run, because m_folders is a reference to folders that are decided
    // after this window is made.
    m_loadB->setEnabled(m_folders.mode != store::WorkMode::Save);
    exec();
    return m_restored;
}

QString TForm21::startFolder() const
{
    const QString backups =
        store::ReadMachineSetting(m_folders.settings(), QStringLiteral("CALESALVARI")).trimmed();
    // The setting is used only when longer than one character and an existing folder. A one-letter
    // value or a missing folder falls back to the home folder.
    return backups.size() > 1 && QFileInfo(backups).isDir() ? backups : QDir::homePath();
}

std::function<void(int, int)> TForm21::progressShowing(const QString& text)
{
    // Each returned function has its own first flag. Its first call sets the text and the maximum
    // from total, and every call then moves the bar one step. The first argument is ignored.
    return [this, text, first = true](int, int total) mutable {
        // The bar counts files, known only once the work has started.
        if (first) {
            first = false;
            m_feedback.ContorText(text);
            m_feedback.ContorMax(total);
        }
        m_feedback.ContorStep();
    };
}

void TForm21::SaveDate()
{
    QString target = m_chooseSave(QStringLiteral("Unde salvam datele ?"),
                                  QStringLiteral("Arhiva Zavok 2010 (*.zvk)"), startFolder());
    if (target.isEmpty()) {
        return;
    }
    // "copie" becomes "copie.zvk", while "copie.bak" keeps its own suffix.
    if (QFileInfo(target).suffix().isEmpty()) {
        target += QStringLiteral(".zvk");
    }
    // From here on the absolute native path is used, both for the checks and for the messages.
    target = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath());
    if (!SaveFolderAllowed(m_folders, target)) {
        m_feedback.Mesaj(QStringLiteral("Salvare date"), QStringLiteral("Nu puteti salva aici!"), ButtonOK,
                         KindEroare);
        return;
    }
    // The file dialog does not confirm an overwrite, so the program asks here and then checks that
    // the folder can be written.
    if (QFileInfo::exists(target)) {
        if (m_feedback.Mesaj(QStringLiteral("Atentionare"),
                             QStringLiteral("Vreti sa inlocuiti salvarea ") + target + QStringLiteral("?"),
                             ButtonDa | ButtonNu, KindAtentie) != ResultDa) {
            return;
        }
        if (!CanReplaceSave(target)) {
            m_feedback.Mesaj(QStringLiteral("Salvare"),
                             QStringLiteral("Fisierul ") + target + QStringLiteral(" nu poate fi sters?"),
                             ButtonOK, KindEroare);
            return;
        }
    }

    // The dialog is hidden during the work and closed with done(Accepted) whatever the status,
    // before the outcome message is shown.
    hide();
    m_feedback.ContorShow(QStringLiteral("Pregatesc datele..."));
    QString error;
    const SaveStatus status =
        SaveCopy(m_folders, target, progressShowing(QStringLiteral("Salvez datele...")), &error);
    m_feedback.ContorHide();
    done(QDialog::Accepted);
    switch (status) {
    case SaveStatus::Done:
        m_feedback.Mesaj(QStringLiteral("Informatie"), QStringLiteral("Salvare incheiata cu succes !"),
                         ButtonOK, KindInformatie);
        break;
    case SaveStatus::NoStaging:
        m_feedback.Mesaj(QStringLiteral("Salvare"), QStringLiteral("Nu pot scrie pe harddisk!!"), ButtonOK,
                         KindEroare);
        break;
    case SaveStatus::ArchiveFailed:
        m_feedback.Mesaj(QStringLiteral("Salvare"),
                         QStringLiteral("Eroare la salvare!\r") + error +
                             QStringLiteral("\rSalvarea nu a fost facuta."),
                         ButtonOK, KindEroare);
        break;
    case SaveStatus::CannotReplace:
        m_feedback.Mesaj(QStringLiteral("Salvare"),
                         QStringLiteral("Fisierul ") + target + QStringLiteral(" nu poate fi sters?\r") +
                             error,
                         ButtonOK, KindEroare);
        break;
    }
}

void TForm21::LoadDate()
{
    if (m_feedback.Mesaj(QStringLiteral("Incarcare date"),
                         QStringLiteral("Prin preluarea datelor dintr-o salvare anterioara,\r"
                                        "se sterg datele curente si sunt inlocuite cu cele din salvare!\r"
                                        "Continuam operatiunea?"),
                         ButtonDa | ButtonNu, KindAtentie) != ResultDa) {
        return;
    }
    QString archive = m_chooseOpen(QStringLiteral("Indicati salvarea precedenta Zavok 2010."),
                                   QStringLiteral("Salvare Zavok 2010 (*.zvk)"), startFolder());
    if (archive.isEmpty()) {
        return;
    }
    archive = QDir::toNativeSeparators(QFileInfo(archive).absoluteFilePath());
    // This turns away a folder, or a file that no longer exists, before anything is replaced.
    if (!QFileInfo(archive).isFile()) {
        m_feedback.Mesaj(QStringLiteral("Eroare"),
                         QStringLiteral("Salvarea ") + archive + QStringLiteral(" nu exista !"), ButtonOK,
                         KindEroare);
        return;
    }

    hide();
    m_feedback.ContorShow(QStringLiteral("Desfac baza de date..."));
    QString error;
    const RestoreStatus status =
        RestoreArchive(archive, m_folders.dataDir, m_folders.programDir,
                       progressShowing(QStringLiteral("Desfac baza de date...")), &error);
    m_feedback.ContorHide();
    switch (status) {
    case RestoreStatus::Done:
        m_feedback.Mesaj(
            QStringLiteral("Informatie"),
            QStringLiteral("Restaurare incheiata cu succes !\r\nVa rog sa porniti programul din nou !"),
            ButtonOK, KindInformatie);
        // Set only on Done, so failures leave the program running on its current data.
        m_restored = true;
        break;
    case RestoreStatus::NoWorkFolder:
        m_feedback.Mesaj(QStringLiteral("Incarcare date"), QStringLiteral("Nu pot scrie pe harddisk!"),
                         ButtonOK, KindEroare);
        break;
    case RestoreStatus::Failed:
        m_feedback.Mesaj(QStringLiteral("Restaurare date"), QStringLiteral("Restaurare esuata!"), ButtonOK,
                         KindEroare);
        break;
    }
    // Accepted only after a restore, which matches what RunBackupDialog returns.
    done(m_restored ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace transfer::ui
