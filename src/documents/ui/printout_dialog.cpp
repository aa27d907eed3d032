/*
 * Lets the user pick one register position and then prints it. prepare refills the locality and
 * volume lists from the VOLUME table, keeping the earlier choice when it is still listed, and
 * loads the stored start row. request reads every box into a PrintoutRequest. ShowRegisterPrintout
 * runs prepare, shows the dialog and, once MemoButClick has found the position and accepted, calls
 * PrintPosition, which stores the start row back, prints with the progress window and opens what
 * was written. m_busy makes MemoButClick do nothing while a print runs.
 */
#include "documents/ui/printout_dialog.h"

#include "common/distinct_values.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "common/ui/run_command.h"
#include "platform/shell_open.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents::ui {

using namespace common::ui;

TSelRAL::TSelRAL(dbase::Database& db, Feedback& feedback, QWidget* parent)
    : QDialog(parent), m_db(db), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TSelRAL"));
    setWindowTitle(QStringLiteral("Listare Registru Agricol"));
    m_localitC = new QComboBox(this);
    m_localitC->setObjectName(QStringLiteral("LocalitC"));
    m_tipRAC = NewChoiceCombo(this, QStringLiteral("TipRAC"), {"1", "2", "3", "4"});
    m_volumC = new QComboBox(this);
    m_volumC->setObjectName(QStringLiteral("VolumC"));
    m_pozitia0 = new QLineEdit(this);
    m_pozitia0->setObjectName(QStringLiteral("Pozitia0"));
    // The validator accepts negative positions, from -99999 up to 999999, while the start row box
    // below takes only 0 to 999999.
    m_pozitia0->setValidator(new QIntValidator(-99999, 999999, m_pozitia0));
    SetWidthChars(m_pozitia0, 8);
    m_alonja1 = new QLineEdit(this);
    m_alonja1->setObjectName(QStringLiteral("Alonja1"));
    m_alonja1->setValidator(new QIntValidator(0, 999999, m_alonja1));
    SetWidthChars(m_alonja1, 8);
    m_list2Pag = new QCheckBox(QStringLiteral("Listeaza doar primele doua pagini"), this);
    m_list2Pag->setObjectName(QStringLiteral("List2Pag"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_localitC, 1}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Tip registru"), m_tipRAC},
                                       {QStringLiteral("Volumul"), m_volumC},
                                       {QStringLiteral("Pozitia"), m_pozitia0}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("La Cap.2b) incepand cu Cod Rand"), m_alonja1}}));
    layout->addWidget(m_list2Pag);
    auto* buttons = new QHBoxLayout;
    QPushButton* list = NewDialogButton(this, QStringLiteral("&Listeaza"));
    list->setObjectName(QStringLiteral("MemoBut"));
    QPushButton* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    cancel->setObjectName(QStringLiteral("Renunt"));
    buttons->addStretch();
    buttons->addWidget(list);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(list, &QPushButton::clicked, this, &TSelRAL::MemoButClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the position presses "&Listeaza".
    connect(m_pozitia0, &QLineEdit::returnPressed, this, &TSelRAL::MemoButClick);
    SetTabChain({m_localitC, m_tipRAC, m_volumC, m_pozitia0, m_alonja1, m_list2Pag, list});
}

void TSelRAL::prepare(const store::SettingsLocation& where, int year)
{
    m_where = where;
    m_year = year;
    // The current texts are read before the lists are cleared, because clear() drops them. They
    // are restored below only if the refilled lists still hold them; otherwise the first item
    // stays chosen.
    const QString locality = m_localitC->currentText();
    const QString volume = m_volumC->currentText();
    m_localitC->clear();
    m_localitC->addItems(common::DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT")));
    m_volumC->clear();
    // Volumes are sorted as numbers, not as text: the values "10", "2" and "9" are listed as 2, 9,
    // 10. A value that is not a number becomes 0.
    QList<int> volumes;
    for (const QString& v : common::DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("VOLUM"))) {
        volumes << v.toInt();
    }
    std::sort(volumes.begin(), volumes.end());
    for (int v : std::as_const(volumes)) {
        m_volumC->addItem(QString::number(v));
    }
    if (m_localitC->findText(locality) >= 0) {
        m_localitC->setCurrentText(locality);
    }
    if (m_volumC->findText(volume) >= 0) {
        m_volumC->setCurrentText(volume);
    }
    // Each prepare shows the start row last stored for this place, so the value saved by the
    // previous PrintPosition comes back.
    m_alonja1->setText(QString::number(ContinuationRow(where)));
}

PrintoutRequest TSelRAL::request() const
{
    PrintoutRequest r;
    r.locality = m_localitC->currentText();
    r.type = m_tipRAC->currentText().toInt();
    r.volume = m_volumC->currentText().toInt();
    r.position = m_pozitia0->text().toInt();
    r.year = m_year;
    // Empty or zero start row text gives 0 from toInt, which is raised to 1: "" becomes row 1 and
    // "15" stays 15. Empty type, volume or position boxes read as 0.
    r.fromRow = qMax(1, m_alonja1->text().toInt());
    r.twoPages = m_list2Pag->isChecked();
    return r;
}

void TSelRAL::MemoButClick()
{
    // Enter in the position box also leads here, so this guard keeps a search from starting while
    // PrintPosition runs.
    if (m_busy) {
        return;
    }
    qint64 idid = 0;
    const common::CommandResult found = RunCommand(
        m_feedback, this, [&](const common::Answers&) { return FindPosition(m_db, request(), &idid); });
    // Only a finished search closes the dialog; otherwise the dialog stays open so the choice can
    // be corrected.
    if (found.done()) {
        accept();
    }
}

QString TSelRAL::PrintPosition(const PrintoutPlaces& places)
{
    m_busy = true;
    // The row is stored before printing, so it is kept even when the print fails.
    StoreContinuationRow(m_where, request().fromRow);
    // The progress window gets 24 steps. Each progress text from the print replaces the shown text
    // and advances one step.
    m_feedback.ContorShow(QStringLiteral("Pregatesc datele..."), 24);
    const PrintoutResult result = RunCommand(m_feedback, this, [&](const common::Answers&) {
        return documents::PrintPosition(m_db, places, request(), {}, [this](const QString& text) {
            m_feedback.ContorText(text);
            m_feedback.ContorStep();
        });
    });
    m_feedback.ContorHide();
    m_busy = false;
    // The document and the workbook are each opened when their path is set. After
    // setOpenDocuments(false) neither is opened, but the document path is still returned.
    if (m_openDocuments) {
        if (!result.document.isEmpty()) {
            platform::openWithShell(result.document);
        }
        if (!result.workbook.isEmpty()) {
            platform::openWithShell(result.workbook);
        }
    }
    return result.document;
}

void TSelRAL::ShowRegisterPrintout(const PrintoutPlaces& places, const store::SettingsLocation& where,
                                   int year)
{
    prepare(where, year);
    m_pozitia0->setFocus();
    // Printing happens only after the dialog was accepted, which in this code only MemoButClick
    // does; "&Renunt" prints nothing.
    if (exec() == QDialog::Accepted) {
        PrintPosition(places);
    }
}

} // namespace documents::ui
