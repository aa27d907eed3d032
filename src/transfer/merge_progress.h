#pragma once

#include <QString>
#include <functional>

namespace transfer {

// What a long merge or year copy shows while it works: the step's text and
// how far the bar is. Called between statements; never required.
using StepProgress = std::function<void(const QString& text, int done, int total)>;

} // namespace transfer
