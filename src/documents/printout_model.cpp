#include "documents/printout_model.h"

#include "chapters/catalogue.h"
#include "common/rtf_value.h"

#include <QList>
#include <QString>
#include <functional>

namespace documents {

namespace {

using chapters::ChapterId;

// Landscape A4 in twips, margins of 1 cm.
constexpr int kPageWidth = 16838;
constexpr int kPageHeight = 11906;
constexpr int kMargin = 567;
// 16838 − 2 × 567 = 15704 twips between the left and right margins.
constexpr int kTextWidth = kPageWidth - 2 * kMargin;
// The label column of chapter tables is 3600 twips wide, and the row code column is 420.
constexpr int kLabelWidth = 3600;
constexpr int kCodeWidth = 420;

QByteArray t(const QString& text)
{
    // Every literal caption and label passes through here. Placeholder keys are written as raw
    // bytes instead.
    return common::rtfValue(text);
}

// One table row: cells of the given widths, each holding its text; header
// rows are bold and grey.
QByteArray tableRow(const QList<int>& widths, const QList<QByteArray>& cells, bool header = false)
{
    // narrow cells take a smaller type so that "99.99" stays on one line
    const QByteArray size = widths.size() > 20 ? "\\fs12" : "\\fs14";
    // \trkeep keeps a row on one page. A header row also gets \trhdr, which repeats it at the top
    // of each page.
    QByteArray r = "\\trowd\\trgaph40\\trleft0\\trkeep";
    if (header) {
        r += "\\trhdr";
    }
    int x = 0;
    for (int w : widths) {
        // \cellx takes the cell's absolute right edge, so the widths are summed. Widths {2000,
        // 6000} give \cellx2000 and \cellx8000.
        x += w;
        r += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\br"
             "drw10";
        if (header) {
            // Colour 2 is the grey (230, 230, 230) entry of the colour table set in RegisterModel.
            r += "\\clcbpat2";
        }
        r += "\\clvertalc\\cellx" + QByteArray::number(x);
    }
    r += "\n";
    for (int i = 0; i < cells.size(); ++i) {
        r += "\\pard\\plain\\intbl\\f0" + size;
        // The first cell of a body row is left-aligned and every other cell is centred. Header
        // cells are all centred and bold.
        r += i == 0 && !header ? "\\ql " : "\\qc ";
        if (header) {
            r += "\\b ";
        }
        // Cell bytes are inserted as given, so callers pass t() text for captions and raw keys for
        // values.
        r += cells.at(i) + (header ? "\\b0" : "") + "\\cell\n";
    }
    return r + "\\pard\\plain\\intbl\\row\n";
}

QByteArray heading(const QString& text)
{
    // \keepn keeps the heading on the same page as the paragraph or table that follows it.
    return "\\pard\\plain\\keepn\\qc\\f0\\fs20\\b\\sb120\\sa60 " + t(text) + "\\b0\\par\n";
}

QByteArray caption(const chapters::Chapter& c)
{
    QByteArray r;
    // Each caption line of the chapter becomes its own centred bold heading.
    for (const QString& line : c.caption) {
        r += heading(line);
    }
    return r;
}

QByteArray pageBreak()
{
    return "\\pard\\plain\\page\n";
}

QByteArray sectionBreak()
{
    // Starts a new landscape section and sets its page size and its left and right margins.
    return "\\sect\\sectd\\lndscpsxn\\pgwsxn" + QByteArray::number(kPageWidth) + "\\pghsxn" +
           QByteArray::number(kPageHeight) + "\\marglsxn" + QByteArray::number(kMargin) + "\\margrsxn" +
           QByteArray::number(kMargin) + "\n";
}

// One value cell of a chapter: its header and its key for year group k
// (1..5) and row code r.
struct Slot
{
    // Header text printed above this cell in every year group.
    QString title;
    // Returns the placeholder for year group k (1..5) and row code r.
    std::function<QString(int k, int r)> key;
};

QString n(int value)
{
    return QString::number(value);
}

// A chapter's table: label, code, then per year the slots.
QByteArray chapterTable(const chapters::Chapter& c, const QList<Slot>& slots, int lastRow = 0)
{
    // Each year has one cell per slot. With two slots that is 10 cells, each (15704 − 3600 − 420)
    // / 10 = 1168 twips wide. The remainder of the integer division is left unused.
    const int cellCount = 5 * int(slots.size());
    const int cellWidth = (kTextWidth - kLabelWidth - kCodeWidth) / cellCount;
    QList<int> widths{kLabelWidth, kCodeWidth};
    for (int i = 0; i < cellCount; ++i) {
        widths << cellWidth;
    }
    QByteArray out = caption(c);
    // year groups over the slots' titles
    QList<int> yearWidths{kLabelWidth, kCodeWidth};
    QList<QByteArray> years{t(QStringLiteral("Denumire")), t(QStringLiteral("Cod rand"))};
    for (int y = chapters::FirstYear; y <= chapters::LastYear; ++y) {
        yearWidths << cellWidth * int(slots.size());
        years << QByteArray::number(y);
    }
    out += tableRow(yearWidths, years, true);
    // The label and code columns stay empty in the second header row, under "Denumire" and "Cod
    // rand".
    QList<QByteArray> titles{"", ""};
    for (int k = 1; k <= 5; ++k) {
        for (const Slot& s : slots) {
            titles << t(s.title);
        }
    }
    out += tableRow(widths, titles, true);
    for (const chapters::Row& row : c.rows) {
        // Stops at the first row whose code exceeds a positive lastRow, as fillYears does, so
        // every printed key gets a value.
        if (lastRow > 0 && row.code > lastRow) {
            break;
        }
        QList<QByteArray> cells{t(chapters::IndentedLabel(row)), t(chapters::RowCodeText(row.code))};
        for (int k = 1; k <= 5; ++k) {
            for (const Slot& s : slots) {
                // Keys are written as Latin-1 bytes without going through t().
                cells << s.key(k, row.code).toLatin1();
            }
        }
        out += tableRow(widths, cells);
    }
    return out;
}

QList<Slot> areaSlots(const QString& h, const QString& a)
{
    // The year group and row code are joined with no separator. ".C3H" with k = 2 and r = 15 gives
    // ".C3H215.".
    return {{QStringLiteral("ha"), [h](int k, int r) -> QString { return h + n(k) + n(r) + u'.'; }},
            {QStringLiteral("ari"), [a](int k, int r) -> QString { return a + n(k) + n(r) + u'.'; }}};
}

QByteArray identificationPage()
{
    QByteArray out = "\\pard\\plain\\qr\\f0\\fs20 " + t(QStringLiteral("Pozitia numarul")) + "\\par\n";
    // The three 500-twip position boxes sit at the right edge. trleft is 15704 − 1500 = 14204, and
    // the boxes end at 14704, 15204 and 15704.
    const int box = 500;
    QByteArray boxes = "\\trowd\\trgaph40\\trleft" + QByteArray::number(kTextWidth - 3 * box);
    for (int i = 1; i <= 3; ++i) {
        boxes += "\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20\\clbrdrr\\brdrs"
                 "\\brdrw20"
                 "\\cellx" +
                 QByteArray::number(kTextWidth - (3 - i) * box);
    }
    boxes += "\n";
    for (int i = 1; i <= 3; ++i) {
        // Each box holds one digit key, #P1 to #P3, filled by addIdentification.
        boxes += "\\pard\\plain\\intbl\\qc\\f0\\fs24\\b #P" + QByteArray::number(i) + " \\b0\\cell\n";
    }
    out += boxes + "\\pard\\plain\\intbl\\row\n";
    out += heading(QStringLiteral("DATE DE IDENTIFICARE"));
    auto line = [](const QString& label, const QByteArray& keys) -> QByteArray {
        // The label is converted with t(), while the keys are inserted as raw text.
        return "\\pard\\plain\\ql\\f0\\fs18\\sa40 " + t(label) + " " + keys + " \\par\n";
    };
    auto address = [](int i) -> QByteArray {
        // Gives the six address keys of group i. Groups 1 to 4 are all filled by
        // addIdentification.
        const QByteArray s = QByteArray::number(i);
        return "str. #STR" + s + " nr. #NR" + s + " bl. #BL" + s + " sc. #SC" + s + " et. #ET" + s +
               " ap. #AP" + s;
    };
    out +=
        "\\pard\\plain\\ql\\f0\\fs18\\b\\sb120 " + t(QStringLiteral("Gospodaria populatiei")) + "\\b0\\par\n";
    out += line(QStringLiteral("Adresa gospodariei:"), address(1));
    out += line(QStringLiteral("Cod exploatatie:"), "#CODE1 ");
    out += line(QStringLiteral("Numar unic de identificare:"), "#CF2 ");
    out += line(QStringLiteral("CNP / CUI:"), "#CUI1 ");
    out += "\\pard\\plain\\ql\\f0\\fs18\\b\\sb120 " +
           t(QStringLiteral("Persoane cu domiciliul in alta localitate")) + "\\b0\\par\n";
    out += line(QStringLiteral("Judetul:"), "#JUD2  " + t(QStringLiteral("Localitatea:")) + " #LOC2 ");
    out += line(QStringLiteral("Domiciliul:"), "#DOM1 ");
    out += line(QStringLiteral("Adresa:"), address(2));
    out += "\\pard\\plain\\ql\\f0\\fs18\\b\\sb120 " + t(QStringLiteral("Unitati cu personalitate juridica")) +
           "\\b0\\par\n";
    out += line(QStringLiteral("Denumirea:"), "#NUME3 ");
    out += line(QStringLiteral("Judetul:"),
                "#JUD3  " + t(QStringLiteral("Localitatea:")) + " #LOC3  SIRUTA #SIRUTA3 ");
    out += line(QStringLiteral("Adresa:"), address(3));
    out += line(QStringLiteral("Reprezentant legal:"),
                "#NUMER  " + t(QStringLiteral("Localitatea:")) + " #LOCR  SIRUTA #SIRUTAR ");
    out += line(QStringLiteral("Adresa reprezentantului:"), "#ADRESAR ");
    out += line(QStringLiteral("Str.:"), "#STRR  nr. #NRR  bl. #BLR  sc. #SCR  et. #ETR  ap. #APR ");
    out += line(QStringLiteral("Cod unic / NUI:"), "#CF4  CUI #CUI4 ");
    out += line(QStringLiteral("Subunitatea:"), "#NUME4  " + t(QStringLiteral("Judetul:")) + " #JUD4  " +
                                                    t(QStringLiteral("Localitatea:")) + " #LOC4 ");
    out += line(QStringLiteral("Adresa subunitatii:"), address(4) + " cod #CODE4 ");
    out += "\\pard\\plain\\f0\\fs18\\sa120\\par\n";
    // One signature row is printed for each year from FirstYear to LastYear, with the signature
    // cell left empty.
    out += tableRow({2000, 6000}, {t(QStringLiteral("Anii")), t(QStringLiteral("Semnatura declarantului"))},
                    true);
    for (int y = chapters::FirstYear; y <= chapters::LastYear; ++y) {
        out += tableRow({2000, 6000}, {QByteArray::number(y), ""});
    }
    return out;
}

QByteArray members()
{
    QByteArray out = heading(QStringLiteral("CAPITOLUL I"));
    out +=
        heading(QStringLiteral("Componenta gospodariei/exploatatiei agricole fara personalitate juridica"));
    // The first seven widths total 11600 twips. The notes column takes the rest, 15704 − 11600 =
    // 4104.
    const QList<int> w{500, 4200, 1800, 600, 2600, 600, 1300, kTextWidth - 11600};
    out += tableRow(
        w,
        {t(QStringLiteral("Nr. crt.")), t(QStringLiteral("Numele si prenumele")), "CNP",
         t(QStringLiteral("Sex")), t(QStringLiteral("Legatura de rudenie fata de capul gospodariei")),
         t(QStringLiteral("Cod")), t(QStringLiteral("Data nasterii")), t(QStringLiteral("Mentiuni"))},
        true);
    for (int i = 1; i <= kSheetRows; ++i) {
        const QByteArray s = QByteArray::number(i);
        // The keys end in "<row>#", matching the suffix used by addMembers.
        out += tableRow(w, {chapters::RowCodeText(i).toLatin1(), "#CAP1NUME" + s + "#", "#CAP1CNP" + s + "#",
                            "#CAP1SEX" + s + "#", "#CAP1DEN" + s + "#", "#CAP1COD" + s + "#",
                            "#CAP1DATN" + s + "#", "#CAP1MENT" + s + "#"});
    }
    // members past the sheet's rows are continued here, not dropped
    out += "\\pard\\plain\\ql\\f0\\fs16 #CAP1CONT#\\par\n";
    return out;
}

QByteArray cap2a()
{
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap2a);
    // columns 1..15: per year TOT, LOC, ALTE
    auto col = [](int k, int j) { return 3 * k - 3 + j; };
    auto key = [](int column, const char* part, int r) -> QString {
        // Column 1 has no number in its key, e.g. ".2H5]". Year 2 TOT is column 4, giving
        // ".24H5]".
        return QStringLiteral(".2") + (column == 1 ? QString() : n(column)) + QLatin1String(part) + n(r) +
               u']';
    };
    QList<Slot> slots;
    for (int j = 1; j <= 3; ++j) {
        const QString what = j == 1   ? QStringLiteral("Total")
                             : j == 2 ? QStringLiteral("Pe raza loc.")
                                      : QStringLiteral("Alte loc.");
        slots << Slot{what + QStringLiteral(" ha"),
                      [=](int k, int r) -> QString { return key(col(k, j), "H", r); }}
              << Slot{QStringLiteral("ari"), [=](int k, int r) -> QString { return key(col(k, j), "A", r); }};
    }
    return heading(QStringLiteral("CAPITOLUL II")) + chapterTable(c, slots);
}

QByteArray cap2b()
{
    QByteArray out = caption(chapters::chapter(ChapterId::Cap2b));
    // The first ten widths total 14200 twips, and the last column takes the remaining 1504.
    const QList<int> w{2600, 600, 900, 900, 900, 900, 2000, 1800, 2600, 1000, kTextWidth - 14200};
    out += tableRow(w,
                    {t(QStringLiteral("Denumirea parcelei / tarlalei / solei")),
                     t(QStringLiteral("Cod rand")), t(QStringLiteral("intravilan ha")),
                     t(QStringLiteral("intravilan ari")), t(QStringLiteral("extravilan ha")),
                     t(QStringLiteral("extravilan ari")), t(QStringLiteral("Nr. topo / Nr. tarla / parcela")),
                     t(QStringLiteral("C.F./Nr. cadastral")), t(QStringLiteral("Categ. de folosinta")),
                     t(QStringLiteral("Nr. bloc fizic")), t(QStringLiteral("Adresa / mentiuni"))},
                    true);
    for (int i = 1; i <= kSheetRows; ++i) {
        const QByteArray s = QByteArray::number(i) + ".";
        // The name cell comes first, then the code, so .C2BA precedes .C2BB. Rows past the sheet
        // are printed by the caller from the continued parcel list.
        out += tableRow(w, {".C2BA" + s, ".C2BB" + s, ".C2BHI" + s, ".C2BAI" + s, ".C2BHE2" + s,
                            ".C2BAE2" + s, ".C2B3" + s, ".C2B4" + s, ".C2B5" + s, ".C2B6" + s, ".C2B7" + s});
    }
    return out;
}

QByteArray cap2c()
{
    QByteArray out = caption(chapters::chapter(ChapterId::Cap2c));
    QList<int> w{2400, 500, 1400, 1400};
    QList<QByteArray> titles{t(QStringLiteral("Proprietar")),
                             t(QStringLiteral("Cod rand")),
                             "UP",
                             "UA",
                             t(QStringLiteral("Total ha")),
                             "ari"};
    // The four fixed columns take 5700 twips. The 12 area columns, total plus five years at two
    // each, share the rest at (15704 − 5700) / 12 = 833 twips.
    const int rest = (kTextWidth - 5700) / 12;
    for (int i = 0; i < 12; ++i) {
        w << rest;
    }
    for (int y = chapters::FirstYear; y <= chapters::LastYear; ++y) {
        titles << QByteArray::number(y) + " ha"
               << "ari";
    }
    out += tableRow(w, titles, true);
    for (int i = 1; i <= kSheetRows; ++i) {
        const QByteArray s = QByteArray::number(i) + ".";
        QList<QByteArray> cells{".C2CA" + s, ".C2CB" + s, ".C2C1" + s, ".C2C2" + s};
        // Columns 3 to 8 hold the total and then the five years, as in addForest.
        for (int c = 3; c <= 8; ++c) {
            cells << ".C2CH" + QByteArray::number(c) + s << ".C2CA" + QByteArray::number(c) + s;
        }
        out += tableRow(w, cells);
    }
    // filled rows past the sheet's rows are continued here, not dropped
    out += "\\pard\\plain\\ql\\f0\\fs16 #CAP2CCONT#\\par\n";
    return out;
}

QList<Slot> pairSlots(const QString& first, const QString& firstTitle, const QString& second,
                      const QString& secondTitle)
{
    // The first slot uses index 2k-1 and the second uses 2k. Chapters 7 and 8 pass the same prefix
    // twice, so year 2 gives ".C7S3<r>." and ".C7S4<r>.".
    return {{firstTitle, [first](int k, int r) -> QString { return first + n(2 * k - 1) + n(r) + u'.'; }},
            {secondTitle, [second](int k, int r) -> QString { return second + n(2 * k) + n(r) + u'.'; }}};
}

QList<Slot> oneSlot(const QString& prefix, const QString& title)
{
    // One cell per year, keyed by prefix + year group + row code + ".".
    return {{title, [prefix](int k, int r) -> QString { return prefix + n(k) + n(r) + u'.'; }}};
}

QByteArray laterChapters()
{
    QByteArray out;
    out += chapterTable(chapters::chapter(ChapterId::Cap4b),
                        oneSlot(QStringLiteral(".C4B"), QStringLiteral("mp")));
    out += chapterTable(chapters::chapter(ChapterId::Cap4c),
                        oneSlot(QStringLiteral(".C4C"), QStringLiteral("mp")));
    // Chapter 5 a) onward starts on a new page in a new landscape section.
    out += pageBreak() + sectionBreak();
    out += chapterTable(chapters::chapter(ChapterId::Cap5a),
                        {{QStringLiteral("pe rod"),
                          [](int k, int r) -> QString { return QStringLiteral(".PR") + n(k) + n(r) + u'.'; }},
                         {QStringLiteral("tineri"), [](int k, int r) -> QString {
                              return QStringLiteral(".PT") + n(k) + n(r) + u'.';
                          }}});
    out += chapterTable(
        chapters::chapter(ChapterId::Cap5b),
        {{QStringLiteral("ha"),
          [](int k, int r) -> QString { return QStringLiteral(".BH") + n(2 * k - 1) + n(r) + u'.'; }},
         {QStringLiteral("ari"),
          [](int k, int r) -> QString { return QStringLiteral(".BA") + n(2 * k - 1) + n(r) + u'.'; }},
         {QStringLiteral("pomi"),
          [](int k, int r) -> QString { return QStringLiteral(".BB") + n(2 * k) + n(r) + u'.'; }}});
    out += chapterTable(chapters::chapter(ChapterId::Cap5c),
                        areaSlots(QStringLiteral(".C5CH"), QStringLiteral(".C5CA")));
    out += chapterTable(chapters::chapter(ChapterId::Cap5d),
                        areaSlots(QStringLiteral(".C5DH"), QStringLiteral(".C5DA")));
    out += chapterTable(chapters::chapter(ChapterId::Cap6),
                        areaSlots(QStringLiteral(".C6H"), QStringLiteral(".C6A")));
    out += chapterTable(chapters::chapter(ChapterId::Cap7),
                        pairSlots(QStringLiteral(".C7S"), QStringLiteral("sem. I"), QStringLiteral(".C7S"),
                                  QStringLiteral("sem. II")));
    out += chapterTable(chapters::chapter(ChapterId::Cap8),
                        pairSlots(QStringLiteral(".C8S"), QStringLiteral("sem. I"), QStringLiteral(".C8S"),
                                  QStringLiteral("sem. II")));
    out += chapterTable(chapters::chapter(ChapterId::Cap9),
                        oneSlot(QStringLiteral(".C9"), QStringLiteral("buc.")));
    out += sectionBreak();
    out += chapterTable(chapters::chapter(ChapterId::Cap10a),
                        pairSlots(QStringLiteral(".C10H"), QStringLiteral("ha"), QStringLiteral(".C10K"),
                                  QStringLiteral("kg")));
    QList<Slot> fertilisers;
    // The j order matches the field order TS, TC, AZS, AZC, FOS, FOC, POS, POC used by the Cap.10
    // b) filler, with odd j in ha and even j in kg.
    const char* titles[8] = {"T ha", "T kg", "N ha", "N kg", "P ha", "P kg", "K ha", "K kg"};
    for (int j = 1; j <= 8; ++j) {
        fertilisers << Slot{QLatin1String(titles[j - 1]), [j](int k, int r) -> QString {
                                return QStringLiteral(".C10B") + n(k) + n(j) + n(r) + u'.';
                            }};
    }
    out += chapterTable(chapters::chapter(ChapterId::Cap10b), fertilisers);
    // Chapter 11 has one cell per year and an empty title, because its rows mix areas and counts.
    out += chapterTable(chapters::chapter(ChapterId::Cap11), oneSlot(QStringLiteral(".C11"), QString()));
    out += pageBreak();
    out += caption(chapters::chapter(ChapterId::Cap12));
    // .OBS1. and .OBS2. are replaced by the joined notes of chapters 12 and 13.
    out += "\\pard\\plain\\qj\\f0\\fs18 .OBS1.\\par\n";
    out += caption(chapters::chapter(ChapterId::Cap13));
    out += "\\pard\\plain\\qj\\f0\\fs18 .OBS2.\\par\n";
    return out;
}

} // namespace

