#include "common/text.h"

#include <QRegularExpression>

namespace common {

QString CleanText(const QString& text)
{
    QString result = text.trimmed();
    QString collapsed;
    collapsed.reserve(result.size());
    for (const QChar c : result) {
        if (c == u' ' && collapsed.endsWith(u' ')) {
            continue;
        }
        collapsed.append(c == u'"' ? QChar(u'\'') : c);
    }
    return collapsed;
}

QString SentenceCase(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return trimmed;
    }
    return trimmed.left(1).toUpper() + trimmed.mid(1).toLower();
}

QString CapitalizeWords(const QString& text)
{
    // Letters with diacritics (ă, ş, ţ...) belong to the word: counting only
    // ASCII letters would give "BăLan".
    QString result = CleanText(text).toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (wordStart) {
            result[i] = c.toUpper();
        }
        wordStart = !c.isLetterOrNumber();
    }
    return result;
}

QString ReplaceAll(const QString& text, const QString& what, const QString& with)
{
    if (what.isEmpty() || what == with) {
        return text;
    }
    QString result = text;
    if (with.size() > what.size()) {
        return result.replace(what, with);
    }
    // The text before the last replacement holds no occurrence, so the next
    // one cannot start earlier than what.size() - 1 characters before it.
    qsizetype from = 0;
    while ((from = result.indexOf(what, from)) >= 0) {
        result.replace(from, what.size(), with);
        from = qMax<qsizetype>(0, from - what.size() + 1);
    }
    return result;
}

QString MemoText(const QString& memo)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return memo.split(lineBreak).join(QString()).trimmed();
}

} // namespace common
