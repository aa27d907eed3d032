/*
 * Keeps named asset-list filters in one settings section as numbered pairs: NR holds the count,
 * N<i> the name and D<i> the definition text, with i counting from 1. Every operation reads the
 * whole list with loadEntries and finds a name ignoring case with indexOf. When an operation
 * changes anything, storeEntries erases and rewrites the section, so the numbering stays
 * contiguous. Definitions go through SavedFilterText and ParseSavedFilter, and each condition is
 * checked again with CheckCondition. Saving over a name and deleting return their question first
 * and act only on a later call whose answers hold a yes.
 */
#include "documents/saved_filters.h"

#include "common/text.h"

#include <QCollator>
#include <QRegularExpression>
#include <algorithm>

namespace documents {

namespace {

const QString kSection = QStringLiteral("FILTRE");
const QString kTitle = QStringLiteral("Filtre salvate");

// A whole number of at most 16 digits, as the bounds are kept.
bool wholeNumber(const QString& text, qint64* value)
{
    // Only unsigned decimal digits pass, so signs, blanks and an empty field fail; 16 digits stay
    // below the qint64 limit, so toLongLong cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,16}$"));
    if (!digits.match(text).hasMatch()) {
        return false;
    }
    *value = text.toLongLong();
    return true;
}

// A refusal with a notice under the filters' title, shown as a warning unless another kind is
// given.
common::CommandResult message(const QString& text, common::MessageKind kind = common::KindAtentie)
{
    return common::refuse(common::Notice::message(kTitle, text, common::ButtonOK, kind));
}

// The entries as kept: name and definition, damaged ones included, so
// that saving another filter never loses one.
struct Entry
{
    QString name;
    QString text;
};

QList<Entry> loadEntries(const store::SettingsLocation& where)
{
    QList<Entry> entries;
    // A missing or non-numeric NR reads as 0, which gives an empty list.
    const int count = store::ReadSetting(where, kSection, QStringLiteral("NR")).toInt();
    for (int i = 1; i <= count; ++i) {
        const QString name = store::ReadSetting(where, kSection, QStringLiteral("N%1").arg(i)).trimmed();
        // Slots with a blank name are dropped and so vanish at the next store; a damaged
        // definition is kept as plain text.
        if (!name.isEmpty()) {
            entries << Entry{name, store::ReadSetting(where, kSection, QStringLiteral("D%1").arg(i))};
        }
    }
    return entries;
}

bool storeEntries(const store::SettingsLocation& where, const QList<Entry>& entries, QString* error)
{
    // The section is erased before rewriting, so slots beyond the new count do not linger.
    if (!store::EraseSettingSection(where, kSection, error) ||
        !store::WriteSetting(where, kSection, QStringLiteral("NR"), QString::number(entries.size()), error)) {
        return false;
    }
    for (int i = 0; i < entries.size(); ++i) {
        // Slots are renumbered from 1 in list order: after deleting the second of three, the third
        // is written as N2 and D2, and NR becomes 2.
        const QString n = QString::number(i + 1);
        if (!store::WriteSetting(where, kSection, QStringLiteral("N") + n, entries.at(i).name, error) ||
            !store::WriteSetting(where, kSection, QStringLiteral("D") + n, entries.at(i).text, error)) {
            return false;
        }
    }
    return true;
}

qsizetype indexOf(const QList<Entry>& entries, const QString& name)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The searched name is trimmed and compared ignoring case, and stored names were trimmed
        // by loadEntries, so " Farm " finds "farm".
        if (entries.at(i).name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

QString SavedFilterText(const SavedFilter& filter)
{
    // Example: with anyCondition false and one condition on row 4, column 2, with bounds 0 and
    // 25000, the text is "SI;<chapter>:4:2:0:25000".
    QStringList parts{filter.anyCondition ? QStringLiteral("SAU") : QStringLiteral("SI")};
    for (const AssetCondition& c : filter.conditions) {
        parts << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(c.chapter)
                     .arg(c.row)
                     .arg(c.column)
                     .arg(c.minimum)
                     .arg(c.maximum);
    }
    return parts.join(u';');
}

bool ParseSavedFilter(const QString& text, SavedFilter* filter, QString* problem)
{
    const QStringList parts = text.trimmed().split(u';');
    // Conditions are cleared first, so a reused filter never keeps earlier ones; on failure the
    // filter holds only the conditions read before the bad part.
    filter->conditions.clear();
    // QString::split always returns at least one part, so first() exists even for empty text,
    // which then fails as neither SI nor SAU.
    if (parts.first() == QLatin1String("SI")) {
        filter->anyCondition = false;
    } else if (parts.first() == QLatin1String("SAU")) {
        filter->anyCondition = true;
    } else {
        *problem = QStringLiteral("nu spune cum se leaga conditiile");
        return false;
    }
    // A bare "SI" or "SAU" has no condition and is rejected.
    if (parts.size() < 2) {
        *problem = QStringLiteral("nu are nicio conditie");
        return false;
    }
    for (int i = 1; i < parts.size(); ++i) {
        const QStringList fields = parts.at(i).split(u':');
        AssetCondition c;
        qint64 row = 0;
        qint64 column = 0;
        // Row and column are read as qint64 and capped at 1000 before being narrowed to int, and
        // the chapter must be one of AssetChapters().
        if (fields.size() != 5 || !AssetChapters().contains(fields.at(0)) ||
            !wholeNumber(fields.at(1), &row) || !wholeNumber(fields.at(2), &column) ||
            !wholeNumber(fields.at(3), &c.minimum) || !wholeNumber(fields.at(4), &c.maximum) || row > 1000 ||
            column > 1000) {
            *problem = QStringLiteral("conditia %1 nu se poate citi").arg(i);
            return false;
        }
        c.chapter = fields.at(0);
        c.row = int(row);
        c.column = int(column);
        // After the field checks, CheckCondition applies the same rule that SaveFilter uses before
        // storing.
        const QString unsound = CheckCondition(c);
        if (!unsound.isEmpty()) {
            *problem = QStringLiteral("conditia %1: %2").arg(i).arg(unsound);
            return false;
        }
        filter->conditions << c;
    }
    return true;
}

QList<SavedFilter> LoadSavedFilters(const store::SettingsLocation& where, QString* problem)
{
    QList<SavedFilter> filters;
    QStringList damaged;
    for (const Entry& entry : loadEntries(where)) {
        SavedFilter filter;
        filter.name = entry.name;
        QString why;
        // The name is set before parsing so that a damaged entry can be named in the list of
        // problems.
        if (!ParseSavedFilter(entry.text, &filter, &why)) {
            damaged << QStringLiteral("%1 (%2)").arg(entry.name, why);
            continue;
        }
        filters << filter;
    }
    QCollator collator{QLocale(QLocale::Romanian)};
    // The sort is stable, so names the Romanian collator ranks equal keep their stored order.
    std::stable_sort(filters.begin(), filters.end(), [&collator](const SavedFilter& a, const SavedFilter& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    // problem is cleared when nothing is damaged, so a message left from an earlier call does not
    // stay.
    if (problem) {
        *problem = damaged.isEmpty()
                       ? QString()
                       : QStringLiteral("Filtre deteriorate: ") + damaged.join(QStringLiteral(", "));
    }
    return filters;
}

bool FindSavedFilter(const store::SettingsLocation& where, const QString& name, SavedFilter* filter,
                     QString* problem)
{
    const QList<Entry> entries = loadEntries(where);
    const qsizetype at = indexOf(entries, name);
    if (at < 0) {
        *problem = QStringLiteral("Nu exista filtrul %1!").arg(name.trimmed());
        return false;
    }
    // The stored spelling of the name is returned, not the one asked for.
    filter->name = entries.at(at).name;
    QString why;
    if (!ParseSavedFilter(entries.at(at).text, filter, &why)) {
        *problem = QStringLiteral("Filtrul %1 este deteriorat: %2!").arg(filter->name, why);
        return false;
    }
    return true;
}

common::CommandResult SaveFilter(const store::SettingsLocation& where, SavedFilter filter,
                                 const common::Answers& answers)
{
    // The name and condition checks come before loading the settings, so a refused save never
    // touches the store.
    filter.name = common::CleanText(filter.name);
    if (filter.name.isEmpty()) {
        return common::refuse(
            common::Notice::balloon(QStringLiteral("NumeFiltru"), QStringLiteral("Dati un nume filtrului!")));
    }
    if (filter.name.size() > kSavedFilterNameLength) {
        return common::refuse(common::Notice::balloon(
            QStringLiteral("NumeFiltru"),
            QStringLiteral("Numele filtrului are cel mult %1 caractere!").arg(kSavedFilterNameLength)));
    }
    if (filter.conditions.isEmpty()) {
        return message(QStringLiteral("Nu ati pus nicio conditie!"));
    }
    for (const AssetCondition& c : filter.conditions) {
        const QString unsound = CheckCondition(c);
        if (!unsound.isEmpty()) {
            return message(unsound);
        }
    }
    QList<Entry> entries = loadEntries(where);
    const qsizetype at = indexOf(entries, filter.name);
    if (at >= 0) {
        // A call without an answer only returns the question; the caller repeats the call with the
        // answer to reach the replacement.
        if (!answers.given(FilterQuestion::ReplaceFilter)) {
            return common::ask(
                FilterQuestion::ReplaceFilter, kTitle,
                QStringLiteral("Filtrul %1 exista deja.\rIl inlocuiti?").arg(entries.at(at).name));
        }
        if (!answers.yes(FilterQuestion::ReplaceFilter)) {
            return common::refuse(common::CommandStatus::Cancelled, {});
        }
        // The replaced entry keeps its slot and takes the newly given spelling of the name.
        entries[at] = Entry{filter.name, SavedFilterText(filter)};
    } else {
        entries << Entry{filter.name, SavedFilterText(filter)};
    }
    QString error;
    if (!storeEntries(where, entries, &error)) {
        return common::failure(kTitle, error);
    }
    return {};
}

common::CommandResult DeleteSavedFilter(const store::SettingsLocation& where, const QString& name,
                                        const common::Answers& answers)
{
    QList<Entry> entries = loadEntries(where);
    const qsizetype at = indexOf(entries, name);
    if (at < 0) {
        return message(QStringLiteral("Nu exista filtrul %1!").arg(name.trimmed()));
    }
    // As in SaveFilter, the first call asks, and only a repeated call with a yes deletes.
    if (!answers.given(FilterQuestion::DeleteFilter)) {
        return common::ask(FilterQuestion::DeleteFilter, kTitle,
                           QStringLiteral("Doriti sa stergeti filtrul %1?").arg(entries.at(at).name));
    }
    if (!answers.yes(FilterQuestion::DeleteFilter)) {
        return common::refuse(common::CommandStatus::Cancelled, {});
    }
    // Removing the entry and rewriting shifts every later entry down one number.
    entries.removeAt(at);
    QString error;
    if (!storeEntries(where, entries, &error)) {
        return common::failure(kTitle, error);
    }
    return {};
}

} // namespace documents
