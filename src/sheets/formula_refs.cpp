/*
 * Finds the cell references in a formula's text and rewrites them in one pass. rewriteFormula
 * copies string literals, bracketed parts, error constants, operators and names that are not
 * references unchanged. It hands each reference, after any sheet prefix, to a callback that may
 * change it or reject it with #REF!. visitFormula, shiftFormula, moveFormula, copyFormula and
 * formulaReach are each such a callback: reading only, following a row or column edit through
 * shiftIndex and shiftSpan, moving relative parts by an offset, or measuring the formula's extent.
 * References marked foreign are copied without calling the callback.
 */
#include "sheets/formula_refs.h"

namespace sheets {

namespace {

// $ is a name character, so "$B$7" is read as one token. Sheet names and defined names are read
// with the same rule.
bool isNameChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_' || ch == u'.' || ch == u'$' || ch == u'\\';
}

// One side of a reference: "$B$7", "B", "$7".
struct RefPart
{
    int row = 0;
    int column = 0;
    bool absRow = false;
    bool absColumn = false;
};

// Accepts "B7", "$B$7", "B", "$B", "7" and "$7". Lowercase letters stop the letter loop and then
// fail the end check, so "b7" is no reference.
std::optional<RefPart> parsePart(QStringView text)
{
    RefPart part;
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$') {
        part.absColumn = true;
        ++i;
    }
    const qsizetype lettersStart = i;
    while (i < text.size() && text[i] >= u'A' && text[i] <= u'Z') {
        ++i;
    }
    // A run of letters that is too long or past the grid, such as "XFE", rejects the whole token.
    if (i > lettersStart) {
        part.column = columnNumber(text.mid(lettersStart, i - lettersStart));
        if (part.column == 0) {
            return std::nullopt;
        }
        if (i < text.size() && text[i] == u'$') {
            part.absRow = true;
            ++i;
        }
    } else if (part.absColumn) {
        // "$7": the sign belongs to the row
        part.absColumn = false;
        part.absRow = true;
    }
    const qsizetype digitsStart = i;
    qint64 row = 0;
    // At most eight digits are read, so row cannot overflow; any extra digit is caught by the end
    // check.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - digitsStart < 8) {
        row = row * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    // A token with neither letters nor digits, or with characters left after the digits such as
    // "B7x", is no reference.
    if (i != text.size() || (part.column == 0 && i == digitsStart)) {
        return std::nullopt;
    }
    if (i > digitsStart) {
        if (row < 1 || row > kMaxRows) {
            return std::nullopt;
        }
        part.row = int(row);
    } else if (part.absRow) {
        return std::nullopt; // "B$"
    }
    return part;
}

// Writes only the non-zero axes: row 0 gives "B" or "$B", and column 0 gives "7" or "$7".
QString formatPart(int row, int column, bool absRow, bool absColumn)
{
    QString out;
    if (column > 0) {
        if (absColumn) {
            out += u'$';
        }
        out += columnLetters(column);
    }
    if (row > 0) {
        if (absRow) {
            out += u'$';
        }
        out += QString::number(row);
    }
    return out;
}

QString formatRef(const FormulaRef& ref)
{
    switch (ref.kind) {
    case FormulaRef::Cell:
        return formatPart(ref.row1, ref.column1, ref.absRow1, ref.absColumn1);
    case FormulaRef::Area:
        return formatPart(ref.row1, ref.column1, ref.absRow1, ref.absColumn1) + u':' +
               formatPart(ref.row2, ref.column2, ref.absRow2, ref.absColumn2);
    // Whole columns and whole rows pass 0 for the axis they do not name, so only the other axis is
    // written.
    case FormulaRef::Columns:
        return formatPart(0, ref.column1, false, ref.absColumn1) + u':' +
               formatPart(0, ref.column2, false, ref.absColumn2);
    case FormulaRef::Rows:
        return formatPart(ref.row1, 0, ref.absRow1, false) + u':' +
               formatPart(ref.row2, 0, ref.absRow2, false);
    }
    return {};
}

