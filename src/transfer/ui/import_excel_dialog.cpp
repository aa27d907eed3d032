/*
 * Runs two imports without a window of its own, using only file or folder dialogs, the progress
 * counter and messages. ChooseModelWorkbook keeps the chosen workbook in m_workbook, and
 * ImportFromModel imports it afterwards, doing nothing if none was chosen. ImportVendorTables asks
 * for the folder and imports from it in one call. Both imports drive Feedback's counter through
 * the function progress() returns, and long lists of remarks are cut to twenty.
 */
#include "transfer/ui/import_excel_dialog.h"

#include "common/ui/feedback.h"
#include "store/admin_settings.h"
#include "transfer/import_excel.h"
#include "transfer/vendor_import.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace transfer::ui {

namespace {

using namespace common;
using namespace common::ui;

// Observations beyond these are counted, not listed: the message must fit
// on the screen.
constexpr int ListedObservations = 20;

QString chooseWithDialog(QWidget* parent, QFileDialog::FileMode mode, const QString& title,
                         const QString& filter, const QString& start)
{
    QFileDialog dialog(parent, title, start, filter);
    // Qt's own dialog, which speaks Romanian whatever the desktop speaks.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    // In folder mode only folders are shown.
    if (mode == QFileDialog::Directory) {
        dialog.setOption(QFileDialog::ShowDirsOnly);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

TImportXLS::TImportXLS(Feedback& feedback, store::ProcessState& state, std::function<int()> year,
                       QWidget* parent)
    : m_feedback(feedback), m_state(state), m_year(std::move(year)), m_parent(parent)
{
    setObjectName(QStringLiteral("TImportXLS"));
    m_chooseWorkbook = [this](const QString& title, const QString& filter, const QString& start) {
        return chooseWithDialog(m_parent, QFileDialog::ExistingFile, title, filter, start);
    };
    m_chooseFolder = [this](const QString& title, const QString& filter, const QString& start) {
        return chooseWithDialog(m_parent, QFileDialog::Directory, title, filter, start);
    };
}

std::function<void(const QString&, int, int)> TImportXLS::progress()
{
    // The step is the text before the first ':'. "Preluare Cap.1: 3" has the step "Preluare
    // Cap.1". A new step restarts the bar with a maximum of at least 1, so a total of 0 still
    // gives a usable bar. Within a step, only text that carries a part after the step name is
    // shown again.
    return [this, step = QString()](const QString& text, int, int total) mutable {
        // A new step ("Preluare Cap.1...") starts the bar again; within a step
        // only the counter in the text changes.
        const QString name = text.section(u':', 0, 0);
        if (name != step) {
            step = name;
            m_feedback.ContorShow(text, qMax(total, 1));
        } else if (text != name) {
            m_feedback.ContorText(text);
        }
        m_feedback.ContorStep();
    };
}

bool TImportXLS::ChooseModelWorkbook()
{
    m_workbook = m_chooseWorkbook(QStringLiteral("Indicati fisierul XLS"),
                                  QStringLiteral("Fisier XLS (*.xls *.xlsx)"), QDir::homePath());
    return !m_workbook.isEmpty();
}

void TImportXLS::ImportFromModel()
{
    if (m_workbook.isEmpty()) {
        return;
    }
    ModelImportOptions options;
    options.workbook = m_workbook;
    options.dataDir = m_state.folders.dataDir;
    options.programDir = m_state.folders.programDir;
    options.machineDir = m_state.folders.windowsDir;
    options.userTag = m_state.userTag;
    // When no year function was given, the year is 2010.
    options.year = m_year ? m_year() : 2010;
    options.progress = progress();
    m_feedback.ContorShow(QStringLiteral("Preluare Volume..."));
    // The program lets go of the data files before the import and takes them back after it,
    // whether the import succeeded or not.
    if (m_release) {
        m_release();
    }
    const ModelImportResult result = transfer::ImportFromModel(options);
    if (m_reopen) {
        m_reopen();
    }
    m_feedback.ContorHide();
    if (!result.observations.isEmpty()) {
        // With 25 observations, 20 are listed and then "... si inca 5 linii."
        QStringList lines = result.observations.mid(0, ListedObservations);
        if (result.observations.size() > ListedObservations) {
            lines << QStringLiteral("... si inca %1 linii.")
                         .arg(result.observations.size() - ListedObservations);
        }
        m_feedback.Mesaj(QStringLiteral("Observatie"), lines.join(u'\r'), ButtonOK, KindAtentie);
    }
    if (result.done) {
        m_feedback.Mesaj(result.title, result.message, ButtonOK, KindInformatie);
    } else {
        m_feedback.Mesaj(result.title, result.message, ButtonOK, KindEroare);
    }
}

void TImportXLS::ImportVendorTables()
{
    QString folder = m_chooseFolder(QStringLiteral("Indicati CSV Rotarexim"), {}, QDir::homePath());
    if (folder.isEmpty()) {
        return;
    }
    folder = store::WithoutTrailingSeparator(folder);
    const QString title = QStringLiteral("Import Rotarexim");
    // The folder is refused before any import when it lacks the vendor's tables.
    if (!VendorFolderHasTables(folder)) {
        m_feedback.Mesaj(title, QStringLiteral("In dosarul ales nu se afla tabela idg2.dbf!"), ButtonOK,
                         KindEroare);
        return;
    }
    VendorImportOptions options;
    options.dataDir = m_state.folders.dataDir;
    options.sourceDir = folder;
    options.machineDir = m_state.folders.windowsDir;
    options.userTag = m_state.userTag;
    options.progress = progress();
    m_feedback.ContorShow(QStringLiteral("Preiau Volume"));
    const VendorImportResult result = transfer::ImportVendorTables(options);
    m_feedback.ContorHide();
    // Each of the first 20 problems gets its own message box. Any further problems are neither
    // shown nor counted.
    for (const QString& problem : result.problems.mid(0, ListedObservations)) {
        m_feedback.Mesaj(QStringLiteral("Creare pozitie"), problem, ButtonOK, KindEroare);
    }
    m_feedback.Mesaj(title, result.message, ButtonOK, result.done ? KindInformatie : KindEroare);
}

} // namespace transfer::ui
