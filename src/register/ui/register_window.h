#pragma once

#include "common/ui/coalescing.h"
#include "register/command.h"
#include "register/person_search.h"
#include "register/ui/register_host.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace reg::ui {

class PositionsModel;
class TModiROL;
class TOpisOrd;
class TVolAdd;

// "Evidenta gospodarii": the positions of one volume, chosen by locality,
// register type and volume, the position under the cursor in a header
// panel, and the 23 pages of the register for it.
class TEvidente : public QDialog, public RegisterHost, private Progress
{
    Q_OBJECT
public:
    static constexpr int PageCount = 23;
    // Pages 4 to 23 hold the chapters.
    static constexpr int FirstChapterPage = 4;
    // The caption of a page's button, as the list of pages shows it.
    static QString chapterCaption(int number);

    TEvidente(RegisterServices& services, TVolAdd& volAdd, TModiROL& modiROL, TOpisOrd& opisOrd,
              QWidget* parent = nullptr);
    ~TEvidente() override;

    // Where the pages plug in: pages 2 and 3 are the register's own, the
    // chapter pages come from the layers above, through the program (which
    // owns every window). The window owns the pages given; a page not given
    // stays blank.
    void setPage(int number, RegisterPage* page);
    // The import from the predecessor program, asked at every opening: it
    // offers to resume an unfinished import, or on an empty register to
    // import; true when an import was carried out (the window is then not
    // shown this time).
    void setPredecessorImport(std::function<bool()> offer) { m_offerImport = std::move(offer); }
    // The person search; true when a person was chosen.
    void setPersonSearch(std::function<bool(PersonChoice*)> search) { m_personSearch = std::move(search); }
    // The certificate dialog for the position under the cursor.
    void setCertificateOpener(std::function<void(const PositionRecord&)> open);

    // Prepares the window and shows it modally; returns once it closed.
    void OpenRegister();
    // The preparation alone (the window is shown by the caller); false when
    // an import was carried out instead.
    bool prepare();
    // What OpenRegister does once the window closed.
    void finish();

    void SelectVolume(const QString& locality, int type, qint64 volume);
    void RequeryPositions();
    void ShowChapterPage(int number);
    void CloseChapterQuery();
    int currentPage() const { return m_currentPage; }

    void BeginProgress(int maximum);
    void StepProgress();
    void EndProgress();

    // RegisterHost
    RegisterServices& services() override { return m_services; }
    const PositionRecord* currentPosition() const override;
    void requeryPositions(qint64 idid) override;
    void refreshMembersMemo() override;
    Progress& progress() override { return *this; }

    // The widgets, for the keyboard and for tests.
    QTableView* grid() const { return m_grid; }
    QComboBox* localityCombo() const { return m_localitC; }
    QComboBox* typeCombo() const { return m_tipRAC; }
    QComboBox* volumeCombo() const { return m_volumC; }
    QAbstractButton* chapterButton(int number) const;
    QPlainTextEdit* membersMemo() const { return m_membersMemo; }
    QPushButton* commandButton(const QString& objectName) const;
    QString shownCount() const;
    QString headerText() const;

public Q_SLOTS:
    // The commands of page 1.
    void AddVolume();
    void ModifyVolume();
    void DeleteVolume();
    void AddPosition();
    void ModifyPosition();
    void DeletePosition();
    void FindPerson();
    void Certificate();
    void VolumeIndex();
    void Renumber();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Progress
    void begin(int maximum) override { BeginProgress(maximum); }
    void step() override { StepProgress(); }
    void end() override { EndProgress(); }

    void build();
    QWidget* buildHeader();
    QWidget* buildPositionsPage();
    QWidget* buildChapterButtons();
    QWidget* blankPage(int number);

    void applyReadOnlyMode();
    void fillLocalities();
    void localityChanged();
    void typeChanged();
    void volumeChanged();
    void runCascade(int from);
    void fillTypes();
    void fillVolumes();
    VolumeKey selectedVolume() const;
    int currentRow() const;
    void goToRow(int row);
    void goToIdid(qint64 idid);
    void positionsOpened();
    void cursorMoved();
    void showHeader(const PositionRecord* record);
    void chapterClicked();
    // Shows the next (1) or previous (-1) page that can be shown, around
    // the list.
    void stepChapter(int step);
    void loadPage(int number);
    RegisterPage* page(int number) const;
    CommandContext context() { return m_services.commandContext(this); }
    QStringList localities() const;
    // After a volume was deleted: the localities anew, from the first.
    void afterVolumeDeleted();

    RegisterServices& m_services;
    TVolAdd& m_volAdd;
    TModiROL& m_modiROL;
    TOpisOrd& m_opisOrd;
    std::function<bool()> m_offerImport;
    std::function<bool(PersonChoice*)> m_personSearch;
    std::function<void(const PositionRecord&)> m_openCertificate;

    int m_currentPage = 0;
    int m_progressDepth = 0;
    QPointer<QWidget> m_focusBeforeProgress;
    bool m_cascading = false;
    bool m_scrollDetached = false;
    common::ui::Coalescing m_scrollGuard;
    common::ui::Coalescing m_pageGuard;
    common::ui::Coalescing m_requeryGuard;

    PositionsModel* m_model = nullptr;
    QLabel* m_nameL = nullptr;
    QLabel* m_localityL = nullptr;
    QLabel* m_typeL = nullptr;
    QLabel* m_volumeL = nullptr;
    QLabel* m_positionL = nullptr;
    QPlainTextEdit* m_membersMemo = nullptr;
    QComboBox* m_localitC = nullptr;
    QComboBox* m_tipRAC = nullptr;
    QComboBox* m_volumC = nullptr;
    QLabel* m_pozAfis = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_commands = nullptr;
    QButtonGroup* m_chapterGroup = nullptr;
    QList<QPushButton*> m_chapterButtons;
    QStackedWidget* m_pages = nullptr;
    QList<RegisterPage*> m_registerPages; // index n-1, null for page 1 and empty pages
    QWidget* m_progressPanel = nullptr;
    QProgressBar* m_bar = nullptr;
};

} // namespace reg::ui
