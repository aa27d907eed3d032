#pragma once

#include "store/admin_settings.h"
#include "store/folders.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace common::ui {
class Feedback;
}

namespace store::ui {

// "Administrare program": the council's identity, the administrator
// password, the server data folder and the automatic-backup folder. Lives
// for the whole run; other windows read the identity from it.
class TForm4 : public QDialog
{
    Q_OBJECT
public:
    // Asks for a folder: title, folder to preselect; empty when cancelled.
    using FolderChooser = std::function<QString(const QString& title, const QString& start)>;

    TForm4(common::ui::Feedback& feedback, const Folders& folders, QWidget* parent = nullptr);

    // Fills the fields from the settings (at start).
    void LoadAdminFields(const QString& homeDir);
    // Shows the dialog modally with empty password fields. True when the
    // server path changed and the program must end now (without the exit
    // questions); programEndRequested() is emitted as well.
    bool OpenAdministration();
    // True in read-only mode or when the council's name is filled in;
    // otherwise asks for it and opens the dialog.
    bool CheckCouncilName(bool readOnlyMode,
                          const QString& adminButtonCaption = QStringLiteral("Administrare"));

    // The identity as shown (stored only by "&Memoreaza").
    AdminFields fields() const;
    void setFields(const AdminFields& fields);
    QString localityKind() const;
    QString county() const;
    // The list the county is chosen from, in its order; other dialogs offer
    // the same list.
    QStringList counties() const;
    QString councilName() const;
    QString mayor() const;
    QString secretary() const;
    bool autoArenda() const;
    // "-" when the automatic backup is off.
    QString backupFolder() const;

    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    bool endRequested() const { return m_endRequested; }

Q_SIGNALS:
    void programEndRequested();

public Q_SLOTS:
    void MemoPass();
    void StoreAdminFields();
    void ChangeServerPath();
    void ClearServerPath();
    void ChangeBackupPath();
    void ClearBackupPath();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QString chooseFolder(const QString& title, const QString& shown);
    void writeFailed(const QString& title, const QString& file, const QString& error);
    void requestEnd();

    common::ui::Feedback& m_feedback;
    // The program's folders, decided at start after the window was made.
    const Folders& m_folders;
    FolderChooser m_chooseFolder;
    bool m_endRequested = false;

    QComboBox* m_tipLocC = nullptr;
    QComboBox* m_judetC = nullptr;
    QLineEdit* m_comunaE = nullptr;
    QLineEdit* m_cfe = nullptr;
    QLineEdit* m_primarE = nullptr;
    QLineEdit* m_secretarE = nullptr;
    QCheckBox* m_autoArenda = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QPushButton* m_memoPass = nullptr;
    QLabel* m_caleServer = nullptr;
    QLabel* m_caleSalvari = nullptr;
    QToolButton* m_serverB = nullptr;
    QToolButton* m_serverDelB = nullptr;
    QToolButton* m_salvariB = nullptr;
    QToolButton* m_salvariDelB = nullptr;
    QPushButton* m_memoreaza = nullptr;
    QPushButton* m_renunt = nullptr;
};

} // namespace store::ui
