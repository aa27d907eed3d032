/*
 * Runs the population record dialog and the person, street, PAID and accounting lists for the year
 * m_year gives. ShowPopulationRecord fills the household choice's localities, resets the criteria
 * and exec()s. ArataListaClick turns the controls into a PopulationSelection and writes the
 * record. The other methods ask nothing: each opens a ContorProgress on the shared feedback and
 * calls one writer with the report places. It then passes the result to ShowReportEnd with its
 * title and the text to show for a written file. The street lists take the settings instead of the
 * year.
 */
#include "documents/ui/population_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "documents/accounting.h"
#include "documents/paid.h"
#include "documents/population.h"
#include "documents/ui/report_feedback.h"
#include "platform/clock.h"
#include "store/process_state.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents::ui {

using namespace common;
using namespace common::ui;

namespace {

// Success text shared by the lists that report their written file in these words.
const QString kListWritten = QStringLiteral("Lista a fost scrisa in\r");

} // namespace

TEviPop::TEviPop(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
                 std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent)
    : FieldDialog(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open)), m_households(this, HouseholdChoice::Locality)
{
    setObjectName(QStringLiteral("TEviPop"));
    setWindowTitle(QStringLiteral("Evidenta Populatiei"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(NewHeader(this, QStringLiteral("Criterii de alegere a persoanelor")));
    // Items follow PersonSex Any, Male, Female, because ArataListaClick casts the index straight
    // back to PersonSex; reordering them would select the wrong sex.
    m_Sex = NewChoiceCombo(
        this, QStringLiteral("Sex"),
        {PersonSexText(PersonSex::Any), PersonSexText(PersonSex::Male), PersonSexText(PersonSex::Female)});
    // Both dates start at NoBirthBound; ShowPopulationRecord sets the end date to today on each
    // showing.
    m_Data0 = NewDateField(this, QStringLiteral("Data0"), NoBirthBound());
    m_Data1 = NewDateField(this, QStringLiteral("Data1"), NoBirthBound());
    auto* chosen = new QVBoxLayout;
    chosen->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_households.locality(), 0}}));
    chosen->addLayout(FieldLine(this, {{QStringLiteral("Sex"), m_Sex, 0}}));
    AlignFirstLabels(chosen);
    layout->addLayout(chosen);
    auto* born = NewBoldLabel(this, QStringLiteral("Data nasterii"));
    layout->addWidget(born);
    layout->addLayout(FieldLine(this, {{QStringLiteral("incepand cu data de"), m_Data0, 0},
                                       {QStringLiteral("terminand cu data de"), m_Data1, 0}}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_show = NewDialogButton(this, QStringLiteral("&Arata Lista"));
    m_show->setObjectName(QStringLiteral("ArataListaB"));
    auto* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    buttons->addWidget(m_show);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    SetTabChain({m_households.locality(), m_Sex, m_Data0, m_Data1, m_show, cancel});
    SetDateRangeEnter(m_Data0, m_Data1, m_show);

    connect(m_show, &QPushButton::clicked, this, &TEviPop::ArataListaClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ReportPlaces TEviPop::places() const
{
    // Program, data and machine-temporary folders, given to every writer below.
    return {m_state.folders.programDir, m_state.folders.dataDir, m_state.folders.machineTemp};
}

void TEviPop::ShowPopulationRecord()
{
    // The population record lists households with domicile in the locality.
    m_households.fill(m_db, 1);
    // Every showing starts from any sex and a birth range from NoBirthBound to today, whatever the
    // previous showing chose.
    m_Sex->setCurrentIndex(0);
    m_Data0->setDate(NoBirthBound());
    m_Data1->setDate(platform::now().date());
    m_households.locality()->setFocus();
    exec();
}

void TEviPop::ArataListaClick()
{
    PopulationSelection selection;
    // With no locality chosen, an empty string is passed.
    selection.locality = m_households.chosenLocality().value_or(QString());
    // The index maps to PersonSex only because of the item order set in the constructor.
    selection.sex = PersonSex(m_Sex->currentIndex());
    selection.bornFrom = m_Data0->date();
    selection.bornTo = m_Data1->date();
    ContorProgress progress(m_feedback);
    // Disabled while writing so the criteria cannot change during the report.
    setEnabled(false);
    const ReportResult result = WritePopulationRecord(m_db, places(), m_year(), selection, &progress, m_open);
    setEnabled(true);
    // With nothing to list the clerk may choose again.
    if (result.done()) {
        // Accepting ends the exec() in ShowPopulationRecord; the result is reported below whether
        // or not the list was written.
        accept();
    }
    ShowReportEnd(m_feedback, result, QStringLiteral("Evidenta populatiei"), kListWritten);
}

void TEviPop::ListPersonsByBirth(const QDate& first, const QDate& last)
{
    ContorProgress progress(m_feedback);
    // `first` and `last` go to the writer as given; this dialog's date fields are not used.
    ShowReportEnd(m_feedback, WritePersonsByBirth(m_db, places(), m_year(), first, last, &progress, m_open),
                  QStringLiteral("Lista persoane dupa varsta"), kListWritten);
}

void TEviPop::ListFamilySizes()
{
    ContorProgress progress(m_feedback);
    ShowReportEnd(m_feedback, WriteFamilySizes(m_db, places(), m_year(), &progress, m_open),
                  QStringLiteral("Centralizator Familii"), kListWritten);
}

void TEviPop::ListStreetsByHousehold()
{
    ContorProgress progress(m_feedback);
    // Both street lists are built from the settings and the database, not from the year.
    ShowReportEnd(m_feedback, WriteStreetsByHousehold(m_db, places(), m_state.settings(), &progress, m_open),
                  QStringLiteral("Nomenclator stradal"), QStringLiteral("Nomenclatorul a fost scris in\r"));
}

void TEviPop::ListStreets()
{
    ContorProgress progress(m_feedback);
    ShowReportEnd(m_feedback, WriteStreets(m_db, places(), m_state.settings(), &progress, m_open),
                  QStringLiteral("Nomenclator stradal"), QStringLiteral("Nomenclatorul a fost scris in\r"));
}

void TEviPop::MakePaidList()
{
    ContorProgress progress(m_feedback);
    ShowReportEnd(
        m_feedback, WritePaidList(m_db, places(), m_state.settings(), m_year(), &progress, m_open),
        QStringLiteral("Raport PAID"),
        QStringLiteral("Fisierul de Raportat este in Excel.\rSalvati-l unde vreti de la File > Save As.\r"
                       "Modificarile pe care le faceti in el, NU se memoreaza in program!\r"));
}

void TEviPop::AccountingLandAndBuildings()
{
    ContorProgress progress(m_feedback);
    // The three accounting reports differ only in the AccountingReport kind and the title shown.
    ShowReportEnd(m_feedback,
                  WriteAccountingReport(m_db, places(), m_year(), AccountingReport::LandAndBuildings,
                                        &progress, m_open),
                  QStringLiteral("Raport Contabilitate"), QStringLiteral("Raportul a fost scris in\r"));
}

void TEviPop::AccountingLand()
{
    ContorProgress progress(m_feedback);
    ShowReportEnd(m_feedback,
                  WriteAccountingReport(m_db, places(), m_year(), AccountingReport::Land, &progress, m_open),
                  QStringLiteral("Raport Terenuri"), QStringLiteral("Raportul a fost scris in\r"));
}

void TEviPop::AccountingBuildings()
{
    ContorProgress progress(m_feedback);
    ShowReportEnd(
        m_feedback,
        WriteAccountingReport(m_db, places(), m_year(), AccountingReport::Buildings, &progress, m_open),
        QStringLiteral("Raport Constructii"), QStringLiteral("Raportul a fost scris in\r"));
}

} // namespace documents::ui
