#pragma once

#include <QString>

namespace common {

// Turns a run of parenthesised conditions "(A)(B)" into "(A) AND (B)".
QString JoinFilterConditions(const QString& text);

} // namespace common
