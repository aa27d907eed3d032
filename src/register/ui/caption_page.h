#pragma once

#include "register/ui/register_host.h"

namespace reg::ui {

// A page of the register window that shows only its caption: a chapter's
// page until the chapter is built.
class CaptionPage : public RegisterPage
{
    Q_OBJECT
public:
    explicit CaptionPage(int number, QWidget* parent = nullptr);

    void loadPosition(const PositionRecord*) override {}
    void applyReadOnly(bool) override {}
};

} // namespace reg::ui
