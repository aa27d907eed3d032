#pragma once

#include "store/process_state.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace common::ui {
class Feedback;
}

namespace transfer {
struct ModelImportOptions;
}

namespace transfer::ui {

// "Import din Excel": the imports of the menu "Import Baza din Excel", from
// a filled model workbook and from another vendor's tables. It has no window
// of its own: a file or folder dialog, the progress window, the messages.
class TImportXLS : public QObject
{
    Q_OBJECT
public:
    // Asks for a file or a folder: the dialog's title, its filter, where it
    // starts; empty when cancelled.
    using Chooser = std::function<QString(const QString& title, const QString& filter, const QString& start)>;

    TImportXLS(common::ui::Feedback& feedback, store::ProcessState& state, std::function<int()> year,
               QWidget* parent = nullptr); // parent: of the file dialogs

    // The model import replaces the data folder's files: the program lets go
    // of them before and takes the new ones after, whatever the outcome.
    void setDataRelease(std::function<void()> release, std::function<void()> reopen)
    {
        m_release = std::move(release);
        m_reopen = std::move(reopen);
    }
    void setWorkbookChooser(Chooser chooser) { m_chooseWorkbook = std::move(chooser); }
    void setFolderChooser(Chooser chooser) { m_chooseFolder = std::move(chooser); }

    // "Indicati fisierul XLS": true when a workbook was chosen.
    bool ChooseModelWorkbook();
    // The import of the chosen workbook, with its messages.
    void ImportFromModel();
    // "Import Rotarexim": the folder, then the import, with its messages.
    void ImportVendorTables();

    QString chosenWorkbook() const { return m_workbook; }

private:
    std::function<void(const QString&, int, int)> progress();

    common::ui::Feedback& m_feedback;
    store::ProcessState& m_state;
    std::function<int()> m_year;
    QWidget* m_parent;
    std::function<void()> m_release;
    std::function<void()> m_reopen;
    Chooser m_chooseWorkbook;
    Chooser m_chooseFolder;
    QString m_workbook;
};

} // namespace transfer::ui
