/*
 * Turns text fields of the old program into the register's forms. It splits a one-field name into
 * surname, initial and given names, maps a land category text to a code, looks for a death mention
 * in remarks, reads a date in several formats, and cuts a remarks memo into records. Each function
 * works on its argument alone, and none keeps state between calls.
 */
#include "transfer/predecessor_text.h"

#include "chapters/mentions.h"
#include "common/text.h"
#include "register/person_text.h"

#include <QRegularExpression>

namespace transfer {

QString SplitName::full() const
{
    return reg::ComposeFullName(surname, initial, givenNames);
}

SplitName SplitOldName(const QString& text)
{
    const QString name = common::CleanText(text);
    SplitName split;
    const qsizetype blank = name.indexOf(u' ');
    // With no blank, the whole cleaned name is the surname, and the initial and given names stay
    // empty.
    if (blank < 0) {
        split.surname = name.toUpper();
        return split;
    }
    split.surname = name.left(blank).toUpper();
    QString rest = name.mid(blank + 1);
    const qsizetype dot = rest.indexOf(u'.');
    const qsizetype restBlank = rest.indexOf(u' ');
    // "I. ION" has its dot at 1, so the initial is "I" and the rest becomes " ION". With "ION V.",
    // the dot is at 5 and the first blank at 3, so neither branch applies and all of "ION V."
    // becomes the given names.
    if (dot >= 0 && dot < 4) {
        split.initial = rest.left(1).toUpper();
        rest = rest.mid(dot + 1);
    } else if (dot >= 0 && restBlank >= 0 && restBlank < 3) {
        split.initial = rest.left(1).toUpper();
        rest = rest.mid(restBlank + 1);
    }
    split.givenNames = common::CapitalizeWords(rest.trimmed());
    return split;
}

int OldCategoryCode(const QString& text)
{
    static const QList<std::pair<QString, int>> codes = {
        {QStringLiteral("PASUNI NATURALE"), 2},         {QStringLiteral("FANETE NATURALE"), 3},
        {QStringLiteral("VII, PEPINIERE VITICOLE"), 4}, {QStringLiteral("LIVEZI"), 5},
        {QStringLiteral("FOND FORESTIER"), 7},          {QStringLiteral("CURTI SI CLADIRI"), 9},
        {QStringLiteral("ALTE TERENURI"), 10},
    };
    // Only an exact match after trimming and upper-casing counts, so empty or unknown text gives
    // 1.
    const QString key = text.trimmed().toUpper();
    for (const auto& [name, code] : codes) {
        if (key == name) {
            return code;
        }
    }
    return 1;
}

bool MentionsDeceased(const QString& remarks)
{
    // A substring test, so "decedat" and "DECEDATA" both match.
    return remarks.toUpper().contains(QLatin1String("DECEDA"));
}

QDate OldDate(const QString& text)
{
    const QString t = text.trimmed();
    // Formats are tried in order and the first valid date wins. "1.3.2005" fails dd.MM.yyyy and is
    // read by d.M.yyyy.
    for (const char* format :
         {"dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd-MM-yyyy"}) {
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid()) {
            return date;
        }
    }
    return {};
}

QStringList OldRemarksPieces(const QString& memo)
{
    // Built once. It splits on Windows, old Mac and Unix line breaks alike.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : memo.split(lineBreak)) {
        lines << common::CleanText(line);
    }
    return chapters::MentionPieces(chapters::MemoTextFromLines(lines).trimmed());
}

} // namespace transfer
