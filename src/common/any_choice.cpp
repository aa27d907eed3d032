/*
 * Builds choice lists led by an "any" entry and reads what they choose.
 */
#include "common/any_choice.h"

namespace common {

QString AnyChoiceText()
{
    return QStringLiteral("* indiferent *");
}

QStringList AnyChoiceList(const QStringList& values)
{
    return QStringList{AnyChoiceText()} + values;
}

std::optional<QString> ChosenValue(int index, const QString& text)
{
    // Index 0 is the "any" entry and -1 means no selection; both choose nothing.
    if (index <= 0) {
        return std::nullopt;
    }
    return text;
}

QStringList RegisterTypeTexts()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
}

} // namespace common
