#pragma once

#include "chapters/catalogue.h"
#include "register/ui/register_host.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace reg::ui {
class TEvidente;
}

namespace chapters {
class ChapterPage;
}

namespace chapters::ui {

class ChapterGrid;
class MessageBar;

// A chapter page of the register window: its caption, the grid (or the
// memo of Cap.12 and Cap.13) of the household under the cursor in the year
// of the main window, and the message bar. Cap.11 has the strip of the
// building photo under its grid, Cap.12 and Cap.13 the button that opens the
// mentions editor.
class ChapterPageWidget : public reg::ui::RegisterPage
{
    Q_OBJECT
public:
    // Asks the clerk for an image file; empty when none was chosen.
    using PhotoChooser = std::function<QString(QWidget* parent)>;

    ChapterPageWidget(reg::ui::RegisterHost& host, const Chapter& chapter, QWidget* parent = nullptr);
    ~ChapterPageWidget() override;

    void loadPosition(const reg::ui::PositionRecord* position) override;
    void closePage() override;
    void applyReadOnly(bool readOnly) override;

    ChapterGrid* grid() const { return m_grid; }
    MessageBar* messageBar() const { return m_bar; }
    void setPhotoChooser(PhotoChooser chooser) { m_choosePhoto = std::move(chooser); }

private:
    void saveFailed(const QString& error);
    void buildPhotoStrip(QLayout* layout);
    void showPhoto(const QString& path);
    // The buttons of the building photo and of the mentions.
    void AddPozaCap11();
    void DelPozaCap11();
    void ShowPozaCap11();
    void Cap12ButClick();

    reg::ui::RegisterHost& m_host;
    const Chapter& m_chapter;
    ChapterGrid* m_grid = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_modifyMentions = nullptr;
    // The mention page shown, kept for its editor.
    std::shared_ptr<ChapterPage> m_textPage;
    QWidget* m_photoStrip = nullptr;
    QLabel* m_photo = nullptr;
    QPushButton* m_delPhoto = nullptr;
    QPushButton* m_addPhoto = nullptr;
    QPushButton* m_showPhoto = nullptr;
    PhotoChooser m_choosePhoto;
    MessageBar* m_bar = nullptr;
    bool m_readOnly = false;
};

// Puts the chapter pages (4 and 6 to 23) into the register window.
void InstallChapterPages(reg::ui::TEvidente& window);

} // namespace chapters::ui
