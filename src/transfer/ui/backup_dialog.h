#pragma once

#include "store/folders.h"

#include <QDialog>
#include <functional>

class QPushButton;

namespace common::ui {
class Feedback;
}

namespace transfer::ui {

// "Copie - inlocuieste baza de date": saves the whole data folder into a
// .zvk archive, or replaces it by an earlier save.
class TForm21 : public QDialog
{
    Q_OBJECT
public:
    // Asks for a file: dialog title, name filter, folder to start in; empty
    // when cancelled.
    using FileChooser =
        std::function<QString(const QString& title, const QString& filter, const QString& start)>;

    TForm21(common::ui::Feedback& feedback, const store::Folders& folders, QWidget* parent = nullptr);

    // Shows the dialog modally; true when a restore was done, after which
    // the program must end.
    bool RunBackupDialog();

    void setSaveChooser(FileChooser chooser) { m_chooseSave = std::move(chooser); }
    void setOpenChooser(FileChooser chooser) { m_chooseOpen = std::move(chooser); }
    QPushButton* saveButton() const { return m_saveB; }
    QPushButton* restoreButton() const { return m_loadB; }
    bool restored() const { return m_restored; }

public Q_SLOTS:
    void SaveDate();
    void LoadDate();

private:
    QString startFolder() const;
    std::function<void(int, int)> progressShowing(const QString& text);

    common::ui::Feedback& m_feedback;
    // The program's folders, decided at start after the window was made.
    const store::Folders& m_folders;
    FileChooser m_chooseSave;
    FileChooser m_chooseOpen;
    bool m_restored = false;
    QPushButton* m_saveB = nullptr;
    QPushButton* m_loadB = nullptr;
};

} // namespace transfer::ui
