/*
 * Builds the RTF help for certificate models: a title, an explanation, the key groups with what
 * each prints, and two tables of keys for rows 1 to 50. t escapes text through rtfValue, para
 * wraps it in a plain left-aligned paragraph, and row builds one bordered table row. table stacks
 * a bold heading row, 50 key rows and a total line. The document header sets code page 1250 with a
 * font charset of 238, and an A4 page measured in twips.
 */
#include "documents/certificate_help.h"

#include "common/rtf_value.h"
#include "documents/certificate_types.h"

namespace documents {

namespace {

QByteArray t(const char* text)
{
    return common::rtfValue(QString::fromUtf8(text));
}

QByteArray para(const QByteArray& text, const char* style = "\\fs20")
{
    return "\\pard\\plain\\ql\\f0" + QByteArray(style) + " " + text + "\\par\n";
}

QByteArray row(const QList<QByteArray>& cells, bool header)
{
    // a long table going on to the next page repeats its heading there
    QByteArray r = header ? "\\trowd\\trgaph40\\trhdr" : "\\trowd\\trgaph40";
    // Each cell's right edge is the running sum of the widths, so the seven cells used end at 700,
    // 1600, 4200, 5200, 6400, 7400 and 9600 twips. A zero width falls back to 1000.
    const int widths[8] = {700, 900, 2600, 1000, 1200, 1000, 2200, 0};
    int x = 0;
    for (int i = 0; i < cells.size(); ++i) {
        x += widths[i] ? widths[i] : 1000;
        r +=
            "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(x);
    }
    r += "\n";
    for (const QByteArray& c : cells) {
        // Cells are centred at \fs16 (8 points), and heading cells are bold.
        r += QByteArray("\\pard\\plain\\intbl\\qc\\f0\\fs16") + (header ? "\\b " : " ") + c + "\\cell\n";
    }
    return r + "\\pard\\plain\\intbl\\row\n";
}

QByteArray table(const char* title, const QList<const char*>& prefixes, const char* total)
{
    QByteArray out = para("\\b " + t(title) + "\\b0", "\\fs22\\sb240");
    out += row({"ha", "ari", t("categoria"), t("bloc fizic"), "tarla", t("nr. parcela"), "act"}, true);
    // Each key is the prefix, the row number and a dot, e.g. ".H1." up to ".ACT50.".
    for (int n = 1; n <= 50; ++n) {
        QList<QByteArray> cells;
        for (const char* p : prefixes) {
            cells << QByteArray(p) + QByteArray::number(n) + '.';
        }
        out += row(cells, false);
    }
    // The total key goes in unescaped, right after "Total: ".
    return out + para(t("Total: ") + total + " ha");
}

} // namespace

QByteArray CertificateHelp()
{
    QByteArray d =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}\n"
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt851\\margb851\n";
    d += para("\\b " + t("Modelul de adeverinta: cheile") + "\\b0", "\\fs28\\qc");
    d += para(
        t("Fiecare tip de adeverinta are modelul sau (ModAdev<n>.rtf), care se poate aranja din \"&Aranjare "
          "Model\" cu orice editor de texte. La eliberare, fiecare cheie din model (textul intre paranteze "
          "drepte, scris cu litere mari sau mici) se inlocuieste cu datele gospodariei pentru anul ales."));
    // The keys are written as raw bytes; only their descriptions pass through t.
    const char* keys[][2] = {
        {"[Nr], [DataAdev]", "numarul si data adeverintei"},
        {"[ChitNr], [ChitData]", "chitanta taxei de timbru"},
        {"[Judet], [Localitatea], [LocArt]", "primaria"},
        {"[Titular], [Titular2], [NumeCap], [CNP]", "titularii si CNP-ul lor"},
        {"[Adresa], [Sat], [Vol], [Poz], [Tip], [Rol], [Anul]", "pozitia din registru"},
        {"[NrPers], [Cap1]", "membrii gospodariei"},
        {"[Cap2a] ... [Cap13]", "textul fiecarui capitol"},
        {"[Cap2aRezumat], [Cap2aIntrav], [Cap2a10], [Cap3CR1Ha] ...", "valori din Cap.2a si Cap.3"},
        {"[Cap7C1], [Cap7C37], [Cap7C26+32], [Cap7C50], [Cap7C62], [Cap7C72]", "animale din Cap.7"},
        {"[Casa1], [Casa1FaraAn]", "prima locuinta din Cap.11"},
        {"[Venit], [VenitLunar]", "venitul anual si lunar, dupa tarifele stabilite"},
        {"[Serveste], [AlteMentiuni], [Intocmit], [Primar], [Secretar]", "textele din fereastra adeverintei"},
    };
    for (const auto& k : keys) {
        d += para("\\b " + QByteArray(k[0]) + "\\b0  - " + t(k[1]));
    }
    d += para(t("Tabelele de mai jos se pot copia in model; au chei pentru randurile 1 pana la 50 (randurile "
                "neocupate raman goale), iar randuri se pot adauga pana la 50."),
              "\\fs20\\sb240");
    d += table("Terenuri in proprietate", {".H", ".A", ".C", ".B", ".T", ".P", ".ACT"}, ".TOTAL.");
    d += table("Terenuri primite in arenda", {".HA", ".AR", ".CF", ".BL", ".TR", ".PA", ".ACTA"}, ".TOT2.");
    // Closes the group opened by "{\rtf1".
    return d + "}\n";
}

} // namespace documents
