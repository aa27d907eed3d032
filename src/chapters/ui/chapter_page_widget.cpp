#include "chapters/ui/chapter_page_widget.h"

#include "chapters/chapter_entry.h"
#include "chapters/ui/chapter_grid.h"
#include "chapters/ui/message_bar.h"
#include "register/ui/position_record.h"
#include "register/ui/register_window.h"
#include "store/process_state.h"
#include "common/ui/feedback.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace chapters::ui {

ChapterPageWidget::ChapterPageWidget(reg::ui::RegisterHost& host, const Chapter& chapter, QWidget* parent)
    : reg::ui::RegisterPage(parent), m_host(host), m_chapter(chapter)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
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
        m_memo->setReadOnly(true);
        layout->addWidget(m_memo, 1);
    } else {
        m_grid = new ChapterGrid(this);
        m_grid->setObjectName(chapter.grid);
        layout->addWidget(m_grid, 1);
    }
    if (chapter.id == ChapterId::Cap11) {
        m_photo = new QLabel(this);
        m_photo->setObjectName(QStringLiteral("Cap11Fisier"));
        layout->addWidget(m_photo);
    }
    for (const QString& note : chapter.notes) {
        auto* label = new QLabel(note, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_bar = new MessageBar(this);
    layout->addWidget(m_bar);
    if (m_grid) {
        connect(m_grid, &ChapterGrid::gridMessage, m_bar, &MessageBar::ShowGridMessage);
        connect(m_grid, &ChapterGrid::saveFailed, this, &ChapterPageWidget::saveFailed);
    }
}

void ChapterPageWidget::loadPosition(const reg::ui::PositionRecord* position)
{
    reg::ui::RegisterServices& services = m_host.services();
    std::shared_ptr<ChapterPage> page;
    if (position) {
        page = std::make_shared<ChapterPage>(m_chapter, position->idid(), services.year());
        QString error;
        if (!LoadChapterPage(services.db, page.get(), &error)) {
            services.feedback.Mesaj(QStringLiteral("Eroare"),
                                    QStringLiteral("Nu pot citi capitolul!\r") + error, common::ButtonOK,
                                    common::KindEroare);
        }
    }
    if (m_memo) {
        m_memo->setPlainText(page ? page->memoLines().join(u'\n') : QString());
        return;
    }
    const SaveContext context{services.state.settings(), services.state.userTag};
    m_grid->setDatabase(&services.db, context);
    m_grid->setAutoArenda(AutoArenda(context.where));
    m_grid->setPage(page);
    m_grid->setLocked(services.readOnly());
    if (m_photo) {
        m_photo->setText(page ? page->photo().trimmed() : QString());
    }
}

void ChapterPageWidget::closePage()
{
    if (m_grid) {
        m_grid->setPage(nullptr);
    } else {
        m_memo->clear();
    }
}

void ChapterPageWidget::applyReadOnly(bool readOnly)
{
    if (m_grid) {
        m_grid->setLocked(readOnly);
    }
}

void ChapterPageWidget::saveFailed(const QString& error)
{
    m_host.services().feedback.Mesaj(SaveErrorTitle(), SaveErrorText() + QLatin1Char('\r') + error,
                                     common::ButtonOK, common::KindEroare);
}

void InstallChapterPages(reg::ui::TEvidente& window)
{
    for (const Chapter& chapter : ChapterCatalogue()) {
        if (chapter.isEditedHere()) {
            window.setPage(chapter.page, new ChapterPageWidget(window, chapter));
        }
    }
}

} // namespace chapters::ui
