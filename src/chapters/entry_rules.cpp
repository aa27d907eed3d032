/*
 * Implements the typing rules of the chapter grids: a per-character filter, a permission to change
 * a cell, the normalisation of a finished entry and the colour of computed rows. FiltrareValoare
 * and Cap3SCellChanging answer with a Verdict whose message, when present, goes to the message
 * bar. ValoarePreluata turns the typed text into the text the cell keeps. It chooses its rule from
 * the row first, then the cell kind, then the column.
 */
#include "chapters/entry_rules.h"

#include "chapters/fixed_point.h"
#include "common/text.h"

namespace chapters {

namespace {

constexpr int GardenAri = 15;
constexpr int OldestYear = 1000;

QString blankOr(Fixed value, const QString& text)
{
    return value.isZero() ? QString() : text;
}

QString wholeText(Fixed value)
{
    // Only the whole part is kept and 0 gives a blank, so "12.7" becomes "12".
    return value.wholePart() == 0 ? QString() : QString::number(value.wholePart());
}

bool isGardenHectares(const Chapter& chapter, int column, int row)
{
    const Column& c = chapter.columns.at(column);
    // Only typed hectares cells of garden rows match; computed hectares columns are left to the
    // computed-cell check.
    return chapter.rows.at(row).garden && c.kind == CellKind::Hectares && !c.computed;
}

} // namespace

QString ComputedCellMessage()
{
    return QStringLiteral("Aceasta linie/coloana se calculeaza automat !!");
}

QString GardenHectaresMessage()
{
    return QStringLiteral("Gradinile familiale nu pot fi mai mari de 15 ari !");
}

QString GardenLimitMessage()
{
    return QStringLiteral("Gradinile familiale au maxim 15 ari !");
}

QString LeasedAreaMessage()
{
    return QStringLiteral("Suprafata calculata automat din Cap.2b)! Setare din Administrare!");
}

QString WrongYearMessage(int code)
{
    return QStringLiteral("Anul constructiei gresit la linia %1!").arg(code);
}

bool SeparatorAllowed(const Chapter& chapter, int column, int row)
{
    // Material codes and years take no separator, whatever the column allows.
    switch (chapter.cellKind(column, row)) {
    case CellKind::MaterialCode:
    case CellKind::Year:
        return false;
    default:
        return chapter.columns.at(column).separator;
    }
}

Verdict FiltrareValoare(const Chapter& chapter, int column, int row, QChar c)
{
    const Column& col = chapter.columns.at(column);
    // Read-only columns refuse every character without a message, text cells included.
    if (col.readOnly) {
        return Verdict::refuse();
    }
    if (chapter.cellKind(column, row) == CellKind::Text) {
        return c == u'"' ? Verdict::refuse() : Verdict::accept();
    }
    const bool separator = c == u'.';
    // A character that is neither a digit nor "." is refused silently before the computed check,
    // so only digits and "." typed into computed cells raise the message.
    if (!separator && (c < u'0' || c > u'9')) {
        return Verdict::refuse();
    }
    if (col.computed || chapter.rows.at(row).isComputed()) {
        return Verdict::refuse(ComputedCellMessage());
    }
    if (isGardenHectares(chapter, column, row)) {
        return Verdict::refuse(GardenHectaresMessage());
    }
    if (separator && !SeparatorAllowed(chapter, column, row)) {
        return Verdict::refuse();
    }
    return Verdict::accept();
}

Verdict Cap3SCellChanging(const Chapter& chapter, int column, int row, bool autoArenda)
{
    const Column& col = chapter.columns.at(column);
    const Row& r = chapter.rows.at(row);
    // Unlike the filter, a computed cell is refused here without a message.
    if (col.readOnly || col.computed || r.isComputed()) {
        return Verdict::refuse();
    }
    // Leased rows are refused only while autoArenda is on; with it off they are edited like other
    // rows.
    if (r.leasedFromParcels && autoArenda) {
        return Verdict::refuse(LeasedAreaMessage());
    }
    return Verdict::accept();
}

int DesenareCelule(const Chapter& chapter, int column, int row)
{
    Q_UNUSED(column);
    // Only computed rows of painted chapters get ComputedColour, whatever the column.
    return chapter.painted && chapter.rows.at(row).isComputed() ? ComputedColour : 0;
}

Normalised ValoarePreluata(const Chapter& chapter, int column, int row, const QString& text, int currentYear)
{
    const Row& r = chapter.rows.at(row);
    const Fixed v = Fixed::fromText(text);
    // Garden rows skip the column's rule. The text is kept as typed unless it is above 15, when it
    // becomes 15 with two decimals and a message; for example, "20" gives "15.00".
    if (r.garden) {
        if (v > Fixed::fromWhole(GardenAri)) {
            return {Fixed::fromWhole(GardenAri).toText(2), GardenLimitMessage()};
        }
        return {text, {}};
    }
    EntryRule rule = chapter.columns.at(column).entry;
    // The cell kind overrides the column's rule for material codes and years.
    switch (chapter.cellKind(column, row)) {
    case CellKind::MaterialCode:
        rule = EntryRule::Material;
        break;
    case CellKind::Year:
        rule = EntryRule::Year;
        break;
    default:
        break;
    }
    switch (rule) {
    case EntryRule::Unchanged:
        return {text, {}};
    case EntryRule::Clean:
        return {common::CleanText(text), {}};
    case EntryRule::Whole:
        return {wholeText(v), {}};
    case EntryRule::Shortest:
        return {blankOr(v, v.toShortText()), {}};
    case EntryRule::Ari: {
        // Ari are cut to two decimals, not rounded, and 100 or more becomes 99.99. For example,
        // "5.678" gives "5.67" and "123.4" gives "99.99".
        Fixed ari = v.truncated(2);
        if (ari >= Fixed::fromWhole(100)) {
            ari = Fixed::fromScaled(9999, 2);
        }
        return {blankOr(ari, ari.toText(2)), {}};
    }
    case EntryRule::Truncate2: {
        const Fixed cut = v.truncated(2);
        return {blankOr(cut, cut.toShortText()), {}};
    }
    case EntryRule::Fixed2:
        return {blankOr(v, v.toText(2)), {}};
    case EntryRule::Fixed3:
        return {blankOr(v, v.toText(3)), {}};
    case EntryRule::Material:
        // A material code above 5 leaves the cell blank with no message, so "7" gives an empty
        // text.
        if (v > Fixed::fromWhole(5)) {
            return {};
        }
        return {wholeText(v), {}};
    case EntryRule::Year:
        // 0 or blank clears the year. Any other year must lie from 1000 to currentYear, or the
        // cell is blanked with a message naming the row's code.
        if (!v.isZero() && (v < Fixed::fromWhole(OldestYear) || v > Fixed::fromWhole(currentYear))) {
            return {QString(), WrongYearMessage(r.code)};
        }
        return {wholeText(v), {}};
    }
    // Reached only for a rule value outside the cases above; the text is kept.
    return {text, {}};
}

} // namespace chapters