QByteArray RegisterModel(bool twoPages)
{
    // The document is opened with code page 1250 and Romanian as the default language. The font
    // table below sets charset 238 to match.
    QByteArray d = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1048\n";
    d += "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\n";
    // Entry 1 is black and entry 2 is the grey used by header cells.
    d += "{\\colortbl;\\red0\\green0\\blue0;\\red230\\green230\\blue230;}\n";
    d += "\\paperw" + QByteArray::number(kPageWidth) + "\\paperh" + QByteArray::number(kPageHeight) +
         "\\landscape\\margl" + QByteArray::number(kMargin) + "\\margr" + QByteArray::number(kMargin) +
         "\\margt" + QByteArray::number(kMargin) + "\\margb" + QByteArray::number(kMargin) + "\\widowctrl\n";
    // The first section is landscape, like those started by sectionBreak.
    d += "\\sectd\\lndscpsxn\n";
    d += identificationPage();
    d += pageBreak();
    d += members();
    d += cap2a();
    d += cap2b();
    d += cap2c();
    d += pageBreak();
    d += heading(QStringLiteral("CAPITOLUL III"));
    d += chapterTable(chapters::chapter(ChapterId::Cap3),
                      areaSlots(QStringLiteral(".C3H"), QStringLiteral(".C3A")));
    d += heading(QStringLiteral("CAPITOLUL IV"));
    // In two-page mode, chapter IV a) stops after row 17 and nothing follows it, matching the rows
    // that addYearChapters fills.
    d += chapterTable(chapters::chapter(ChapterId::Cap4a),
                      areaSlots(QStringLiteral(".C4H"), QStringLiteral(".C4A")), twoPages ? 17 : 0);
    if (!twoPages) {
        d += laterChapters();
    }
    // A final empty paragraph ends the last table, and the brace closes the group opened with
    // \rtf1.
    d += "\\pard\\plain\\par\n}\n";
    return d;
}

} // namespace documents