// Reads a reference at `pos` (after any sheet prefix); returns its end, or
// -1 when no reference starts there.
qsizetype readRef(const QString& s, qsizetype pos, FormulaRef* ref)
{
    // Returns the end of the run of name characters starting at `from`, or `from` itself when none
    // starts there.
    auto tokenEnd = [&s](qsizetype from) {
        qsizetype j = from;
        while (j < s.size() && isNameChar(s[j])) {
            ++j;
        }
        return j;
    };
    const qsizetype end1 = tokenEnd(pos);
    if (end1 == pos) {
        return -1;
    }
    // The token before any colon must parse as a part. "SUM" does parse as a column and is only
    // refused at the check below.
    const auto first = parsePart(QStringView(s).mid(pos, end1 - pos));
    if (!first) {
        return -1;
    }
    // '(' marks a function call, such as "LOG10(", which would otherwise read as cell LOG10; '['
    // marks a structured table reference.
    auto followedByName = [&s](qsizetype at) { return at < s.size() && (s[at] == u'(' || s[at] == u'['); };
    // A second part followed by '!' starts a sheet prefix, so only the first part is taken as a
    // cell.
    if (end1 < s.size() && s[end1] == u':') {
        const qsizetype end2 = tokenEnd(end1 + 1);
        const auto second =
            end2 > end1 + 1 ? parsePart(QStringView(s).mid(end1 + 1, end2 - end1 - 1)) : std::nullopt;
        if (second && !followedByName(end2) && !(end2 < s.size() && s[end2] == u'!')) {
            // Mixed sides such as "A1:B" form no range. In that case only "A1" is taken as a cell;
            // the main loop then copies ':' and "B" on its later passes.
            const bool cells = first->row > 0 && first->column > 0 && second->row > 0 && second->column > 0;
            const bool columns = first->row == 0 && second->row == 0;
            const bool rows = first->column == 0 && second->column == 0;
            if (cells || columns || rows) {
                ref->kind = cells ? FormulaRef::Area : columns ? FormulaRef::Columns : FormulaRef::Rows;
                ref->row1 = first->row;
                ref->column1 = first->column;
                ref->absRow1 = first->absRow;
                ref->absColumn1 = first->absColumn;
                ref->row2 = second->row;
                ref->column2 = second->column;
                ref->absRow2 = second->absRow;
                ref->absColumn2 = second->absColumn;
                return end2;
            }
        }
    }
    if (first->row == 0 || first->column == 0 || followedByName(end1)) {
        return -1; // a lone column or number, a function or a table
    }
    ref->kind = FormulaRef::Cell;
    ref->row1 = ref->row2 = first->row;
    ref->column1 = ref->column2 = first->column;
    ref->absRow1 = ref->absRow2 = first->absRow;
    ref->absColumn1 = ref->absColumn2 = first->absColumn;
    return end1;
}

// Error constants are matched whole, so that "#REF!" is not read as a name "REF" followed by a '!'
// sheet prefix.
const char16_t* const kErrors[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!",
                                   u"#NAME?", u"#NUM!",   u"#N/A",    u"#GETTING_DATA"};

} // namespace

