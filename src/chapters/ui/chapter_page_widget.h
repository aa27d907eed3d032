#pragma once

#include "chapters/catalogue.h"
#include "register/ui/register_host.h"

class QLabel;
class QPlainTextEdit;

namespace reg::ui {
class TEvidente;
}

namespace chapters::ui {

class ChapterGrid;
class MessageBar;

// A chapter page of the register window: its caption, the grid (or the
// memo of Cap.12 and Cap.13) of the household under the cursor in the year
// of the main window, and the message bar.
class ChapterPageWidget : public reg::ui::RegisterPage
{
    Q_OBJECT
public:
    ChapterPageWidget(reg::ui::RegisterHost& host, const Chapter& chapter, QWidget* parent = nullptr);

    void loadPosition(const reg::ui::PositionRecord* position) override;
    void closePage() override;
    void applyReadOnly(bool readOnly) override;

    ChapterGrid* grid() const { return m_grid; }
    MessageBar* messageBar() const { return m_bar; }

private:
    void saveFailed(const QString& error);

    reg::ui::RegisterHost& m_host;
    const Chapter& m_chapter;
    ChapterGrid* m_grid = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QLabel* m_photo = nullptr;
    MessageBar* m_bar = nullptr;
};

// Puts the chapter pages (4 and 6 to 23) into the register window.
void InstallChapterPages(reg::ui::TEvidente& window);

} // namespace chapters::ui
