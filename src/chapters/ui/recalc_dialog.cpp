/*
 * Builds the recalculation dialog. Four choice lists, each of which may choose "any", pick
 * households by locality, register type, volume and position, and two check boxes pick the
 * chapters. Execute must come after construction: it refills the lists from the database,
 * preselects the household it is given and the chapters saved by the last run, then runs modally.
 * Recalculeaza checks the chapter choice and saves it under the context's `where`. It then runs
 * Recalculate through RunCommand with the filter read from the lists, drives the progress bar, and
 * leaves the dialog open for another run.
 */
#include "chapters/ui/recalc_dialog.h"

#include "common/any_choice.h"
#include "common/distinct_values.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "common/ui/household_choice.h"
#include "common/ui/run_command.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace chapters::ui {

namespace {

QComboBox* choiceList(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Keeps the list about twelve characters wide even while it is still empty, before Execute
    // fills it.
    combo->setMinimumContentsLength(12);
    return combo;
}

// Gives -1 when the list chooses nothing. A chosen text that is not a number gives 0, because
// toLongLong returns 0 when it fails.
qint64 numberOf(const QComboBox* combo)
{
    const std::optional<QString> chosen = common::ui::AnyChoiceValue(combo);
    return chosen ? chosen->toLongLong() : -1;
}

} // namespace

TRecalcSelect::TRecalcSelect(dbase::Database& db, common::ui::Feedback& feedback, const SaveContext& context,
                             int year, QWidget* parent)
    : QDialog(parent), m_db(db), m_feedback(feedback), m_context(context), m_year(year)
{
    setObjectName(QStringLiteral("TRecalcSelect"));
    setWindowTitle(QStringLiteral("Recalculare"));
    m_localit = choiceList(this, QStringLiteral("Localit"));
    m_tip = choiceList(this, QStringLiteral("Tip"));
    m_volum = choiceList(this, QStringLiteral("Volum"));
    m_poz = choiceList(this, QStringLiteral("Poz"));
    m_cap2aR = new QCheckBox(QStringLiteral("Capitolul 2 a)"), this);
    m_cap2aR->setObjectName(QStringLiteral("Cap2aR"));
    m_cap3R = new QCheckBox(QStringLiteral("Capitolul 3"), this);
    m_cap3R->setObjectName(QStringLiteral("Cap3R"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Progres"));
    // Hidden until a run starts, so an idle dialog shows only the choices.
    m_bar->setVisible(false);
    m_recalculeaza = new QPushButton(QStringLiteral("&Recalculeaza"), this);
    m_recalculeaza->setObjectName(QStringLiteral("Recalculeaza"));
    m_inchide = new QPushButton(QStringLiteral("&Inchide"), this);
    m_inchide->setObjectName(QStringLiteral("Inchide"));

    auto* households = new QGroupBox(QStringLiteral("Alegeti gospodariile la care recalculam"), this);
    auto* lists = new QVBoxLayout(households);
    lists->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Localitatea"), m_localit, 1}}));
    lists->addLayout(common::ui::FieldLine(this, {{QStringLiteral("TIP"), m_tip, 1}}));
    lists->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Volumul"), m_volum, 1}}));
    lists->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Pozitia"), m_poz, 1}}));
    common::ui::AlignFirstLabels(lists);
    auto* chapters = new QGroupBox(QStringLiteral("Alegeti ce capitole sa recalculam"), this);
    auto* boxes = new QHBoxLayout(chapters);
    boxes->addWidget(m_cap2aR);
    boxes->addWidget(m_cap3R);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_recalculeaza);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        common::ui::NewHeader(this, QStringLiteral("Recalculare Cap.2 a) si Cap.3 dupa Cap.2 b)")));
    layout->addWidget(households);
    layout->addWidget(chapters);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_recalculeaza, &QPushButton::clicked, this, &TRecalcSelect::RecalculeazaClick);
    // Inchide only closes; it ends the exec() that Execute started.
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs on every Execute, so localities, volumes and positions added since the last opening appear.
// Register types are the fixed texts 1 to 4.
void TRecalcSelect::fillLists()
{
    using common::ui::SetAnyChoices;
    SetAnyChoices(m_localit,
                  common::DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT")));
    SetAnyChoices(m_tip, common::RegisterTypeTexts());
    SetAnyChoices(m_volum, common::DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("VOLUM")));
    SetAnyChoices(m_poz, common::DistinctValues(m_db, QStringLiteral("IDENTIFICARE"), QStringLiteral("POZ")));
}

