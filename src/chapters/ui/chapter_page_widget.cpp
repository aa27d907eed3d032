/*
 * Builds the register page of one chapter and keeps it in step with the household chosen in the
 * register window. The constructor picks the body from the chapter: a read-only memo with a
 * mentions button for text chapters, otherwise a ChapterGrid. It then adds the Cap11 photo strip,
 * the chapter notes and a MessageBar fed by the grid's messages. loadPosition reads a fresh
 * ChapterPage from the database and hands it to the memo or the grid, while closePage and
 * applyReadOnly clear or lock it. The photo and mentions handlers write through the database with
 * the current settings and user tag, report failures through saveFailed and then redraw from the
 * page.
 */
#include "chapters/ui/chapter_page_widget.h"

#include "chapters/building_photo.h"
#include "chapters/chapter_entry.h"
#include "chapters/ui/chapter_grid.h"
#include "chapters/ui/message_bar.h"
#include "chapters/ui/obs_edit.h"
#include "common/ui/feedback.h"
#include "platform/shell_open.h"
#include "register/ui/position_record.h"
#include "register/ui/register_window.h"
#include "store/process_state.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chapters::ui {

namespace {

// Opens in the dialog's default directory. A cancelled dialog returns an empty string, which
// AddPozaCap11 treats as no choice.
QString choosePhotoFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Alegeti o poza"), QString(),
        QStringLiteral("Imagini (*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff);;"
                       "Toate fisierele (*)"));
}

// The parent given here owns the new button.
QPushButton* newButton(QWidget* parent, const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

} // namespace

