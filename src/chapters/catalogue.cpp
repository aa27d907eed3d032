/*
 * Builds the list of chapters once, land chapters followed by herd chapters, and finds a chapter
 * by its place in that list, by key or by page. Chapter members map a column and row to a cell
 * kind and to the dBase field that stores the cell. That field is the column prefix plus the row
 * code, or, for forest rows, the bare prefix or the prefix plus a year index. The small builders
 * in data set up the rows and the label, code, hectare, ari and count columns. A recursive-descent
 * reader turns a row formula into a flat list of signed row codes.
 */
#include "chapters/catalogue.h"

#include "chapters/catalogue_data.h"

namespace chapters {

namespace data {

Row row(int code, const QString& label, int indent, const QString& formula)
{
    Row r;
    r.code = code;
    r.label = label;
    r.indent = indent;
    r.formula = formula;
    return r;
}

Column labelColumn(const QString& title)
{
    Column c;
    c.title = title;
    c.kind = CellKind::Label;
    c.readOnly = true;
    return c;
}

Column codeColumn()
{
    Column c;
    c.title = QStringLiteral("cod");
    c.kind = CellKind::RowCode;
    c.readOnly = true;
    return c;
}

Column hectares(const QString& title, const QString& prefix)
{
    Column c;
    c.title = title;
    c.kind = CellKind::Hectares;
    c.prefix = prefix;
    c.entry = EntryRule::Shortest;
    return c;
}

Column ari(const QString& title, const QString& prefix)
{
    Column c;
    c.title = title;
    c.kind = CellKind::Ari;
    c.prefix = prefix;
    c.entry = EntryRule::Ari;
    c.separator = true;
    return c;
}

Column count(const QString& title, const QString& prefix, bool separator)
{
    Column c;
    c.title = title;
    c.kind = CellKind::Count;
    c.prefix = prefix;
    c.entry = EntryRule::Whole;
    c.separator = separator;
    return c;
}

} // namespace data

// Linear search by row code: the first row with the code wins, and -1 means no row has it.
int Chapter::rowIndex(int code) const
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).code == code) {
            return i;
        }
    }
    return -1;
}

CellKind Chapter::cellKind(int column, int row) const
{
    const Column& c = columns.at(column);
    const CellKind own = rows.at(row).kind;
    // A row's own kind overrides the column's only when the row is not a label and the column has
    // a field prefix and is not text; for example, a Count row under a Hectares column with a
    // prefix reads as Count.
    if (own != CellKind::Label && !c.prefix.isEmpty() && c.kind != CellKind::Text) {
        return own;
    }
    return c.kind;
}

bool Chapter::isValueColumn(int column) const
{
    const Column& c = columns.at(column);
    // A column holds values when it has a field prefix, except ari columns, which are left out
    // even with a prefix.
    return !c.prefix.isEmpty() && c.kind != CellKind::Ari;
}

QString Chapter::fieldName(int column, int row, int year) const
{
    const Column& c = columns.at(column);
    if (c.prefix.isEmpty()) {
        return {};
    }
    // Forest rows ignore the row: they use the bare prefix, or the prefix plus YearIndex for
    // per-year columns, so FirstYear gives prefix + "1". Other layouts append the unpadded row
    // code, so prefix "C" with code 7 gives "C7".
    if (layout == RecordLayout::ForestRows) {
        return c.perYear ? c.prefix + QString::number(YearIndex(year)) : c.prefix;
    }
    return c.prefix + QString::number(rows.at(row).code);
}

const QList<Chapter>& ChapterCatalogue()
{
    // Initialised once on first use under C++ static-local rules. chapter() indexes this list by
    // the enum value, so the land-then-herd order must match ChapterId.
    static const QList<Chapter> catalogue = [] {
        QList<Chapter> all = data::landChapters();
        all << data::herdChapters();
        return all;
    }();
    return catalogue;
}

const Chapter& chapter(ChapterId id)
{
    return ChapterCatalogue().at(int(id));
}

const Chapter* findChapter(const QString& key)
{
    // "Cap.11", "cap11" and " 11 " all reduce to "11" before the comparison; only the input is
    // lowercased, so keys must already be lowercase to match.
    QString name = key.trimmed().toLower();
    if (name.startsWith(QLatin1String("cap"))) {
        name = name.mid(3);
        if (name.startsWith(u'.')) {
            name = name.mid(1);
        }
    }
    for (const Chapter& c : ChapterCatalogue()) {
        if (c.key == name) {
            return &c;
        }
    }
    return nullptr;
}

