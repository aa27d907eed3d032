/*
 * Reads the change history from the database with ReadLog and shows it in a read-only grid, with a
 * "Data si ora" band over the first two columns. ShowHistory calls load, which fills the model and
 * selects the last row, then runs the dialog modally. done empties the model on every close, so
 * each showing reads the history again.
 */
#include "store/ui/log_view.h"

#include "common/ui/feedback.h"
#include "store/change_log.h"
#include "store/ui/band_header.h"
#include "store/ui/log_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace store::ui {

TLogView::TLogView(dbase::Database& db, common::ui::Feedback& feedback, QWidget* parent)
    : QDialog(parent), m_db(db), m_feedback(feedback)
{
    setWindowTitle(QStringLiteral("Istoric modificari date"));
    resize(820, 520);

    auto* heading = new QLabel(QStringLiteral("Ultimele actiuni facute in program"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);

    m_model = new LogModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("LogGrid"));
    m_header = new BandHeader(m_grid);
    m_grid->setHorizontalHeader(m_header);
    m_grid->setModel(m_model);
    // The band covers columns 0 and 1, so the header doubles its height; the Actiunea and Operator
    // titles fill both rows.
    m_header->setBand(LogModel::Data, LogModel::Ora, QStringLiteral("Data si ora"));
    // Actiunea takes whatever width the three fixed columns leave.
    m_header->setSectionResizeMode(LogModel::Actiunea, QHeaderView::Stretch);
    m_grid->setColumnWidth(LogModel::Data, 90);
    m_grid->setColumnWidth(LogModel::Ora, 80);
    m_grid->setColumnWidth(LogModel::Operator, 150);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    // Whole rows only: no line half hidden under the header.
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_grid->verticalHeader()->hide();
    // Rows are the font's line height plus 6 pixels, so a 16-pixel line gives 22-pixel rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);

    m_inchide = new QPushButton(QStringLiteral("&Inchide"), this);
    // Rejecting goes through done, so closing with the button also frees the lines.
    connect(m_inchide, &QPushButton::clicked, this, &TLogView::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

TLogView::~TLogView() = default;

bool TLogView::load()
{
    QList<LogLine> lines;
    QString error;
    if (!ReadLog(m_db, &lines, &error)) {
        m_feedback.Mesaj(QStringLiteral("Istoric modificari date"),
                         QStringLiteral("Nu pot citi istoricul modificarilor!\r") + error, common::ButtonOK,
                         common::KindEroare);
        return false;
    }
    m_model->setLines(std::move(lines));
    // The newest actions are the ones looked for: start at the end.
    if (m_model->rowCount() > 0) {
        // With 120 lines, row 119 is selected. Scrolling to the bottom brings it into view.
        m_grid->selectRow(m_model->rowCount() - 1);
        m_grid->scrollToBottom();
    }
    return true;
}

void TLogView::ShowHistory()
{
    // When reading fails, load has already told the user, and the dialog does not open.
    if (load()) {
        m_grid->setFocus();
        exec();
    }
}

void TLogView::done(int result)
{
    // Every way of closing (accept, reject, Escape) passes through done, so the lines are never
    // kept while the dialog is hidden.
    m_model->clear();
    QDialog::done(result);
}

} // namespace store::ui