// i always advances by at least one character per pass, so the loop ends on any input.
QString rewriteFormula(const QString& s, const std::function<bool(FormulaRef&)>& edit)
{
    QString out;
    out.reserve(s.size() + 8);
    qsizetype i = 0;
    bool externalBook = false; // "[1]Sheet1!A1": the prefix names another workbook
    const qsizetype n = s.size();
    while (i < n) {
        const QChar ch = s[i];
        // A string literal, with "" standing for a quote inside it, is copied unread; an unclosed
        // literal runs to the end of the text.
        if (ch == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == u'"') {
                    if (j + 1 < n && s[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // j + 1 takes in the closing quote; the min keeps an unclosed literal within the text.
            j = std::min(j + 1, n);
            out += QStringView(s).mid(i, j - i);
            i = j;
            continue;
        }
        // Bracketed text may nest and is copied whole. It sets externalBook, so a sheet prefix
        // right after it is marked foreign.
        if (ch == u'[') {
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                if (s[j] == u'[') {
                    ++depth;
                } else if (s[j] == u']' && --depth == 0) {
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out += QStringView(s).mid(i, j - i);
            i = j;
            externalBook = true;
            continue;
        }
        // Matching is case-insensitive, but the text is copied as written. A '#' that starts no
        // known error is copied alone.
        if (ch == u'#') {
            bool matched = false;
            for (const char16_t* error : kErrors) {
                const QString e = QString::fromUtf16(error);
                if (QStringView(s).mid(i).startsWith(e, Qt::CaseInsensitive)) {
                    out += QStringView(s).mid(i, e.size());
                    i += e.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                out += ch;
                ++i;
            }
            // The workbook prefix counts only when a sheet name follows it directly, so every
            // other token clears it.
            externalBook = false;
            continue;
        }
        // An optional sheet prefix, then a reference.
        FormulaRef ref;
        qsizetype refStart = i;
        // A quoted sheet name, with '' standing for one quote. Only a closed name followed by '!'
        // is a prefix; otherwise the quoted text is copied as it is.
        if (ch == u'\'') {
            qsizetype j = i + 1;
            QString name;
            while (j < n) {
                if (s[j] == u'\'') {
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        name += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += s[j];
                ++j;
            }
            // j is the closing quote. A colon in the name means several sheets ('Jan:Mar'!A1) and
            // '[' an external workbook; either makes the reference foreign.
            if (j + 1 < n && s[j + 1] == u'!') {
                ref.sheet = name;
                ref.foreign = name.contains(u':') || name.contains(u'[') || externalBook;
                refStart = j + 2;
            } else {
                j = std::min(j + 1, n);
                out += QStringView(s).mid(i, j - i);
                i = j;
                externalBook = false;
                continue;
            }
        } else if (isNameChar(ch)) {
            qsizetype j = i;
            while (j < n && isNameChar(s[j])) {
                ++j;
            }
            if (j < n && s[j] == u'!') {
                ref.sheet = s.mid(i, j - i);
                ref.foreign = externalBook;
                refStart = j + 1;
            } else if (j < n && s[j] == u':') {
                // "Sheet1:Sheet3!A1" names several sheets
                qsizetype k = j + 1;
                while (k < n && isNameChar(s[k])) {
                    ++k;
                }
                // A first name that is itself a reference part, such as "A1", is not taken as a
                // sheet span; readRef handles it from i instead.
                if (k > j + 1 && k < n && s[k] == u'!' && !parsePart(QStringView(s).mid(i, j - i))) {
                    ref.sheet = s.mid(i, k - i);
                    ref.foreign = true;
                    refStart = k + 1;
                }
            }
        } else {
            // Operators, commas, spaces and parentheses are copied one at a time.
            out += ch;
            ++i;
            externalBook = false;
            continue;
        }
        // Cleared once the prefix is taken, so the external mark reaches only this one reference.
        externalBook = false;
        const qsizetype end = readRef(s, refStart, &ref);
        if (end < 0) {
            // Not a reference: copy the prefix and the name as they are.
            qsizetype j = refStart;
            while (j < n && isNameChar(s[j])) {
                ++j;
            }
            // Ensures at least one character is consumed, so the loop cannot stall.
            if (j == i) {
                ++j;
            }
            out += QStringView(s).mid(i, j - i);
            i = j;
            continue;
        }
        // The sheet prefix is copied as written, quoting included; only the reference part is
        // formatted again.
        const QStringView prefix = QStringView(s).mid(i, refStart - i);
        if (ref.foreign) {
            // The whole original text of a foreign reference is copied and the callback is never
            // called.
            out += QStringView(s).mid(i, end - i);
        } else if (edit(ref)) {
            out += prefix;
            out += formatRef(ref);
        } else {
            out += prefix;
            // A rejected reference keeps its prefix, giving for example "Sheet1!#REF!".
            out += QStringLiteral("#REF!");
        }
        i = end;
    }
    return out;
}

// The rewritten text is discarded; the callback always returns true, so no reference is changed.
void visitFormula(const QString& formula, const std::function<void(const FormulaRef&)>& visit)
{
    rewriteFormula(formula, [&visit](FormulaRef& ref) {
        visit(ref);
        return true;
    });
}

QString shiftFormula(const QString& formula, const GridEdit& edit, const QString& editedSheet,
                     const QString& ownSheet, bool mayGrow)
{
    return rewriteFormula(formula, [&](FormulaRef& ref) {
        // Sheet names are compared case-insensitively, and references on other sheets are left as
        // they are.
        const QString& target = ref.sheet.isEmpty() ? ownSheet : ref.sheet;
        if (target.compare(editedSheet, Qt::CaseInsensitive) != 0) {
            return true;
        }
        const bool rows = edit.axis == Axis::Rows;
        switch (ref.kind) {
        // A cell moves only along the edit's axis: inserting 2 rows at row 5 turns B7 into B9, and
        // deleting its row turns it into #REF!.
        case FormulaRef::Cell: {
            const auto moved = shiftIndex(rows ? ref.row1 : ref.column1, edit);
            if (!moved) {
                return false;
            }
            (rows ? ref.row1 : ref.column1) = *moved;
            (rows ? ref.row2 : ref.column2) = *moved;
            return true;
        }
        // Whole columns are untouched by row edits, and whole rows by column edits.
        case FormulaRef::Columns:
            if (rows) {
                return true;
            }
            break;
        case FormulaRef::Rows:
            if (!rows) {
                return true;
            }
            break;
        case FormulaRef::Area:
            break;
        }
        int& first = rows ? ref.row1 : ref.column1;
        int& last = rows ? ref.row2 : ref.column2;
        // The file may store an area with its ends reversed, as in "D9:B7", so shiftSpan gets them
        // ordered.
        const int low = std::min(first, last);
        const int high = std::max(first, last);
        const auto span = shiftSpan(low, high, edit, mayGrow);
        if (!span) {
            return false;
        }
        // keep the order the formula had its ends in
        first = first <= last ? span->first : span->second;
        // Example: "B9:B3" with rows 5..6 deleted gives span 3..7; the original first end (9) was
        // the larger one, so the result is "B7:B3".
        last = first == span->first ? span->second : span->first;
        return true;
    });
}

QString moveFormula(const QString& formula, int rows, int columns)
{
    // Zero offsets return the text as it is, without parsing it.
    if (rows == 0 && columns == 0) {
        return formula;
    }
    return rewriteFormula(formula, [rows, columns](FormulaRef& ref) {
        auto move = [](int& value, bool absolute, int by, int limit) {
            // 0 is the axis that a Rows or Columns reference does not name. $ parts stay fixed,
            // and any part pushed off the grid turns the whole reference into #REF!.
            if (value == 0 || absolute) {
                return true;
            }
            value += by;
            return value >= 1 && value <= limit;
        };
        return move(ref.row1, ref.absRow1, rows, kMaxRows) && move(ref.row2, ref.absRow2, rows, kMaxRows) &&
               move(ref.column1, ref.absColumn1, columns, kMaxColumns) &&
               move(ref.column2, ref.absColumn2, columns, kMaxColumns);
    });
}

// Only the edit's axis changes. Example: with 3 rows inserted at 6 and offset 2, "B5+$B$10"
// becomes "B7+$B$13".
QString copyFormula(const QString& formula, int offset, const GridEdit& edit, const QString& ownSheet)
{
    const bool rows = edit.axis == Axis::Rows;
    return rewriteFormula(formula, [&](FormulaRef& ref) {
        const bool sameSheet = ref.sheet.isEmpty() || ref.sheet.compare(ownSheet, Qt::CaseInsensitive) == 0;
        auto place = [&](int& value, bool absolute, int limit) {
            if (value == 0) {
                return true;
            }
            if (!absolute) {
                value += offset;
                return value >= 1 && value <= limit;
            }
            // The edit changed only the formula's own sheet, so a $ part on another sheet keeps
            // its index.
            if (!sameSheet) {
                return true;
            }
            const auto moved = shiftIndex(value, edit);
            // On failure the value is never written back, because the reference becomes #REF!.
            value = moved.value_or(0);
            return moved.has_value();
        };
        if (rows) {
            return place(ref.row1, ref.absRow1, kMaxRows) && place(ref.row2, ref.absRow2, kMaxRows);
        }
        return place(ref.column1, ref.absColumn1, kMaxColumns) &&
               place(ref.column2, ref.absColumn2, kMaxColumns);
    });
}

// A reference that names a sheet, even the formula's own, is not measured; it only sets
// namesSheets. Whole columns reach kMaxRows and whole rows reach kMaxColumns, so "SUM(B2:D9)+F:F"
// gives maxRow kMaxRows and maxColumn 6.
FormulaReach formulaReach(const QString& formula)
{
    FormulaReach reach;
    visitFormula(formula, [&reach](const FormulaRef& ref) {
        if (!ref.sheet.isEmpty()) {
            reach.namesSheets = true;
            return;
        }
        const int rowEnd = ref.kind == FormulaRef::Columns ? kMaxRows : std::max(ref.row1, ref.row2);
        const int columnEnd = ref.kind == FormulaRef::Rows ? kMaxColumns : std::max(ref.column1, ref.column2);
        reach.maxRow = std::max(reach.maxRow, rowEnd);
        reach.maxColumn = std::max(reach.maxColumn, columnEnd);
    });
    return reach;
}

} // namespace sheets
