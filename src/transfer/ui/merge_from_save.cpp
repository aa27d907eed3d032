/*
 * Adds data from an earlier .zvk save. The file dialog starts in the CALESALVARI folder when that
 * setting is usable, and in the home folder otherwise. PrepareSave unpacks the chosen save under
 * the progress bar, and a failure shows its notice and stops there. The merge then runs inside
 * common::ui::RunCommand, which passes MergeSave the answers, and AddFromSave returns true only
 * when the merge result is done.
 */
#include "transfer/ui/merge_from_save.h"

#include "common/ui/feedback.h"
#include "common/ui/run_command.h"
#include "store/process_state.h"
#include "store/settings.h"
#include "transfer/merge_save.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace transfer::ui {

namespace {

QString chooseSave(QWidget* parent, const QString& title, const QString& filter, const QString& start)
{
    QFileDialog dialog(parent, title, start, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("zvk"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

MergeFromSave::MergeFromSave(dbase::Database& db, common::ui::Feedback& feedback,
                             const store::ProcessState& state, QWidget* parent)
    : m_db(db), m_feedback(feedback), m_state(state), m_parent(parent)
{
    m_choose = [this](const QString& title, const QString& filter, const QString& start) {
        return chooseSave(m_parent, title, filter, start);
    };
}

bool MergeFromSave::AddFromSave()
{
    const QString backups =
        store::ReadMachineSetting(m_state.settings(), QStringLiteral("CALESALVARI")).trimmed();
    // A one-character value, or one that is not an existing folder, falls back to the home folder.
    const QString start = backups.size() > 1 && QFileInfo(backups).isDir() ? backups : QDir::homePath();
    const QString archive = m_choose(QStringLiteral("Indicati salvarea de preluat"),
                                     QStringLiteral("Salvare Zavok 2010 (*.zvk)"), start);
    if (archive.isEmpty()) {
        return false;
    }
    // The bar counts the files of the save, then the steps of the merge.
    const StepProgress progress = [this](const QString& text, int done, int total) {
        m_feedback.ContorText(text);
        m_feedback.ContorMax(total);
        while (m_feedback.contorValue() < done) {
            m_feedback.ContorStep();
        }
    };
    m_feedback.ContorShow(QStringLiteral("Desfac salvarea..."));
    PreparedSave save;
    const common::CommandResult prepared =
        PrepareSave(QFileInfo(archive).absoluteFilePath(), m_state.folders.programDir, &save, progress);
    m_feedback.ContorHide();
    // The notice comes from PrepareSave, and nothing is merged.
    if (!prepared.done()) {
        common::ui::ShowNotice(m_feedback, prepared.notice, m_parent);
        return false;
    }
    // The context carries the same progress function, so the merge's steps move the bar that is
    // shown inside the command.
    const MergeContext context{m_db, m_state.settings(), m_state.userTag, progress};
    const MergeResult result =
        common::ui::RunCommand(m_feedback, m_parent, [&](const common::Answers& answers) {
            // The bar shows only while the merge works, not over its questions.
            m_feedback.ContorShow(QStringLiteral("Verific datele de importat..."), 5);
            MergeResult r = MergeSave(context, save, answers);
            m_feedback.ContorHide();
            return r;
        });
    return result.done();
}

} // namespace transfer::ui
