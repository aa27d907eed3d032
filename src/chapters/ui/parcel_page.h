#pragma once

#include "chapters/parcel_record.h"
#include "register/ui/register_host.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace reg::ui {
class TEvidente;
class TOmFind;
} // namespace reg::ui

namespace chapters::ui {

class TParcelaAdd;

// Page 5 of the register window: the parcels of Cap.2b of the household
// under the cursor in the year of the main window, the selected parcel's
// details, and the commands on them.
class ParcelPage : public reg::ui::RegisterPage
{
    Q_OBJECT
public:
    // "Alege" and "M&uta parcela": a household chosen through the person
    // search; false when none was.
    using HouseholdSearch = std::function<bool(qint64* idid, QString* name)>;
    // A file chosen in an open-file dialog (title, start); empty when none.
    using FilePicker = std::function<QString(const QString& title, const QString& start)>;
    // Shows a document with the desktop.
    using Opener = std::function<void(const QString& path)>;

    ParcelPage(reg::ui::RegisterHost& host, QWidget* parent = nullptr);
    ~ParcelPage() override;

    void loadPosition(const reg::ui::PositionRecord* position) override;
    void closePage() override;
    void applyReadOnly(bool readOnly) override;

    void setHouseholdSearch(HouseholdSearch search);
    void setFilePicker(FilePicker picker) { m_pickFile = std::move(picker); }
    void setOpener(Opener opener) { m_open = std::move(opener); }

    QTableView* list() const { return m_list; }
    TParcelaAdd& dialog() const { return *m_dialog; }
    const QList<Parcel>& parcels() const { return m_parcels; }
    // The parcel under the cursor; -1 with none.
    int currentRow() const;
    QPushButton* button(const QString& objectName) const;
    QString detail(const QString& objectName) const;

public Q_SLOTS:
    void AdaugaParcela();
    void ModificaParcela();
    void StergeParcela();
    void MutaParcela();
    void Recalculeaza();
    void Tipareste();
    void AlegePoza();
    void StergePoza();
    void ArataPoza();

private:
    void build();
    // Reopens the list and puts the cursor on the parcel numbered `rand`
    // (the last one when there is no such parcel).
    void reload(qint64 rand);
    void showSelected();
    // The parcel to select once the current one is gone: the next one, the
    // previous one for the last, none for the only one.
    qint64 neighbourRand() const;
    bool autoArenda() const;

    reg::ui::RegisterHost& m_host;
    HouseholdSearch m_search;
    FilePicker m_pickFile;
    Opener m_open;
    TParcelaAdd* m_dialog = nullptr;
    qint64 m_idid = -1;
    int m_year = 0;
    QList<Parcel> m_parcels;
    bool m_readOnly = false;

    QStandardItemModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    QWidget* m_commands = nullptr;
    QLabel* m_act = nullptr;
    QLabel* m_nrAct = nullptr;
    QLabel* m_data = nullptr;
    QPlainTextEdit* m_titulari = nullptr;
    QPlainTextEdit* m_mentiuni = nullptr;
    QLabel* m_vecN = nullptr;
    QLabel* m_vecS = nullptr;
    QLabel* m_vecE = nullptr;
    QLabel* m_vecV = nullptr;
    QLabel* m_poza = nullptr;
    QLabel* m_arendas = nullptr;
    QPushButton* m_alegePoza = nullptr;
    QPushButton* m_stergePoza = nullptr;
    QPushButton* m_arataPoza = nullptr;
    QPushButton* m_tipareste = nullptr;
};

// Puts the parcel page (page 5) into the register window, its household
// search through `search`.
void InstallParcelPage(reg::ui::TEvidente& window, reg::ui::TOmFind& search);

} // namespace chapters::ui
