#pragma once

#include <QString>

namespace common {

// Ten digits starting with 07, 03, 02 or 01 once everything that is not a
// digit is removed ("0722-123.456" passes).
bool IsValidPhone(const QString& text);

// At least 3 characters before the first '@'; a domain of at least 5
// characters with exactly 2 or 3 after its first '.'; both parts only of
// ASCII letters, digits, '-', '.' and '_'.
bool IsValidEmail(const QString& text);

// The Romanian fiscal code (CUI/CIF): 3 to 10 digits, optionally after "RO",
// whose last digit is the control digit of key 753217532.
bool IsValidFiscalCode(const QString& text);

} // namespace common
