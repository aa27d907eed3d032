// The "R.AGR." form as an RTF model: three A4 pages, the row labels taken
// from the chapter catalogue.
#include "chapters/catalogue.h"
#include "common/rtf_value.h"
#include "documents/statistic.h"

#include <QList>
#include <QString>

namespace documents {

namespace {

using chapters::ChapterId;

// Portrait A4 in twips, margins of 1.3 cm.
constexpr int kPageWidth = 11906;
constexpr int kPageHeight = 16838;
constexpr int kMargin = 737;
constexpr int kCodeWidth = 620;
constexpr int kValueWidth = 1480;
// The label column takes what is left: 11906 - 2*737 - 620 - 3*1480 = 5372 twips, so the five
// columns end exactly at the right margin, at 10432.
constexpr int kLabelWidth = kPageWidth - 2 * kMargin - kCodeWidth - 3 * kValueWidth;
// Cap.2 rows on the first page; the rest go on the second.
constexpr int kFirstPageMachines = 27;

// Text cells go through common::rtfValue, while keys and control words are appended as raw bytes.
QByteArray t(const QString& text)
{
    return common::rtfValue(text);
}

QByteArray n(int value)
{
    return QByteArray::number(value);
}

// One table row with borders; header rows are bold, grey and repeated on a
// new page.
QByteArray tableRow(const QList<int>& widths, const QList<QByteArray>& cells, bool header = false)
{
    // Row properties come first: \trkeep keeps a row from splitting across pages, and \trrh300
    // sets a minimum height of 300 twips.
    QByteArray r = "\\trowd\\trgaph60\\trleft0\\trkeep\\trrh300";
    if (header) {
        r += "\\trhdr";
    }
    int x = 0;
    // \cellx takes each cell's right edge, so the widths are summed: 5372, 5992, 7472, 8952 and
    // 10432 for the main table.
    for (int w : widths) {
        x += w;
        r += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\br"
             "drw10";
        if (header) {
            // Colour 2 of the colour table, the light grey 217/217/217, shades the header cells.
            r += "\\clcbpat2";
        }
        r += "\\clvertalc\\cellx" + n(x);
    }
    r += "\n";
    for (int i = 0; i < cells.size(); ++i) {
        r += "\\pard\\plain\\intbl\\f0\\fs16";
        // In body rows the label is left-aligned, the code centred and the values right-aligned;
        // header cells are all centred.
        r += i == 0 && !header ? "\\ql " : (header || i == 1 ? "\\qc " : "\\qr ");
        if (header) {
            r += "\\b ";
        }
        // the key stays whole on its own line, so the filler finds it
        r += cells.at(i) + (header ? "\\b0" : "") + "\\cell\n";
    }
    return r + "\\pard\\plain\\intbl\\row\n";
}

// Each paragraph resets its formatting with \plain and uses font 0, with 60 twips of space after
// it.
QByteArray paragraph(const QString& text, const QByteArray& format = "\\ql\\fs18")
{
    return "\\pard\\plain\\f0" + format + "\\sa60 " + t(text) + "\\par\n";
}

QByteArray heading(const QString& text)
{
    // \keepn keeps the heading on the same page as the table that follows it.
    return "\\pard\\plain\\keepn\\qc\\f0\\fs20\\b\\sb200\\sa100 " + t(text) + "\\b0\\par\n";
}

QList<int> widths()
{
    return {kLabelWidth, kCodeWidth, kValueWidth, kValueWidth, kValueWidth};
}

// Adds two or three header rows that repeat on each page: the column titles, the letter-and-number
// row, and a unit row when a unit is given.
QByteArray columnHeader(const QString& unit)
{
    QByteArray r = tableRow(widths(),
                            {t(QStringLiteral("Denumire")), t(QStringLiteral("Cod rand")),
                             t(QStringLiteral("Gospodarii cu domiciliul in localitate")),
                             t(QStringLiteral("Persoane cu domiciliul in alte localitati")),
                             t(QStringLiteral("Unitati cu personalitate juridica"))},
                            true);
    r += tableRow(widths(), {"A", "B", "1", "2", "3"}, true);
    if (!unit.isEmpty()) {
        r += tableRow(widths(), {t(QStringLiteral("U.M.")), "", t(unit), t(unit), t(unit)}, true);
    }
    return r;
}

QByteArray keyRow(const QString& label, const QString& code, const QByteArray& prefix,
                  const QByteArray& suffix)
{
    QList<QByteArray> cells{t(label), t(code)};
    for (int c = 1; c <= 3; ++c) {
        // For prefix L and suffix 5, the three value cells are [C1L5], [C2L5] and [C3L5], the
        // names MakeStatisticalForm fills.
        cells << "[C" + n(c) + prefix + suffix + "]";
    }
    return tableRow(widths(), cells);
}

QByteArray machineRows(int first, int last)
{
    const chapters::Chapter& cap9 = chapters::chapter(ChapterId::Cap9);
    QByteArray r;
    // A code missing from the Cap.9 catalogue still gets a row and its keys, with an empty label.
    for (int code = first; code <= last; ++code) {
        const int index = cap9.rowIndex(code);
        const QString label = index >= 0 ? cap9.rows.at(index).label : QString();
        r += keyRow(label, chapters::RowCodeText(code), "L", n(code));
    }
    return r;
}

QByteArray identity()
{
    QByteArray r;
    // Two columns span the text width: 3000 twips for the label and 7432 for the key.
    const QList<int> boxes{3000, kPageWidth - 2 * kMargin - 3000};
    const QList<QPair<QString, QByteArray>> lines{
        {QStringLiteral("Judetul"), "[JUDET]"},
        {QStringLiteral("Cod judet"), "[CS]"},
        {QStringLiteral("Unitatea administrativ-teritoriala"), "[UAT]"},
        {QStringLiteral("Cod de identificare fiscala"), "[CF]"},
    };
    for (const auto& line : lines) {
        r += tableRow(boxes, {t(line.first), line.second});
    }
    return r;
}

QByteArray pageBreak()
{
    return "\\pard\\plain\\page\n";
}

} // namespace

QByteArray StatisticModel()
{
    // Code page 1250 and charset 238 select Central European text in Arial, and the page size and
    // four margins come from the constants above.
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1250\\deff0\n"
                   "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\n"
                   "{\\colortbl;\\red0\\green0\\blue0;\\red217\\green217\\blue217;}\n"
                   "\\paperw" +
                   n(kPageWidth) + "\\paperh" + n(kPageHeight) + "\\margl" + n(kMargin) + "\\margr" +
                   n(kMargin) + "\\margt" + n(kMargin) + "\\margb" + n(kMargin) + "\n\\sectd\n";
    // PAGE and NUMPAGES are fields; 1 and 3 are only the results shown until the reader updates
    // them.
    r += "{\\footer\\pard\\plain\\qc\\f0\\fs14 " + t(QStringLiteral("Formular R.AGR. - pagina ")) +
         "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}" + t(QStringLiteral(" din ")) +
         "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 3}}\\par}\n";

    // Page 1: who reports, the positions, the first machines.
    r += paragraph(QStringLiteral("Formular R.AGR."), "\\qr\\fs16\\b");
    r += identity();
    r += "\\pard\\plain\\qc\\f0\\fs26\\b\\sb300\\sa60 " + t(QStringLiteral("RAPORT STATISTIC")) +
         "\\b0\\par\n";
    r += "\\pard\\plain\\qc\\f0\\fs20\\sa200 " +
         t(QStringLiteral("privind datele inscrise in registrul agricol la inceputul anului ")) +
         "[AN]\\par\n";
    r += heading(QStringLiteral("Cap. 1 - Numarul pozitiilor inscrise in registrul agricol"));
    r += columnHeader(QStringLiteral("nr."));
    r += tableRow(widths(),
                  {t(QStringLiteral("Pozitii in registrul agricol")), "01", "[001]", "[002]", "[003]"});
    const chapters::Chapter& cap9 = chapters::chapter(ChapterId::Cap9);
    // The chapter caption is joined into one line, and only the part after its first " - " is
    // kept.
    r += heading(QStringLiteral("Cap. 2 - ") + cap9.caption.join(u' ').section(QStringLiteral(" - "), 1));
    r += columnHeader(QStringLiteral("bucati"));
    // Rows 1 to 27 go on page 1 and rows 28 to 61 on page 2, so each machine key appears exactly
    // once.
    r += machineRows(1, kFirstPageMachines);
    r += pageBreak();

    // Page 2: the other machines and the buildings.
    r += heading(QStringLiteral("Cap. 2 - continuare"));
    r += columnHeader(QStringLiteral("bucati"));
    r += machineRows(kFirstPageMachines + 1, kStatisticMachineRows);
    r +=
        heading(QStringLiteral("Cap. 3 - Cladiri pentru activitatea agricola existente la inceputul anului"));
    r += columnHeader(QStringLiteral("m.p."));
    const chapters::Chapter& cap11 = chapters::chapter(ChapterId::Cap11);
    for (int i = 1; i <= kStatisticBuildingRows; ++i) {
        // Form row i (1 to 5) takes the label of Cap.11 row 12 + i, which covers rows 13 to 17,
        // while its keys stay numbered by i, from [C1R1] to [C3R5].
        const int index = cap11.rowIndex(kStatisticFirstBuildingRow + i - 1);
        const QString label =
            (index >= 0 ? cap11.rows.at(index).label : QString()) + QStringLiteral(" - suprafata construita");
        r += keyRow(label, chapters::RowCodeText(i), "R", n(i));
    }
    r += pageBreak();

    // Page 3: how the form is filled in, and the signatures.
    r += heading(QStringLiteral("Precizari privind completarea formularului"));
    const QStringList notes{
        QStringLiteral(
            "1. Formularul se completeaza pe baza datelor inscrise in registrul agricol pentru anul "
            "de referinta."),
        QStringLiteral(
            "2. Coloana 1 cuprinde gospodariile populatiei cu domiciliul in localitate (registrul "
            "de tip 1), coloana 2 persoanele cu domiciliul in alte localitati (registrul de tip 2), "
            "iar coloana 3 unitatile cu personalitate juridica (registrele de tip 3 si 4)."),
        QStringLiteral("3. Pozitiile anulate din registrul agricol nu se numara si nu intra in totaluri."),
        QStringLiteral("4. La Cap. 2 se trece numarul de utilaje, instalatii si mijloace de transport "
                       "inscrise la capitolul 9 al registrului agricol, pe randurile cu acelasi cod."),
        QStringLiteral("5. La Cap. 3 se trece suprafata construita, in metri patrati, a cladirilor inscrise "
                       "la capitolul 11 al registrului agricol."),
        QStringLiteral("6. Formularul se transmite directiei judetene de statistica, semnat si stampilat."),
    };
    for (const QString& note : notes) {
        r += paragraph(note, "\\qj\\fs18\\sb60");
    }
    // \tx5800 sets a tab stop so that the second signature starts at 5800 twips.
    r += "\\pard\\plain\\f0\\fs20\\sb600\\tx5800 " + t(QStringLiteral("Primar,")) + "\\tab " +
         t(QStringLiteral("Secretar,")) + "\\par\n";
    r += "\\pard\\plain\\f0\\fs20\\sb400\\tx5800 " + t(QStringLiteral("..............................")) +
         "\\tab " + t(QStringLiteral("..............................")) + "\\par\n";
    r += "\\pard\\plain\\f0\\fs18\\sb600 " + t(QStringLiteral("Intocmit,")) + "\\par\n";
    // Closes the group opened by {\rtf1, which ends the document.
    r += "}\n";
    return r;
}

} // namespace documents
