#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// A choice list that may choose nothing: its first entry, "* indiferent *",
// leaves that part of a selection open (any locality, any type ...).

QString AnyChoiceText();
// The entries of such a list: "* indiferent *", then `values`.
QStringList AnyChoiceList(const QStringList& values);
// What the entry at `index` chooses: nothing on the first one or on none.
std::optional<QString> ChosenValue(int index, const QString& text);
// The register types, "1" to "4".
QStringList RegisterTypeTexts();

} // namespace common
