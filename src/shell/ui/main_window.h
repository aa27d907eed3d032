#pragma once

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

namespace dbase {
class Database;
}

namespace store {
struct ProcessState;
}

namespace common::ui {
class Feedback;
}

namespace shell::ui {

using common::ui::Feedback;
struct ProgramWindows;

// What the main window's buttons and menu items open. Each is connected by
// the application once its window exists; until then the item is disabled.
enum class MainAction
{
    Register,
    Parcels,
    PopulationRegister,
    FamilyCentraliser,
    TotalsPerChapter,
    PropertyTitleList,
    AccountingCumulated,
    AccountingLand,
    AccountingBuildings,
    StatisticalForm,
    AssetLists,
    PositionRepertory,
    StreetsByHouseholds,
    StreetsByStreets,
    PaidList,
    PrintRegister,
    Suggestions,
    ForeignImport,
    ChangeHistory,
    Administration,
    RegisterCheck
};

// The main window: a bar across the top of the screen with the buttons that
// open everything else, the reference year, and the login that decides
// between full access and read-only access.
class TForm3 : public QMainWindow
{
    Q_OBJECT
public:
    TForm3(store::ProcessState& state, dbase::Database& db, ProgramWindows& windows,
           QWidget* parent = nullptr);
    ~TForm3() override;

    // Connections to the other windows.
    void setOpener(MainAction action, std::function<void()> open);
    void setAdminOpener(std::function<void()> open)
    {
        setOpener(MainAction::Administration, std::move(open));
    }
    void setLogViewOpener(std::function<void()> open)
    {
        setOpener(MainAction::ChangeHistory, std::move(open));
    }
    // The backup dialog; true when it restored a save (the program then ends).
    void setBackupOpener(std::function<bool()> open);
    // Adding data from a save; true when data was added.
    void setAddFromSave(std::function<bool()> add);
    void setPersonsByAgeList(std::function<void(const QDate& first, const QDate& second)> list);
    // The year-copy dialog gives the years; the copy runs once confirmed.
    void setYearCopy(std::function<bool(QString* from, QString* to)> choose,
                     std::function<void(const QString& from, const QString& to)> copy);
    void setVineCopy(std::function<void(const QString& year)> copy);
    void setExcelImport(std::function<bool()> choose, std::function<void()> import);
    // Whether the council's name is filled in (asking for it when not).
    void setCouncilNameCheck(std::function<bool()> check);
    // Whether the typed text is the administrator password.
    void setPasswordCheck(std::function<bool(const QString& typed)> check);

    // The text of the year box: the reference year of every chapter.
    QString selectedYear() const;
    void setStatusText(const QString& text);

    // Prepares the window and shows it; closed() is emitted once it has
    // closed and the closing work (year, history, backup) is done.
    void RunMainWindow();
    // Ends the program after a restore or a change of server: the data under
    // the program changed, so nothing is asked and nothing saved.
    void endWithoutQuestions();
    void UnlockMainWindow();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Gate
    {
        None,
        DisabledReadOnly,  // greyed in read-only mode
        RefusedReadOnly,   // refused with a message in read-only mode
        FullAccessRequired // refused with a message without full access
    };
    struct Item
    {
        QAction* action = nullptr;
        Gate gate = Gate::None;
        QString refusalTitle;
        std::function<bool()> ready;
        // Still works while a table is damaged.
        bool inRepair = false;
    };

    QToolButton* addButton(const QString& name, const QString& text, const QString& hint, const QIcon& icon);
    void buildBar();
    void buildMenus();
    void buildPopupMenu1();
    void buildPopupMenu2();
    QAction* addItem(QMenu* menu, const QString& text, Gate gate, const QString& refusalTitle,
                     std::function<bool()> ready, std::function<void()> run);
    QAction* addOpenerItem(QMenu* menu, const QString& text, Gate gate, const QString& refusalTitle,
                           MainAction action);
    QAction* addCarriedItem(QMenu* menu, const QString& text, Gate gate, bool document,
                            const QString& fileName);
    bool passesGate(const Item& item);
    void refuseWithoutPassword(const QString& title);
    void updateItems();
    bool hasOpener(MainAction action) const;
    void open(MainAction action);
    void openCarried(bool document, const QString& fileName);

    void MBut1Click();
    void MButPClick();
    void MButAdmClick();
    void BackupClick();
    void AddFromSaveClick();
    void PersonsByAgeClick();
    void YearCopyClick();
    void VineCopyClick();
    void ExcelImportClick();

    void FormClose();
    void finishRun();
    void exitBackup();
    bool loggedIn() const;
    QString autoBackupFolder() const;
    // A line of the change history; a failure is shown to the clerk.
    void writeHistory(const QString& action);
    Feedback& feedback() const;

    store::ProcessState& m_state;
    dbase::Database& m_db;
    ProgramWindows& m_windows;

    QToolButton* m_MBut1 = nullptr;
    QToolButton* m_MButP = nullptr;
    QToolButton* m_MBut2 = nullptr;
    QToolButton* m_MBut3 = nullptr;
    QToolButton* m_MButAdm = nullptr;
    QToolButton* m_ModelF = nullptr;
    QComboBox* m_Anul = nullptr;
    QMenu* m_PopupMenu1 = nullptr;
    QMenu* m_PopupMenu2 = nullptr;
    QLabel* m_modePanel = nullptr;
    QList<Item> m_items;

    QMap<MainAction, std::function<void()>> m_openers;
    std::function<bool()> m_backup;
    std::function<bool()> m_addFromSave;
    std::function<void(const QDate&, const QDate&)> m_personsByAge;
    std::function<bool(QString*, QString*)> m_chooseYears;
    std::function<void(const QString&, const QString&)> m_copyYear;
    std::function<void(const QString&)> m_vineCopy;
    std::function<bool()> m_chooseImport;
    std::function<void()> m_import;
    std::function<bool()> m_councilNameCheck;
    std::function<bool(const QString&)> m_passwordCheck;

    bool m_AutoBackupWanted = false;
    bool m_running = false;
    bool m_endingQuietly = false;
};

} // namespace shell::ui
