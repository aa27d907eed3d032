/*
 * Collects the years, the position filters and the chapters for copying register data from one
 * year to another, and runs the copy. RunYearCopyDialog refills the four filter lists from the
 * database, resets both years to the first and runs the dialog. "&Copie" builds the choice and
 * checks it through CheckYearCopy, closing the dialog only when that check is done. CopyYear reads
 * the same widgets through choice, so it copies what the accepted dialog showed, with a counter of
 * one step per chapter. Each filter list starts with "* toate *", which leaves that filter unset.
 */
#include "transfer/ui/year_copy_dialog.h"

#include "chapters/catalogue.h"
#include "common/distinct_values.h"
#include "common/ui/feedback.h"
#include "common/ui/run_command.h"
#include "store/process_state.h"
#include "transfer/vine_copy.h"
#include "transfer/year_copy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer::ui {

namespace {

const QString kAll = QStringLiteral("* toate *");

QComboBox* combo(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(140);
    return box;
}

// Item 0 is always kAll, so the list's own values start at index 1 and the box comes back to "all"
// on every fill.
void fill(QComboBox* box, const QStringList& values)
{
    box->clear();
    box->addItem(kAll);
    box->addItems(values);
    box->setCurrentIndex(0);
}

// Index 0 ("all") and -1 (an empty box) both give no value, so that filter is not applied.
std::optional<QString> chosen(const QComboBox* box)
{
    if (box->currentIndex() <= 0) {
        return std::nullopt;
    }
    return box->currentText();
}

} // namespace

TMutaAnF::TMutaAnF(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
                   QWidget* parent)
    : QDialog(parent), m_db(db), m_feedback(feedback), m_state(state)
{
    setWindowTitle(QStringLiteral("Muta datele de pe un An pe altul"));
    setObjectName(QStringLiteral("TMutaAnF"));

    m_dinAnul = combo(QStringLiteral("DinAnul"), this);
    m_inAnul = combo(QStringLiteral("InAnul"), this);
    // Both year lists hold FirstYear to LastYear in order, so index 0 is FirstYear.
    for (int year = chapters::FirstYear; year <= chapters::LastYear; ++year) {
        m_dinAnul->addItem(QString::number(year));
        m_inAnul->addItem(QString::number(year));
    }
    auto* years = new QHBoxLayout;
    years->addWidget(new QLabel(QStringLiteral("Copie datele din anul"), this));
    years->addWidget(m_dinAnul);
    years->addWidget(new QLabel(QStringLiteral("in anul"), this));
    years->addWidget(m_inAnul);
    years->addStretch();

    auto* positions = new QGroupBox(QStringLiteral("Alegeti ce pozitii sa copiem"), this);
    auto* positionGrid = new QGridLayout(positions);
    m_tipRA = combo(QStringLiteral("TipRA"), positions);
    m_localit = combo(QStringLiteral("Localit"), positions);
    m_volum = combo(QStringLiteral("Volum"), positions);
    m_poz = combo(QStringLiteral("Poz"), positions);
    const QList<std::pair<QString, QComboBox*>> filters{{QStringLiteral("TIP"), m_tipRA},
                                                        {QStringLiteral("Localitatea"), m_localit},
                                                        {QStringLiteral("Volumul"), m_volum},
                                                        {QStringLiteral("Pozitia"), m_poz}};
    for (int i = 0; i < filters.size(); ++i) {
        positionGrid->addWidget(new QLabel(filters.at(i).first, positions), 0, i);
        positionGrid->addWidget(filters.at(i).second, 1, i);
    }

    auto* chaptersBox = new QGroupBox(QStringLiteral("Alegeti ce capitole sa copiem"), this);
    auto* chapterGrid = new QGridLayout(chaptersBox);
    const QList<YearCopyChapter>& list = YearCopyChapters();
    // Splits the chapters into two columns, with the first one longer when the count is odd. With
    // 9 chapters, half is 5: boxes 0 to 4 fill column 0 and boxes 5 to 8 fill column 1.
    const int half = int(list.size() + 1) / 2;
    for (int i = 0; i < list.size(); ++i) {
        auto* box = new QCheckBox(list.at(i).caption, chaptersBox);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        // Boxes are checked only here, so a chapter unchecked once stays unchecked at the next use
        // of the dialog.
        box->setChecked(true);
        // m_boxes keeps the order of YearCopyChapters, and choice relies on that order to match
        // each box to its code.
        m_boxes << box;
        chapterGrid->addWidget(box, i % half, i / half);
    }

    m_copieB = new QPushButton(QStringLiteral("&Copie"), this);
    m_copieB->setObjectName(QStringLiteral("MemoBut"));
    m_copieB->setDefault(true);
    m_renuntB = new QPushButton(QStringLiteral("&Renunt"), this);
    m_renuntB->setObjectName(QStringLiteral("RenuntBut"));
    connect(m_copieB, &QPushButton::clicked, this, &TMutaAnF::MemoButClick);
    connect(m_renuntB, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_copieB);
    buttons->addWidget(m_renuntB);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(years);
    layout->addWidget(positions);
    layout->addWidget(chaptersBox);
    layout->addLayout(buttons);
}