// m_choosePhoto starts as the file dialog and can be replaced through setPhotoChooser. m_chapter
// is held by reference, so the Chapter must outlive this widget.
ChapterPageWidget::ChapterPageWidget(reg::ui::RegisterHost& host, const Chapter& chapter, QWidget* parent)
    : reg::ui::RegisterPage(parent), m_host(host), m_chapter(chapter), m_choosePhoto(choosePhotoFile)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The caption lines are joined with newlines into a single bold, wrapping label.
    auto* caption = new QLabel(chapter.caption.join(u'\n'), this);
    caption->setObjectName(QStringLiteral("Caption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setWordWrap(true);
    layout->addWidget(caption);

    if (chapter.isText()) {
        m_memo = new QPlainTextEdit(this);
        m_memo->setObjectName(chapter.grid);
        // The memo is never edited in place; the mentions change only through TObsEdit in
        // Cap12ButClick.
        m_memo->setReadOnly(true);
        layout->addWidget(m_memo, 1);
        m_modifyMentions =
            newButton(this, QStringLiteral("ModiMentiuniB"), QStringLiteral("M&odifica Mentiunile"),
                      QStringLiteral("Modifica Mentiunile cu privire la situatia juridica."));
        // Stays disabled until loadPosition shows a page.
        m_modifyMentions->setEnabled(false);
        connect(m_modifyMentions, &QPushButton::clicked, this, &ChapterPageWidget::Cap12ButClick);
        auto* row = new QHBoxLayout;
        row->addWidget(m_modifyMentions);
        row->addStretch(1);
        layout->addLayout(row);
    } else {
        m_grid = new ChapterGrid(this);
        m_grid->setObjectName(chapter.grid);
        layout->addWidget(m_grid, 1);
    }
    // Only Cap11 builds the strip. On every other page m_photo and its buttons stay null, so the
    // methods that touch them check m_photo or are reached only from those buttons.
    if (chapter.id == ChapterId::Cap11) {
        buildPhotoStrip(layout);
    }
    for (const QString& note : chapter.notes) {
        auto* label = new QLabel(note, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_bar = new MessageBar(this);
    layout->addWidget(m_bar);
    // Text chapters have no grid, so nothing here ever feeds their message bar.
    if (m_grid) {
        connect(m_grid, &ChapterGrid::gridMessage, m_bar, &MessageBar::ShowGridMessage);
        connect(m_grid, &ChapterGrid::saveFailed, this, &ChapterPageWidget::saveFailed);
    }
}

ChapterPageWidget::~ChapterPageWidget() = default;

void ChapterPageWidget::buildPhotoStrip(QLayout* layout)
{
    m_photoStrip = new QWidget(this);
    m_photoStrip->setObjectName(QStringLiteral("Cap11Poza"));
    auto* row = new QHBoxLayout(m_photoStrip);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Poza"), m_photoStrip);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_photo = new QLabel(m_photoStrip);
    m_photo->setObjectName(QStringLiteral("Cap11Fisier"));
    m_photo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_photo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_delPhoto = newButton(m_photoStrip, QStringLiteral("DelPozaCap11"), QStringLiteral("Sterge poza"),
                           QStringLiteral("Sterge poza atasata."));
    m_addPhoto = newButton(m_photoStrip, QStringLiteral("AddPozaCap11"), QStringLiteral("Alege o poza"),
                           QStringLiteral("Alege o poza pentru parcela selectata."));
    m_showPhoto = newButton(m_photoStrip, QStringLiteral("ShowPozaCap11"), QStringLiteral("Arata poza"),
                            QStringLiteral("Arata poza atasata."));
    row->addWidget(label);
    row->addWidget(m_photo, 1);
    row->addWidget(m_delPhoto);
    row->addWidget(m_addPhoto);
    row->addWidget(m_showPhoto);
    connect(m_delPhoto, &QPushButton::clicked, this, &ChapterPageWidget::DelPozaCap11);
    connect(m_addPhoto, &QPushButton::clicked, this, &ChapterPageWidget::AddPozaCap11);
    connect(m_showPhoto, &QPushButton::clicked, this, &ChapterPageWidget::ShowPozaCap11);
    layout->addWidget(m_photoStrip);
    // The strip starts with no path, so delete and show are disabled.
    showPhoto(QString());
}

void ChapterPageWidget::loadPosition(const reg::ui::PositionRecord* position)
{
    reg::ui::RegisterServices& services = m_host.services();
    std::shared_ptr<ChapterPage> page;
    if (position) {
        reg::ProgressScope progress(&m_host.progress(), 2);
        // The page is built for the household under the cursor and the year taken from the
        // services.
        page = std::make_shared<ChapterPage>(m_chapter, position->idid(), services.year());
        QString error;
        const bool loaded = LoadChapterPage(services.db, page.get(), &error);
        // The progress scope ends at the closing brace, before the error box is shown.
        progress.step();
        // On a failed read the error is shown, but the page is still passed on below, so the grid
        // or memo shows whatever the page holds.
        if (!loaded) {
            services.feedback.Mesaj(QStringLiteral("Eroare"),
                                    QStringLiteral("Nu pot citi capitolul!\r") + error, common::ButtonOK,
                                    common::KindEroare);
        }
    }
    // Text chapters stop here. They keep the page for the mentions editor and never set up the
    // grid's database or the photo strip.
    if (m_memo) {
        m_textPage = page;
        m_memo->setPlainText(page ? page->memoLines().join(u'\n') : QString());
        m_modifyMentions->setEnabled(page && !m_readOnly);
        return;
    }
    // The database, save context and auto-arenda flag are set again on every load, before setPage,
    // so saves of the new page use the current settings.
    const SaveContext context{services.state.settings(), services.state.userTag};
    m_grid->setDatabase(&services.db, context);
    m_grid->setAutoArenda(AutoArenda(context.where));
    m_grid->setPage(page);
    // The lock comes from services.readOnly, not from m_readOnly.
    m_grid->setLocked(services.readOnly());
    if (m_photo) {
        showPhoto(page ? page->photo().trimmed() : QString());
        // Adding a photo needs a loaded page; the delete and show buttons follow the shown path
        // through showPhoto.
        m_addPhoto->setEnabled(page != nullptr);
    }
}

void ChapterPageWidget::closePage()
{
    if (m_grid) {
        // Passing null lets the grid run a save still due for the old page before the page is
        // dropped.
        m_grid->setPage(nullptr);
        if (m_photo) {
            showPhoto(QString());
        }
    } else {
        m_textPage.reset();
        m_memo->clear();
        m_modifyMentions->setEnabled(false);
    }
}

// In read-only mode the whole photo strip is hidden. The mentions button needs both write access
// and a shown page.
void ChapterPageWidget::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_grid) {
        m_grid->setLocked(readOnly);
    }
    if (m_photoStrip) {
        m_photoStrip->setVisible(!readOnly);
    }
    if (m_modifyMentions) {
        m_modifyMentions->setEnabled(!readOnly && m_textPage);
    }
}

// The error detail follows the title text after '\r', the same separator loadPosition uses for its
// read error.
void ChapterPageWidget::saveFailed(const QString& error)
{
    m_host.services().feedback.Mesaj(SaveErrorTitle(), SaveErrorText() + QLatin1Char('\r') + error,
                                     common::ButtonOK, common::KindEroare);
}

// ShowPozaCap11 reads the path back from this label, so the label holds the path that gets opened.
void ChapterPageWidget::showPhoto(const QString& path)
{
    m_photo->setText(path);
    m_photo->setToolTip(path);
    m_delPhoto->setEnabled(!path.isEmpty());
    m_showPhoto->setEnabled(!path.isEmpty());
}

void ChapterPageWidget::AddPozaCap11()
{
    // Copying the shared pointer keeps the page alive through the file dialog and the write, even
    // if the grid changes page meanwhile.
    const std::shared_ptr<ChapterPage> page = m_grid->page();
    // The button states are checked again here, so a call without a page or in read-only mode does
    // nothing.
    if (!page || m_readOnly) {
        return;
    }
    const QString path = m_choosePhoto(this);
    if (path.isEmpty()) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    QString error;
    bool stored = false;
    {
        reg::ProgressScope progress(&m_host.progress(), 2);
        // The path is stored with native separators. On success the label is refreshed from the
        // page's photo field rather than from the chosen path.
        stored = SetBuildingPhoto(services.db, {services.state.settings(), services.state.userTag},
                                  page.get(), QDir::toNativeSeparators(path), &error);
    }
    if (!stored) {
        saveFailed(error);
        return;
    }
    showPhoto(page->photo());
}

void ChapterPageWidget::DelPozaCap11()
{
    const std::shared_ptr<ChapterPage> page = m_grid->page();
    if (!page || m_readOnly) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    // Anything but Yes in the confirmation leaves the photo in place.
    if (services.feedback.Mesaj(RemovePhotoTitle(), RemovePhotoQuestion(),
                                common::ButtonDa | common::ButtonNu,
                                common::KindConfirmare) != common::ResultDa) {
        return;
    }
    QString error;
    if (!RemoveBuildingPhoto(services.db, {services.state.settings(), services.state.userTag}, page.get(),
                             &error)) {
        saveFailed(error);
        return;
    }
    showPhoto(QString());
}

void ChapterPageWidget::ShowPozaCap11()
{
    const QString path = m_photo->text();
    reg::ui::RegisterServices& services = m_host.services();
    QString error;
    // A path that is empty or no longer names a file gets MissingPhotoText, and no attempt is made
    // to open it.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        services.feedback.Mesaj(ShowPhotoTitle(), MissingPhotoText(), common::ButtonOK, common::KindEroare);
        return;
    }
    // Opens the file with the shell; its error text is shown as is.
    if (!platform::openWithShell(path, &error)) {
        services.feedback.Mesaj(ShowPhotoTitle(), error, common::ButtonOK, common::KindEroare);
    }
}

void ChapterPageWidget::Cap12ButClick()
{
    if (!m_textPage || m_readOnly) {
        return;
    }
    // A modal editor on the stack. Cancelling leaves the page and the database untouched.
    TObsEdit editor(this);
    if (!editor.Run(m_chapter.caption.join(u' '), m_textPage->memoLines())) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    SaveOutcome outcome;
    {
        reg::ProgressScope progress(&m_host.progress(), 3);
        outcome = SaveMentions(services.db, {services.state.settings(), services.state.userTag},
                               m_textPage.get(), editor.lines());
    }
    if (!outcome.ok) {
        saveFailed(outcome.error);
        return;
    }
    // The memo is redrawn from the page's lines after SaveMentions, not from the editor's, so it
    // shows what the page now holds.
    m_memo->setPlainText(m_textPage->memoLines().join(u'\n'));
}

// Registers a page only for chapters whose isEditedHere is true, in catalogue order, under each
// chapter's page key.
void InstallChapterPages(reg::ui::TEvidente& window)
{
    for (const Chapter& chapter : ChapterCatalogue()) {
        if (chapter.isEditedHere()) {
            window.setPage(chapter.page, new ChapterPageWidget(window, chapter));
        }
    }
}

} // namespace chapters::ui
