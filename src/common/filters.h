#pragma once

#include <QString>

namespace shell {

// Turns a run of parenthesised conditions "(A)(B)" into "(A) AND (B)".
QString JoinFilterConditions(const QString& text);

} // namespace shell