void TMutaAnF::fillLists()
{
    // The types are the fixed values 1 to 4; the other three lists come from the database.
    fill(m_tipRA, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    fill(m_localit, common::DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT")));
    fill(m_volum, common::DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("VOLUM")));
    // Only positions whose ANULAT is not "DA" are offered.
    fill(m_poz, common::DistinctValues(m_db, QStringLiteral("IDENTIFICARE"), QStringLiteral("POZ"),
                                       QStringLiteral("ANULAT <> ?"), {QStringLiteral("DA")}));
}

bool TMutaAnF::RunYearCopyDialog(QString* from, QString* to)
{
    fillLists();
    // The years go back to the first at every use, while the chapter boxes keep their state.
    m_dinAnul->setCurrentIndex(0);
    m_inAnul->setCurrentIndex(0);
    m_dinAnul->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    // The years are written out only when both pointers are given.
    if (accepted && from && to) {
        *from = m_dinAnul->currentText();
        *to = m_inAnul->currentText();
    }
    return accepted;
}

YearCopyChoice TMutaAnF::choice() const
{
    YearCopyChoice c;
    // Years are read from the list text, so "2012" gives 2012.
    c.source = m_dinAnul->currentText().toInt();
    c.target = m_inAnul->currentText().toInt();
    const QList<YearCopyChapter>& list = YearCopyChapters();
    for (int i = 0; i < list.size(); ++i) {
        if (m_boxes.at(i)->isChecked()) {
            c.chapters << list.at(i).code;
        }
    }
    // A filter left at "all" leaves its field of the choice unset.
    if (const auto type = chosen(m_tipRA)) {
        c.type = type->toInt();
    }
    c.locality = chosen(m_localit);
    if (const auto volume = chosen(m_volum)) {
        c.volume = volume->toLongLong();
    }
    if (const auto position = chosen(m_poz)) {
        c.position = position->toLongLong();
    }
    return c;
}

void TMutaAnF::MemoButClick()
{
    const YearCopyChoice current = choice();
    // The check runs through RunCommand with the answers it gathers. When the check is not done,
    // the dialog stays open with the choices as they were.
    const common::CommandResult checked =
        common::ui::RunCommand(m_feedback, this, [&current](const common::Answers& answers) {
            return CheckYearCopy(current, answers);
        });
    if (checked.done()) {
        accept();
    }
}

void TMutaAnF::CopyYear()
{
    const YearCopyChoice current = choice();
    // The counter's maximum is the number of chapters.
    m_feedback.ContorShow(QStringLiteral("Copii datele in ") + QString::number(current.target),
                          int(YearCopyChapters().size()));
    // Steps the counter forward until it reaches done, never back; with the counter at 2 and done
    // at 5 it steps three times. The third argument is not used.
    const StepProgress progress = [this](const QString& text, int done, int) {
        m_feedback.ContorText(text);
        while (m_feedback.contorValue() < done) {
            m_feedback.ContorStep();
        }
    };
    const YearCopyResult result =
        transfer::CopyYear({m_db, m_state.settings(), m_state.userTag, progress}, current);
    m_feedback.ContorHide();
    // The outcome is shown over the dialog's parent.
    common::ui::ShowNotice(m_feedback, result.notice, parentWidget());
}

void TMutaAnF::CopyVineToBearing(const QString& year)
{
    // The year text is turned into a number, so "2012" gives 2012.
    const VineCopyResult result = transfer::CopyVineToBearing(m_db, year.toInt());
    common::ui::ShowNotice(m_feedback, result.notice, parentWidget());
}

} // namespace transfer::ui
