/*
 * A placeholder register page that shows the trimmed caption of one chapter in bold at the top; it
 * loads no position and has no read-only state.
 */
#include "register/ui/caption_page.h"

#include "common/ui/form_kit.h"
#include "register/ui/register_window.h"

#include <QLabel>
#include <QVBoxLayout>

namespace reg::ui {

CaptionPage::CaptionPage(int number, QWidget* parent) : RegisterPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(common::ui::NewBoldLabel(this, TEvidente::chapterCaption(number).trimmed()));
    layout->addStretch();
}

} // namespace reg::ui
