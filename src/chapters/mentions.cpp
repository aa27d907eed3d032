#include "chapters/mentions.h"

#include "chapters/catalogue.h"

namespace chapters {

QStringList MemoLinesFromText(const QString& text)
{
    QStringList lines = text.split(MemoLineSeparator);
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

QString MemoTextFromLines(const QStringList& lines)
{
    QString text;
    for (QString line : lines) {
        line.replace(MemoLineSeparator, u'-').replace(u'"', u'\'');
        // Blanks at the end of a line are not seen, and the last piece of a
        // text would lose them.
        while (line.endsWith(u' ')) {
            line.chop(1);
        }
        text += line + MemoLineSeparator;
    }
    while (text.endsWith(MemoLineSeparator)) {
        text.chop(1);
    }
    return text;
}

QStringList MentionPieces(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype length = qMin<qsizetype>(MentionPieceLength, text.size() - start);
        if (start + length < text.size()) {
            // Move the cut back over blanks; a piece of blanks only keeps its length.
            qsizetype cut = length;
            while (cut > 0 && text.at(start + cut - 1) == u' ') {
                --cut;
            }
            if (cut > 0) {
                length = cut;
            }
        }
        pieces << text.mid(start, length);
        start += length;
    }
    return pieces;
}

} // namespace chapters
