#pragma once

#include <QValidator>

namespace reg::ui {

// Turns what is typed into capitals as it is typed: the boxes whose texts
// the register keeps in upper case (surnames, initials, search fields).
class CapitalsValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace reg::ui