void TRecalcSelect::Execute(const QString& locality, int type, qint64 volume, qint64 position)
{
    fillLists();
    using common::ui::SelectChoice;
    SelectChoice(m_localit, locality);
    // An unknown type (0 or below) and a negative volume or position become an empty text. These
    // are the same "nothing chosen" values that filter() produces.
    SelectChoice(m_tip, type > 0 ? QString::number(type) : QString());
    SelectChoice(m_volum, volume >= 0 ? QString::number(volume) : QString());
    SelectChoice(m_poz, position >= 0 ? QString::number(position) : QString());
    // The chapters come from the last run's settings under the context's `where`, not from the
    // household shown.
    const RecalcChoice last = LoadRecalcChoice(m_context.where);
    m_cap2aR->setChecked(last.cap2a);
    m_cap3R->setChecked(last.cap3);
    // Hides a bar that an earlier run may have left visible.
    m_bar->setVisible(false);
    m_recalculeaza->setFocus();
    exec();
}

RecalcFilter TRecalcSelect::filter() const
{
    RecalcFilter f;
    f.locality = common::ui::AnyChoiceValue(m_localit).value_or(QString());
    // Type is clamped to 0, while volume and position keep -1. Example: "* indiferent *" on the
    // type list gives numberOf -1, and the filter stores type 0.
    f.type = int(qMax<qint64>(0, numberOf(m_tip)));
    f.volume = numberOf(m_volum);
    f.position = numberOf(m_poz);
    return f;
}

RecalcChoice TRecalcSelect::choice() const
{
    RecalcChoice c;
    c.cap2a = m_cap2aR->isChecked();
    c.cap3 = m_cap3R->isChecked();
    return c;
}

void TRecalcSelect::RecalculeazaClick()
{
    const RecalcChoice chosen = choice();
    const common::CommandResult checked = CheckRecalcChoice(chosen);
    // A refused chapter choice shows its notice; nothing is saved or run, and the dialog stays as
    // it was.
    if (!checked.done()) {
        common::ui::ShowNotice(m_feedback, checked.notice, this);
        return;
    }
    // Saved before the run, so the choice is remembered even when the run fails.
    SaveRecalcChoice(m_context.where, chosen);
    const RecalcFilter selected = filter();
    // Disables the whole dialog for the run, so no button or list can change while Recalculate
    // works.
    setEnabled(false);
    m_bar->setValue(0);
    m_bar->setVisible(true);
    // Sets the maximum on every call, since the total is known only to Recalculate. Example: done
    // 30 of total 120 shows 25%. processEvents repaints the bar but lets no user input through.
    const auto progress = [this](qint64 done, qint64 total) {
        m_bar->setMaximum(int(total));
        m_bar->setValue(int(done));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const common::CommandResult result =
        common::ui::RunCommand(m_feedback, this, [&](const common::Answers& answers) {
            return Recalculate(m_db, m_context, m_year, selected, chosen, answers, progress);
        });
    // Restored whatever the result, so the dialog stays usable after a failed or refused run.
    m_bar->setVisible(false);
    setEnabled(true);
    // Only a Done result shows the completion message.
    if (result.done()) {
        m_feedback.Mesaj(RecalcDoneTitle(), RecalcDoneText(), common::ButtonOK, common::KindInformatie);
    }
}

} // namespace chapters::ui
