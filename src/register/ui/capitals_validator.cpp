#include "register/ui/capitals_validator.h"

#include <algorithm>

namespace reg::ui {

QValidator::State CapitalsValidator::validate(QString& input, int& pos) const
{
    input = input.toUpper();
    // A letter may grow in capitals (German sharp s): keep the caret inside.
    pos = std::min(pos, int(input.size()));
    return Acceptable;
}

} // namespace reg::ui
