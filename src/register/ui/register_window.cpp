/*
 * Runs the household register window. Three combos (locality, type, volume) form a cascade: each
 * is filled from distinct VOLUME values, and then the positions list is read again. The current
 * row of that list drives the header labels, the members memo and whichever chapter page is shown.
 * Pages 2 and up are plugged in with setPage and loaded through loadPosition; pages 3 and up keep
 * a query that CloseChapterQuery closes before another page or row is loaded. OpenRegister runs
 * prepare, the modal loop and finish in that order. Progress calls nest by depth, and the window
 * stays disabled while any is open.
 */
#include "register/ui/register_window.h"

#include "common/distinct_values.h"
#include "common/ui/feedback.h"
#include "register/household_memo.h"
#include "register/position_list.h"
#include "register/ui/position_record.h"
#include "register/ui/positions_model.h"
#include "store/ui/window_geometry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>

namespace reg::ui {

TEvidente::TEvidente(RegisterServices& services, TVolAdd& volAdd, TModiROL& modiROL, TOpisOrd& opisOrd,
                     QWidget* parent)
    : QDialog(parent), m_services(services), m_volAdd(volAdd), m_modiROL(modiROL), m_opisOrd(opisOrd)
{
    setWindowTitle(QStringLiteral("Evidenta gospodarii"));
    setObjectName(QStringLiteral("TEvidente"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // One slot per page, at index number - 1; setPage fills only the slots of pages 2 and up.
    m_registerPages.fill(nullptr, PageCount);
    build();
    // Fitted to the screen it opens on, and where the clerk left it last.
    store::ui::KeepGeometry(this, m_services.state, QSize(1280, 800));
}

TEvidente::~TEvidente() = default;

void TEvidente::setPage(int number, RegisterPage* page)
{
    // Page 1 cannot be replaced; numbers out of range and null pages are ignored.
    if (number < 2 || number > PageCount || !page) {
        return;
    }
    QWidget* old = m_pages->widget(number - 1);
    // Inserting at the same index pushes the old widget one place on, and removing it leaves the
    // new page at number - 1. The old widget is deleted through the event loop rather than at
    // once.
    m_pages->insertWidget(number - 1, page);
    m_pages->removeWidget(old);
    old->deleteLater();
    page->setObjectName(QStringLiteral("P%1").arg(number));
    m_registerPages[number - 1] = page;
}

void TEvidente::setCertificateOpener(std::function<void(const PositionRecord&)> open)
{
    m_openCertificate = std::move(open);
    // The certificate button is usable only while an opener is set; an empty function disables it.
    commandButton(QStringLiteral("AdevB"))->setEnabled(bool(m_openCertificate));
}

RegisterPage* TEvidente::page(int number) const
{
    return number >= 1 && number <= PageCount ? m_registerPages.at(number - 1) : nullptr;
}

QAbstractButton* TEvidente::chapterButton(int number) const
{
    return m_chapterGroup->button(number);
}

QPushButton* TEvidente::commandButton(const QString& objectName) const
{
    return m_commands->findChild<QPushButton*>(objectName);
}

QString TEvidente::shownCount() const
{
    return m_pozAfis->text();
}

QString TEvidente::headerText() const
{
    // Joined with | in a fixed order: name, locality, type, volume, position.
    return QStringList{m_nameL->text(), m_localityL->text(), m_typeL->text(), m_volumeL->text(),
                       m_positionL->text()}
        .join(QLatin1Char('|'));
}

// Opening and closing.

void TEvidente::OpenRegister()
{
    // prepare gives false when an import was offered instead; the window is then never shown.
    if (!prepare()) {
        return;
    }
    exec();
    // Runs after exec returns, whether the window was accepted or rejected, so the list and header
    // are always cleared.
    finish();
}

bool TEvidente::prepare()
{
    applyReadOnlyMode();
    fillLocalities();
    // The import decides what to offer: the resume of an unfinished one, or
    // on an empty register a new one.
    if (m_offerImport && m_offerImport()) {
        return false;
    }
    // The page is set to 0 and the flags are cleared before the first cascade, so cursorMoved
    // during that listing loads no chapter page.
    m_currentPage = 0;
    m_cascading = false;
    m_scrollDetached = false;
    runCascade(0);
    // The cascade has just listed the positions: page 1 shows them as they are.
    m_chapterButtons.first()->setChecked(true);
    m_currentPage = 1;
    m_pages->setCurrentIndex(0);
    m_grid->setFocus();
    return true;
}

void TEvidente::finish()
{
    CloseChapterQuery();
    m_model->clear();
    m_membersMemo->clear();
    showHeader(nullptr);
}

void TEvidente::applyReadOnlyMode()
{
    const bool readOnly = m_services.readOnly();
    for (const char* name :
         {"AddVolB", "ModiVolB", "DelVolB", "RenumB", "AdevB", "OpisB", "AddPozB", "ModiPozB", "DelPozB"}) {
        // Each name must be a button that build created, because the result is used without a null
        // check.
        commandButton(QLatin1String(name))->setVisible(!readOnly);
    }
    for (RegisterPage* registerPage : std::as_const(m_registerPages)) {
        if (registerPage) {
            registerPage->applyReadOnly(readOnly);
        }
    }
}

// The filter cascade.

void TEvidente::fillLocalities()
{
    // Signals are blocked so that clearing and refilling does not fire localityChanged; the caller
    // runs the cascade itself.
    const QSignalBlocker block(m_localitC);
    m_localitC->clear();
    QStringList names =
        common::DistinctValues(m_services.db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT"));
    m_localitC->addItems(names);
    // The first locality is selected, or none (-1) when VOLUME is empty; with none, fillTypes and
    // fillVolumes leave their combos empty.
    m_localitC->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void TEvidente::fillTypes()
{
    const QSignalBlocker block(m_tipRAC);
    m_tipRAC->clear();
    if (m_localitC->currentIndex() >= 0) {
        m_tipRAC->addItems(common::DistinctValues(m_services.db, QStringLiteral("VOLUME"),
                                                  QStringLiteral("TIPRA"), QStringLiteral("LOCALIT = ?"),
                                                  {m_localitC->currentText()}));
    }
    m_tipRAC->setCurrentIndex(m_tipRAC->count() > 0 ? 0 : -1);
}

void TEvidente::fillVolumes()
{
    const QSignalBlocker block(m_volumC);
    m_volumC->clear();
    if (m_localitC->currentIndex() >= 0 && m_tipRAC->currentIndex() >= 0) {
        m_volumC->addItems(
            common::DistinctValues(m_services.db, QStringLiteral("VOLUME"), QStringLiteral("VOLUM"),
                                   QStringLiteral("LOCALIT = ? AND TIPRA = ?"),
                                   {m_localitC->currentText(), m_tipRAC->currentText().toInt()}));
    }
    m_volumC->setCurrentIndex(m_volumC->count() > 0 ? 0 : -1);
}

void TEvidente::localityChanged()
{
    runCascade(0);
}

void TEvidente::typeChanged()
{
    runCascade(1);
}

void TEvidente::volumeChanged()
{
    runCascade(2);
}

void TEvidente::runCascade(int from)
{
    // A change arriving while the cascade runs is its own doing: ignored.
    if (m_cascading) {
        return;
    }
    m_cascading = true;
    BeginProgress(2);
    // from 0 refills types and volumes, 1 refills only volumes, and 2 neither; every case ends by
    // reading the positions again. For example, a type change keeps the type list and refills the
    // volumes for the new type.
    if (from == 0) {
        fillTypes();
    }
    StepProgress();
    if (from <= 1) {
        fillVolumes();
    }
    StepProgress();
    RequeryPositions();
    EndProgress();
    m_cascading = false;
}

VolumeKey TEvidente::selectedVolume() const
{
    // A blank type or volume lists nothing.
    VolumeKey key;
    key.locality = m_localitC->currentIndex() >= 0 ? m_localitC->currentText() : QString();
    // toInt of text that does not parse also gives 0, which callers treat as blank.
    key.type = m_tipRAC->currentIndex() >= 0 ? m_tipRAC->currentText().toInt() : 0;
    key.volume = m_volumC->currentIndex() >= 0 ? m_volumC->currentText().toLongLong() : 0;
    return key;
}

void TEvidente::SelectVolume(const QString& locality, int type, qint64 volume)
{
    // The flag is saved and restored instead of cleared, so a SelectVolume run inside a cascade
    // leaves the outer flag set.
    const bool wasCascading = m_cascading;
    m_cascading = true;
    BeginProgress(3);
    fillLocalities();
    {
        const QSignalBlocker block(m_localitC);
        // findText gives -1 when the locality is gone, which leaves no selection and empties the
        // combos below it.
        m_localitC->setCurrentIndex(m_localitC->findText(locality));
    }
    StepProgress();
    fillTypes();
    {
        const QSignalBlocker block(m_tipRAC);
        m_tipRAC->setCurrentIndex(m_tipRAC->findText(QString::number(type)));
    }
    StepProgress();
    fillVolumes();
    {
        const QSignalBlocker block(m_volumC);
        m_volumC->setCurrentIndex(m_volumC->findText(QString::number(volume)));
    }
    StepProgress();
    // The list is read even while m_cascading is set; only runCascade checks that flag.
    RequeryPositions();
    EndProgress();
    m_cascading = wasCascading;
}

void TEvidente::afterVolumeDeleted()
{
    // Localities are refilled first because runCascade(0) refills only types and volumes, and the
    // deleted volume's locality may have no volumes left.
    fillLocalities();
    runCascade(0);
}

QStringList TEvidente::localities() const
{
    QStringList names;
    // Read from the combo, so these are the distinct localities as last filled.
    for (int i = 0; i < m_localitC->count(); ++i) {
        names << m_localitC->itemText(i);
    }
    return names;
}

// The positions list.

void TEvidente::RequeryPositions()
{
    m_requeryGuard.run([this] {
        PositionRows rows;
        QString error;
        const VolumeKey key = selectedVolume();
        // The rows stay empty when the type or volume is blank or the read fails, so the grid then
        // shows nothing rather than the old volume.
        if (key.type != 0 && key.volume != 0 && !ReadPositionList(m_services.db, key, &rows, &error)) {
            m_services.feedback.Mesaj(QStringLiteral("Evidenta gospodarii"), error, common::ButtonOK,
                                      common::KindEroare);
        }
        m_model->setRows(std::move(rows));
        positionsOpened();
        goToRow(0);
        // With no rows goToRow does nothing, so cursorMoved is called directly to clear the header
        // and the memo.
        if (m_model->rowCount() == 0) {
            m_scrollGuard.run([this] { cursorMoved(); });
        }
    });
}

void TEvidente::requeryPositions(qint64 idid)
{
    // The requery first puts the cursor on row 0; it stays there when idid is no longer listed.
    RequeryPositions();
    goToIdid(idid);
}

void TEvidente::positionsOpened()
{
    const bool any = m_model->rowCount() > 0;
    for (int n = 2; n <= PageCount; ++n) {
        // Chapter pages 2 and up are usable only while the volume has positions; the page 1 button
        // is not touched.
        m_chapterButtons.at(n - 1)->setEnabled(any);
    }
    m_pozAfis->setText(QString::number(m_model->rowCount()));
}

int TEvidente::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TEvidente::goToRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // The current index and the row selection are set together, so the whole row is highlighted.
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void TEvidente::goToIdid(qint64 idid)
{
    const int row = m_model->rowOf(idid);
    if (row >= 0) {
        goToRow(row);
    }
}

const PositionRecord* TEvidente::currentPosition() const
{
    return m_model->record(currentRow());
}

void TEvidente::cursorMoved()
{
    const PositionRecord* record = currentPosition();
    showHeader(record);
    refreshMembersMemo();
    if (m_currentPage == 2) {
        // The identification fields follow the cursor; no query.
        if (RegisterPage* identification = page(2)) {
            identification->loadPosition(record);
        }
    } else if (m_currentPage >= 3) {
        // The page number is kept because CloseChapterQuery sets it to 0 for pages 3 and up;
        // loadPage then restores it and loads that page for the new row.
        const int shown = m_currentPage;
        CloseChapterQuery();
        loadPage(shown);
    }
}

void TEvidente::showHeader(const PositionRecord* record)
{
    if (!record) {
        for (QLabel* label : {m_nameL, m_localityL, m_typeL, m_volumeL, m_positionL}) {
            label->clear();
        }
        return;
    }
    m_nameL->setText(record->text(QStringLiteral("NUMEAF")));
    m_localityL->setText(record->locality());
    m_typeL->setText(QString::number(record->type()));
    m_volumeL->setText(QString::number(record->volume()));
    // For example, position 12 in a volume with NRFILE 250 shows "12  (250 pozitii )".
    m_positionL->setText(QStringLiteral("%1  (%2 pozitii )")
                             .arg(record->position())
                             .arg(record->value(QStringLiteral("NRFILE")).toLongLong()));
}

void TEvidente::refreshMembersMemo()
{
    m_membersMemo->clear();
    if (const PositionRecord* record = currentPosition()) {
        m_membersMemo->setPlainText(
            MemberNameLines(m_services.db, record->idid(), m_services.year()).join(QLatin1Char('\n')));
    }
    // Scrolled to the top for every row, including when the memo is left empty.
    m_membersMemo->verticalScrollBar()->setValue(0);
}

// Pages.

void TEvidente::chapterClicked()
{
    m_pageGuard.run([this] {
        // checkedId is -1 when no button is checked; qMax turns that into 0, and
        // ShowChapterPage(0) clicks the page 1 button.
        const int down = qMax(0, m_chapterGroup->checkedId());
        if (down != m_currentPage) {
            CloseChapterQuery();
            ShowChapterPage(down);
        }
    });
}

void TEvidente::stepChapter(int step)
{
    const int from = qMax(1, m_chapterGroup->checkedId());
    // Disabled buttons are skipped. At most PageCount - 1 other pages are tried, so the current
    // page is never chosen again, and nothing happens if all others are disabled.
    for (int i = 1; i < PageCount; ++i) {
        // Wraps both ways, and adding PageCount squared keeps the sum positive for backward steps.
        // For example, with step -1 from page 1 and i = 1: (0 - 1 + PageCount²) % PageCount + 1 =
        // PageCount, the last page.
        const int number = (from - 1 + step * i + PageCount * PageCount) % PageCount + 1;
        if (QPushButton* button = m_chapterButtons.at(number - 1); button->isEnabled()) {
            button->click();
            return;
        }
    }
}

void TEvidente::ShowChapterPage(int number)
{
    if (number < 1) {
        // A number below 1 becomes a click on page 1, which goes through the button's own handler.
        m_chapterButtons.first()->click();
        return;
    }
    if (number > PageCount) {
        return;
    }
    // The button is checked only when it is not checked already, so a call that started from that
    // click does not check it again.
    if (m_chapterGroup->checkedId() != number) {
        m_chapterButtons.at(number - 1)->setChecked(true);
    }
    loadPage(number);
}

void TEvidente::loadPage(int number)
{
    m_currentPage = number;
    m_pages->setCurrentIndex(number - 1);
    // Page 1 reads the list again and keeps the cursor on the same position id, or on row 0 if
    // that position is gone.
    if (number == 1) {
        const PositionRecord* record = currentPosition();
        const qint64 idid = record ? record->idid() : 0;
        RequeryPositions();
        goToIdid(idid);
        return;
    }
    if (RegisterPage* registerPage = page(number)) {
        registerPage->loadPosition(currentPosition());
    }
}

void TEvidente::CloseChapterQuery()
{
    // Only pages 3 and up keep a query. Setting the page number to 0 marks that no chapter page is
    // open, until loadPage sets it again.
    if (m_currentPage >= 3) {
        if (RegisterPage* registerPage = page(m_currentPage)) {
            registerPage->closePage();
        }
        m_currentPage = 0;
    }
}

// Progress.

void TEvidente::BeginProgress(int maximum)
{
    // Commands nest (a volume selected after a position was added): the
    // outermost keeps the window disabled until it ends.
    if (m_progressDepth++ == 0) {
        // Disabling the window takes the focus away; it comes back at the end.
        m_focusBeforeProgress = focusWidget();
        // Disabling the dialog blocks the clerk's input while the work runs.
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // qMax prevents a 0..0 range, which a progress bar would show as busy rather than as a fill.
    m_bar->setRange(0, qMax(1, maximum));
    m_bar->setValue(0);
    m_progressPanel->show();
}

void TEvidente::StepProgress()
{
    // Capped at the maximum, so extra steps from nested commands cannot run past it. processEvents
    // repaints the window without letting clicks or keys through.
    m_bar->setValue(qMin(m_bar->maximum(), m_bar->value() + 1));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TEvidente::EndProgress()
{
    // An unmatched EndProgress at depth 0 is ignored; only the outermost end restores the cursor
    // and enables the window.
    if (m_progressDepth == 0 || --m_progressDepth > 0) {
        return;
    }
    QApplication::restoreOverrideCursor();
    m_progressPanel->hide();
    setEnabled(true);
    // The focus goes back only to a widget that is still visible.
    if (m_focusBeforeProgress && m_focusBeforeProgress->isVisible()) {
        m_focusBeforeProgress->setFocus();
    }
}

// Keys.

void TEvidente::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window through reject, which ends the modal loop in OpenRegister.
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TEvidente::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete on the grid removes the current position only while the delete button is visible,
        // that is, outside read-only mode. The key is consumed either way, so the grid never sees
        // it.
        if (key->key() == Qt::Key_Delete) {
            if (QPushButton* remove = commandButton(QStringLiteral("DelPozB"));
                remove && remove->isVisible()) {
                DeletePosition();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace reg::ui
