#pragma once

#include "common/command_result.h"
#include "documents/asset_lists.h"
#include "store/settings.h"

#include <QList>
#include <QString>

namespace documents {

// A list by assets kept under a name for the next time: its conditions and
// how they join. It is kept as data in the settings beside the register
// (section "FILTRE") and read back field by field, each condition checked
// again; what is stored never becomes SQL text.
struct SavedFilter
{
    QString name;
    bool anyCondition = false; // OR: one condition is enough
    QList<AssetCondition> conditions;
};

inline constexpr int kSavedFilterNameLength = 40;

// The stored form of a filter's definition, "SI" or "SAU", then each
// condition as "CHAPTER:ROW:COLUMN:MIN:MAX" with the bounds in
// ten-thousandths, separated by ";".
QString SavedFilterText(const SavedFilter& filter);
// Reads a stored definition back; false with the reason when any part of it
// is not a sound condition.
bool ParseSavedFilter(const QString& text, SavedFilter* filter, QString* problem);

// The filters kept, by name in Romanian order. A damaged entry is left out
// and named in `problem` (it stays stored until it is deleted).
QList<SavedFilter> LoadSavedFilters(const store::SettingsLocation& where, QString* problem = nullptr);
// The filter of that name (capitals ignored); false with a message when
// there is none or it is damaged.
bool FindSavedFilter(const store::SettingsLocation& where, const QString& name, SavedFilter* filter,
                     QString* problem);

enum class FilterQuestion
{
    ReplaceFilter,
    DeleteFilter
};

// Keeps the filter under its name (trimmed, double blanks and quotes made
// plain): refused without a name, with a name too long, or without sound
// conditions; a filter already kept under that name is replaced
// only once the answer to ReplaceFilter is yes.
common::CommandResult SaveFilter(const store::SettingsLocation& where, SavedFilter filter,
                                 const common::Answers& answers);
// Forgets the filter of that name once the answer to DeleteFilter is yes;
// refused when there is none.
common::CommandResult DeleteSavedFilter(const store::SettingsLocation& where, const QString& name,
                                        const common::Answers& answers);

} // namespace documents

template <> inline constexpr bool common::IsQuestionEnum<documents::FilterQuestion> = true;