const Chapter* chapterOfPage(int page)
{
    for (const Chapter& c : ChapterCatalogue()) {
        if (c.page == page) {
            return &c;
        }
    }
    return nullptr;
}

namespace {

struct FormulaReader
{
    // text is a reference, so the reader must not outlive the formula string it reads.
    const QString& text;
    qsizetype pos = 0;
    QString error;

    bool fail(const QString& what)
    {
        // pos + 1 gives a one-based position in the message.
        error = QStringLiteral("%1 at position %2 of \"%3\"").arg(what).arg(pos + 1).arg(text);
        return false;
    }

    bool atEnd() const { return pos >= text.size(); }
    QChar peek() const { return atEnd() ? QChar() : text.at(pos); }
    bool take(const QString& token)
    {
        // mid is clipped at the end of the text, so a token longer than what remains simply does
        // not match.
        if (text.mid(pos, token.size()) == token) {
            pos += token.size();
            return true;
        }
        return false;
    }

    bool number(int* code)
    {
        const qsizetype start = pos;
        // Only digits are accepted, so a code never carries its own sign; signs come from the
        // operators in sum.
        while (!atEnd() && peek().isDigit()) {
            ++pos;
        }
        if (pos == start) {
            return fail(QStringLiteral("row code expected"));
        }
        *code = text.mid(start, pos - start).toInt();
        return true;
    }

    // A code, a range "a+...+b" or a bracketed sum, each term with `sign`.
    bool term(int sign, QList<FormulaTerm>* terms)
    {
        if (take(QStringLiteral("("))) {
            if (!sum(sign, terms)) {
                return false;
            }
            return take(QStringLiteral(")")) || fail(QStringLiteral("\")\" expected"));
        }
        int first = 0;
        if (!number(&first)) {
            return false;
        }
        // A bare code adds one term, while "3+...+6" expands to 3, 4, 5 and 6, each with the
        // current sign.
        if (!take(QStringLiteral("+...+"))) {
            terms->append({first, sign});
            return true;
        }
        int last = 0;
        if (!number(&last)) {
            return false;
        }
        // A range whose last code equals its first is refused as well.
        if (last <= first) {
            return fail(QStringLiteral("range going down"));
        }
        for (int code = first; code <= last; ++code) {
            terms->append({code, sign});
        }
        return true;
    }

    bool sum(int sign, QList<FormulaTerm>* terms)
    {
        if (!term(sign, terms)) {
            return false;
        }
        // Stopping at ")" hands the bracket back to term; at the top level, a stray ")" ends the
        // sum and ParseFormula reports it.
        while (!atEnd() && peek() != u')') {
            int next = 0;
            if (take(QStringLiteral("+"))) {
                next = sign;
            } else if (take(QStringLiteral("-"))) {
                // Minus flips the sign passed to the next term, and a bracket passes its sign
                // inside, so "1-(2+3)" gives +1, -2, -3.
                next = -sign;
            } else {
                return fail(QStringLiteral("\"+\" or \"-\" expected"));
            }
            if (!term(next, terms)) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

bool ParseFormula(const QString& formula, QList<FormulaTerm>* terms, QString* error)
{
    terms->clear();
    FormulaReader reader{formula, 0, {}};
    bool ok = reader.sum(1, terms);
    if (ok && !reader.atEnd()) {
        ok = reader.fail(QStringLiteral("unexpected \")\""));
    }
    if (!ok) {
        // Any error empties the list, so a caller never sees a half-parsed formula.
        terms->clear();
        if (error) {
            *error = reader.error;
        }
    }
    return ok;
}

QString IndentedLabel(const Row& row)
{
    // Each indent level is one leading space.
    return QString(row.indent, u' ') + row.label;
}

QString RowCodeText(int code)
{
    // Pads to two digits with zeros: 5 gives "05", while 123 stays "123".
    return QStringLiteral("%1").arg(code, 2, 10, QChar(u'0'));
}

int YearIndex(int year)
{
    // FirstYear maps to 1 and the next year to 2.
    return year - FirstYear + 1;
}

} // namespace chapters
