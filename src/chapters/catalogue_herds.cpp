/*
 * Builds the catalogue entries for the herd, machinery, fertiliser, building and mention pages (16
 * to 23) as plain Chapter values. Each builder starts from chapterOf for the identity fields and
 * sets its columns through the shared column builders. It then appends its rows in code order from
 * 1 and only afterwards adjusts single rows through rowOf, which relies on that order. Row
 * formulas and atLeast lists are kept as text in the form ParseFormula reads; nothing in this file
 * evaluates them. herdChapters returns the results in page order.
 */
#include "chapters/catalogue_data.h"

// The animal, machinery, fertiliser, building and mention chapters: Cap.7 to
// Cap.13.

namespace chapters::data {

using namespace Qt::StringLiterals;

namespace {

// Fills only the identity fields every chapter has. Layout stays Wide, painted stays true,
// selectedColour stays 0 (the grid's own colour) and the boolean flags stay false until the caller
// changes them; the mention chapters pass an empty logTag.
Chapter chapterOf(ChapterId id, int page, const QString& key, const QString& button,
                  const QStringList& caption, const QString& grid, const QString& table,
                  const QString& fileName, const QString& logTag)
{
    Chapter c;
    c.id = id;
    c.page = page;
    c.key = key;
    c.button = button;
    c.caption = caption;
    c.grid = grid;
    c.table = table;
    c.fileName = fileName;
    c.logTag = logTag;
    return c;
}

// Finds a row by position instead of searching the codes, so it is correct only while the list
// holds rows 1, 2, 3 ... in order with no gaps, as every builder here appends them; code 3 reads
// rows[2]. A code of 0 or one past the list is out of range. Each caller uses the reference at
// once, after all its appends, so no later append can move the storage under it.
Row& rowOf(QList<Row>& rows, int code)
{
    return rows[code - 1];
}

// Heads at the start of the first and of the second semester.
QList<Column> semesterColumns()
{
    // Cap.7 and Cap.8 share these four columns; by the prefix-plus-row-code rule of fieldName, row
    // 3 is stored in SEMI03 for the first semester and in SEMII03 for the second.
    return {labelColumn(u"Specia / categoria de animale"_s), codeColumn(),
            count(u"capete|sem. I"_s, u"SEMI"_s), count(u"capete|sem. II"_s, u"SEMII"_s)};
}

// A single-cell area column, unlike the hectares/ari pair. The typed hectares keep two decimals
// and are stored times 100, so 1.25 ha becomes 125; separator lets the decimal point be typed, and
// Fixed2 shows "0.00" or a blank cell for 0.
Column hectaresWithDecimals(const QString& title, const QString& prefix)
{
    Column c;
    c.title = title;
    c.kind = CellKind::Hectares100;
    c.prefix = prefix;
    c.entry = EntryRule::Fixed2;
    c.separator = true;
    return c;
}

// Quantities with three decimals, stored as grams: 2.5 typed shows as "2.500" after Fixed3 and is
// stored as 2500, while 0 leaves the cell blank.
Column kilograms(const QString& title, const QString& prefix)
{
    Column c;
    c.title = title;
    c.kind = CellKind::Kilograms1000;
    c.prefix = prefix;
    c.entry = EntryRule::Fixed3;
    c.separator = true;
    return c;
}

// Head counts at the start of each semester. Totals are computed from their parts, and totals with
// "din care" rows are raised to those rows.
Chapter cap7()
{
    Chapter c =
        chapterOf(ChapterId::Cap7, 16, u"7"_s, u"Cap.7 - Animale domestice si/sau salbatice"_s,
                  {u"Cap. 7 - Animale domestice si/sau salbatice crescute in captivitate in conditiile "
                   u"legii."_s,
                   u"Situatia la inceputul semestrului."_s},
                  u"Cap7S"_s, u"CAP7"_s, u"Cap7.dbf"_s, u" CAP.7, randul "_s);
    // Cap.7 and Cap.8 both show the selected cell in the highlight colour instead of the grid's
    // own.
    c.selectedColour = HighlightColour;
    c.columns = semesterColumns();
    QList<Row>& rows = c.rows;
    // A row with a formula is computed (isComputed) and a row without one is typed; row 1 adds 02,
    // 08, 11 and 22, which are themselves formulas over lower rows, so the totals nest.
    rows << row(1, u"Bovine total cod (2+8+11+22)"_s, 0, u"02+08+11+22"_s);
    rows << row(2, u"Bovine sub 1 an - total cod (3+5)"_s, 0, u"03+05"_s);
    rows << row(3, u"- bovine femele sub 1 an"_s);
    // An indented "din care" row has no formula and is typed; it only sets a floor for row 3
    // through the atLeast list below.
    rows << row(4, u"din care sub 6 luni"_s, 5);
    rows << row(5, u"- bovine masculi sub 1 an"_s);
    rows << row(6, u"din care sub 6 luni"_s, 5);
    rows << row(7, u"Din 02: vitei pt sacrificare"_s);
    rows << row(8, u"Bovine de 1-2 ani - total cod (9+10)"_s, 0, u"09+10"_s);
    rows << row(9, u"- Bovine femele de 1-2 ani"_s, 2);
    rows << row(10, u"- Bovine masculi de 1-2 ani"_s, 2);
    rows << row(11, u"Bovine de 2 ani si peste - total cod (12+17)"_s, 0, u"12+17"_s);
    rows << row(12, u"- Bovine masculi de 2 ani si peste cod (13+15+16)"_s, 2, u"13+15+16"_s);
    rows << row(13, u"- pentru reproducere"_s, 2);
    rows << row(14, u"din care: Tauri reproducatori autorizati"_s, 4);
    rows << row(15, u"- reformati  (pentru sacrificare)"_s, 1);
    rows << row(16, u"- pentru munca"_s, 1);
    rows << row(17, u"- Femele de 2 ani si peste cod (18+19)"_s, 1, u"18+19"_s);
    rows << row(18, u"- Junici"_s, 1);
    rows << row(19, u"- Vaci cod (20+21)"_s, 1, u"20+21"_s);
    rows << row(20, u"- vaci pentru lapte"_s, 1);
    rows << row(21, u"- vaci reformate (pt sacrificare)"_s, 1);
    rows << row(22, u"- Bubaline cod (23+24+25)"_s, 1, u"23+24+25"_s);
    rows << row(23, u"- bivolite pt reproducere"_s, 1);
    rows << row(24, u"- bivoli autorizati pt reproducere"_s, 1);
    rows << row(25, u"- alte bubaline"_s, 1);
    // A range takes every code between its ends, so 27+...+31 sums rows 27, 28, 29, 30 and 31.
    rows << row(26, u"Ovine - total cod (27+...+31)"_s, 0, u"27+...+31"_s);
    rows << row(27, u"- Oi femele pt reproductie"_s, 1);
    rows << row(28, u"- Mioare montante"_s, 1);
    rows << row(29, u"- Tineret sub 1 an"_s, 1);
    rows << row(30, u"- Oi - alte categorii"_s, 1);
    rows << row(31, u"- Berbeci de reproductie autorizati"_s, 1);
    rows << row(32, u"Caprine - total cod (33+...+36)"_s, 0, u"33+...+36"_s);
    rows << row(33, u"din care :capre"_s, 1);
    rows << row(34, u"- tapi"_s, 1);
    rows << row(35, u"- tineri montat"_s, 1);
    rows << row(36, u"- alte caprine"_s, 1);
    rows << row(37, u"Porcine - total cod (38+39+41+45)"_s, 0, u"38+39+41+45"_s);
    rows << row(38, u"- purcei sub 20 kg"_s, 1);
    rows << row(39, u"Porcine intre 20 kg si 50 kg"_s);
    rows << row(40, u"din care  tineret de crescatorii (2-4 luni)"_s, 1);
    rows << row(41, u"Porcine pt ingrasat - total cod (42+43+44)"_s, 0, u"42+43+44"_s);
    rows << row(42, u"- cu greutate de 50-80 kg"_s, 1);
    rows << row(43, u"- cu greutate de 81-110 kg"_s, 1);
    rows << row(44, u"- peste 110 kg"_s, 1);
    rows << row(45, u"Porcine pt reproductie de peste 50 kg - total cod (46+47+48)"_s, 0, u"46+47+48"_s);
    rows << row(46, u"- vieri de reproductie autorizati"_s, 1);
    rows << row(47, u"- scroafe"_s, 1);
    rows << row(48, u"- scrofite"_s, 1);
    rows << row(49, u"din care: tineret femel de prasila"_s, 4);
    rows << row(50, u"Cabaline - total"_s);
    rows << row(51, u"din care : cabaline de munca de peste 3 ani"_s, 4);
    rows << row(52, u"- armasari de reproductie autorizati"_s, 1);
    rows << row(53, u"Magari"_s);
    rows << row(54, u"Catari"_s);
    rows << row(55, u"Iepuri - total din care:"_s);
    rows << row(56, u"Iepuri femele pt reproductie"_s);
    rows << row(57, u"Animale de blana  - total din care"_s);
    rows << row(58, u"- vulpi"_s, 1);
    rows << row(59, u"- nurci"_s, 1);
    rows << row(60, u"- nutrii"_s, 1);
    rows << row(61, u"Alte animale de blana"_s);
    rows << row(62, u"Pasari - total din care"_s);
    rows << row(63, u"- galinacee"_s, 1);
    rows << row(64, u"- curci"_s, 1);
    rows << row(65, u"- rate"_s, 1);
    rows << row(66, u"- gaste"_s, 1);
    rows << row(67, u"- struti"_s, 1);
    rows << row(68, u"- alte pasari"_s, 1);
    rows << row(69, u"Din codul 62 (pasari total) - total pasari adulte ouatoare"_s, 2);
    rows << row(70, u"- din care gaini ouatoare"_s, 1);
    rows << row(71,
                u"Alte animale domestice si/sau salbatice crescute in captivitate, in conditiile legii"_s);
    rows << row(72, u"Familii de albine"_s);
    // Each total holds at least its "din care" rows.
    rowOf(rows, 3).atLeast = {u"04"_s};
    rowOf(rows, 5).atLeast = {u"06"_s};
    rowOf(rows, 39).atLeast = {u"40"_s};
    rowOf(rows, 48).atLeast = {u"49"_s};
    // A floor may itself be a sum: row 50 is raised to 51 plus 52 when smaller. raiseWholeRows
    // stays false, so each semester column is compared on its own; a SEMI value of 10 against 7 +
    // 5 becomes 12, whatever SEMII holds.
    rowOf(rows, 50).atLeast = {u"51+52"_s};
    rowOf(rows, 55).atLeast = {u"56"_s};
    rowOf(rows, 57).atLeast = {u"58+59+60"_s};
    // Two separate floors: the poultry total must reach both the sum of the species rows 63 to 68
    // and row 69, the laying birds counted within it.
    rowOf(rows, 62).atLeast = {u"63+...+68"_s, u"69"_s};
    rowOf(rows, 69).atLeast = {u"70"_s};
    return c;
}

// Movement of each herd within a semester: a start row, its entries and exits, and an end row
// computed from them.
Chapter cap8()
{
    Chapter c = chapterOf(ChapterId::Cap8, 17, u"8"_s, u"Cap.8 - Evolutia efectivelor de animale"_s,
                          {u"Cap. 8 - Evolutia efectivelor de animale, in cursul anului, aflate in "
                           u"prop.gospodariilor/exploatatiilor"_s,
                           u"agricole fara pers.juridica, cu domiciliul stabil in localitate si/sau in "
                           u"prop.unitatilor cu pers.juridica"_s},
                          u"Cap8S"_s, u"CAP8"_s, u"Cap8.dbf"_s, u" CAP.8, randul "_s);
    c.selectedColour = HighlightColour;
    c.columns = semesterColumns();
    QList<Row>& rows = c.rows;
    rows << row(1, u"Bovine total existente la inceputul semestrului"_s);
    rows << row(2, u"Vitei obtinuti"_s, 4);
    rows << row(3, u"Cumparari"_s, 4);
    rows << row(4, u"Alte intrari"_s, 4);
    rows << row(5, u"Vanzari"_s, 4);
    rows << row(6, u"Taieri"_s, 4);
    rows << row(7, u"Animale moarte"_s, 4);
    rows << row(8, u"Alte iesiri"_s, 4);
    // Bracketed ranges subtract the exits from the start plus entries. With 100 at the start, 5
    // born, 2 bought, 0 other entries, and 10 sold, 3 slaughtered, 1 dead, 0 other exits, row 9 is
    // 107 - 14 = 93.
    rows << row(9, u"Bovine total existente la sfarsitul semestrului cod (1+...+4-5...-8)"_s, 0,
                u"(01+...+04)-(05+...+08)"_s);
    rows << row(10, u"din randul 01: Vaci si bivolite existente la inceputul semestrului"_s);
    rows << row(11, u"Cumparari"_s, 4);
    rows << row(12, u"Alte intrari"_s, 4);
    rows << row(13, u"Vanzari"_s, 4);
    rows << row(14, u"Taieri"_s, 4);
    rows << row(15, u"Animale moarte"_s, 4);
    rows << row(16, u"Alte iesiri"_s, 4);
    // The cows block has no birth row, so its inflows are only the start row 10 plus rows 11 and
    // 12.
    rows << row(17, u"Vaci si bivolite existente la sf.sem. cod (10+...+12-13...-16)"_s, 0,
                u"(10+11+12)-(13+...+16)"_s);
    rows << row(18, u"Ovine existente la inceputul semestrului"_s);
    rows << row(19, u"Miei obtinuti"_s, 4);
    rows << row(20, u"Cumparari"_s, 4);
    rows << row(21, u"Alte intrari"_s, 4);
    rows << row(22, u"Vanzari"_s, 4);
    rows << row(23, u"Taieri"_s, 4);
    rows << row(24, u"Animale moarte"_s, 4);
    rows << row(25, u"Alte iesiri"_s, 4);
    rows << row(26, u"Ovine existente la sf semestrului cod (18+...+21-22...-25)"_s, 0,
                u"(18+...+21)-(22+...+25)"_s);
    rows << row(27, u"Caprine existente la inceputul semestrului"_s);
    rows << row(28, u"Iezi obtinuti"_s, 4);
    rows << row(29, u"Cumparari"_s, 4);
    rows << row(30, u"Alte intrari"_s, 4);
    rows << row(31, u"Vanzari"_s, 4);
    rows << row(32, u"Taieri"_s, 4);
    rows << row(33, u"Animale moarte"_s, 4);
    rows << row(34, u"Alte iesiri"_s, 4);
    rows << row(35, u"Caprine existente la sf semestrului (27+...+30-31...-34)"_s, 0,
                u"(27+...+30)-(31+...+34)"_s);
    rows << row(36, u"Porcine existente la inceputul semestrului"_s);
    rows << row(37, u"Purcei obtinuti"_s, 4);
    rows << row(38, u"Cumparari"_s, 4);
    rows << row(39, u"Alte intrari"_s, 4);
    rows << row(40, u"Vanzari"_s, 4);
    rows << row(41, u"Taieri"_s, 4);
    rows << row(42, u"Animale moarte"_s, 4);
    rows << row(43, u"Alte iesiri"_s, 4);
    rows << row(44, u"Porcine existente la sf.semestrului (36+...+39-40...-43)"_s, 0,
                u"(36+...+39)-(40+...+43)"_s);
    rows << row(45, u"Cabaline existente la inceputul semestrului"_s);
    rows << row(46, u"Manji obtinuti"_s, 4);
    rows << row(47, u"Cumparari"_s, 4);
    rows << row(48, u"Alte intrari"_s, 4);
    rows << row(49, u"Vanzari"_s, 4);
    rows << row(50, u"Taieri"_s, 4);
    rows << row(51, u"Animale moarte"_s, 4);
    rows << row(52, u"Alte iesiri"_s, 4);
    rows << row(53, u"Cabaline existente la sf semestrului (36+...+39-40...-43)"_s, 0,
                u"(45+...+48)-(49+...+52)"_s);
    rows << row(54, u"Pasari existente la inceputul semestrului"_s);
    rows << row(55, u"Pui obtinuti"_s, 4);
    rows << row(56, u"Cumparari"_s, 4);
    rows << row(57, u"Alte intrari"_s, 4);
    rows << row(58, u"Vanzari"_s, 4);
    rows << row(59, u"Taieri"_s, 4);
    rows << row(60, u"Pasari moarte"_s, 4);
    rows << row(61, u"Alte iesiri"_s, 4);
    rows << row(62, u"Pasari existente la sf semestrului (18+...+21-22...-25)"_s, 0,
                u"(54+...+57)-(58+...+61)"_s);
    rows << row(
        63,
        u"Alte animale domestice si/sau salbatice crescute in captivitate in conditiile legii, ce fac obiectul inscrierii in registru agricol existente la inceputul semestrului"_s);
    rows << row(64, u"Alte animale obtinute"_s, 4);
    rows << row(65, u"Cumparari"_s, 4);
    rows << row(66, u"Alte intrari"_s, 4);
    rows << row(67, u"Vanzari"_s, 4);
    rows << row(68, u"Taieri"_s, 4);
    rows << row(69, u"Animale moarte"_s, 4);
    rows << row(70, u"Alte iesiri"_s, 4);
    rows << row(
        71,
        u"Alte animale domestice si/sau salbatice crescute in captivitate in conditiile legii, ce fac obiectul inscrierii in registru agricol existente la sfarsitul semestrului (63+...+66-67...-70)"_s,
        0, u"(63+...+66)-(67+...+70)"_s);
    rows << row(72, u"Familii de albine existente la inceputul semestrului"_s);
    rows << row(73, u"Familii de albine obtinute"_s, 4);
    rows << row(74, u"Cumparari"_s, 4);
    rows << row(75, u"Alte intrari"_s, 4);
    rows << row(76, u"Vanzari"_s, 4);
    rows << row(77, u"Familii de albine moarte"_s, 4);
    rows << row(78, u"Alte iesiri"_s, 4);
    // The bees block has no slaughter row, so its outflows are only rows 76, 77 and 78.
    rows << row(79, u"Familii de albine existente la sf semestrului (72+...+75-76...-78)"_s, 0,
                u"(72+...+75)-(76+77+78)"_s);
    // The stock at the end of a semester cannot really be negative.
    for (Row& r : rows) {
        // In this chapter every computed row is an end-of-semester balance, so each one gets the
        // message with its own code, for example "Valoare anormala la Randul 9 !!".
        if (r.isComputed()) {
            r.negativeMessage = u"Valoare anormala la Randul %1 !!"_s.arg(r.code);
        }
    }
    return c;
}

// Machinery and installations, counted in pieces.
Chapter cap9()
{
    Chapter c = chapterOf(ChapterId::Cap9, 18, u"9"_s, u"Cap.9 - Utilaje, instal.pt.agric.si silvicultura"_s,
                          {u"Cap. 9 - Utilaje, instalatii pentru agricultura si silvicultura, mijloace de "
                           u"transport cu tract.animala si mecanica"_s},
                          u"Cap9S"_s, u"CAP9"_s, u"Cap9.dbf"_s, u" CAP.9, randul "_s);
    // A single count column N; no row has a formula or a floor, so every cell is typed, none is
    // raised, and row 12 is stored as N12.
    c.columns = {labelColumn(u"Denumirea"_s), codeColumn(), count(u"bucati"_s, u"N"_s)};
    QList<Row>& rows = c.rows;
    rows << row(1, u"Tractoare pana al 45 CP"_s);
    rows << row(2, u"Tractoare intre 46-65 CP"_s);
    rows << row(3, u"Tractoare intre 66-100 CP"_s);
    rows << row(4, u"Tractoare intre 101-140 CP"_s);
    rows << row(5, u"Tractoare intre 141-200 CP"_s);
    rows << row(6, u"Tractoare intre 201-280 CP"_s);
    rows << row(7, u"Tractoare peste 280 CP"_s);
    rows << row(8, u"Motocultoare"_s);
    rows << row(9, u"Motocositoare"_s);
    rows << row(10, u"Pluguri pt tractor cu doua trupite"_s);
    rows << row(11, u"Pluguri pt tractor cu trei trupite"_s);
    rows << row(12, u"Pluguri pt tractor cu mai mult de trei trupite"_s);
    rows << row(13, u"Pluguri cu tractiune animala"_s);
    rows << row(14, u"Cultivatoare"_s);
    rows << row(15, u"Grape cu tractiune mecanica (toate tipurile)"_s);
    rows << row(16, u"Grape cu tractiune animala"_s);
    rows << row(17, u"Combinatoare"_s);
    rows << row(18, u"Semanatori cu tractiune mecanica pt paoiase - simple"_s);
    rows << row(19, u"Semanatori cu tractiune mecanica pt paioase - multifunctionala"_s);
    rows << row(20, u"Semanatori cu tractiune mecanica pt paioase - semanat in teren nelucrat"_s);
    rows << row(21, u"Semanatori cu tractiune mecanica pt prasitoare - simpla"_s);
    rows << row(22, u"Semanatori cu tractiune mecanica pt prasitoare - multifunctionala"_s);
    rows << row(23, u"Semanatori cu tractiune mecanica pt prasitoare - semanat in teren nelucrat"_s);
    rows << row(24, u"Semanatori cu tractiune animala"_s);
    rows << row(25, u"Masini pt plantat cartofi"_s);
    rows << row(26, u"Masini pt plantat rasaduri"_s);
    rows << row(27, u"Masini pt imprastiat ingrasaminte chimice"_s);
    rows << row(28, u"Masini pt imprastiat ingrasaminte organice"_s);
    rows << row(29, u"Masini de stropit si prafuit cu tractiune mecanica - purtate"_s);
    rows << row(30, u"Masini de stropit si prafuit cu tractiune mecanica - tractare"_s);
    rows << row(31, u"Masini de erbicidat"_s);
    rows << row(32, u"Combine autopropulsate pt recoltat cereale paioase"_s);
    rows << row(33, u"Combine autopropulsate pt recoltat porumb"_s);
    rows << row(34, u"Combine autopropulsate pt recoltat furaje"_s);
    rows << row(35, u"Batoze pt cereale paioase"_s);
    rows << row(36, u"Combine pt recoltat sfecla de zahar"_s);
    rows << row(37, u"Dislocatoare sfecla de zahar"_s);
    rows << row(38, u"Masini de decoletat sfecla de zahar"_s);
    rows << row(39, u"Combine si masini de recoltat cartofi"_s);
    rows << row(40, u"Cositori cu tractiune mecanica"_s);
    rows << row(41, u"Vindrovere autopropulsate pt recoltat furaje"_s);
    rows << row(42, u"Prese balotat paie si fan - baloti paralelipipedici"_s);
    rows << row(43, u"Prese pt balotat paie si fan - baloti cilindrici"_s);
    rows << row(44, u"Remorci pt tractor"_s);
    rows << row(45, u"Autovehicole pt transport marfuri cu capacitate pana la 1.5 tone"_s);
    rows << row(46, u"Autovehicole pt transport marfuri cu capacitatea peste 1.5 tone"_s);
    rows << row(47, u"Care si carute"_s);
    rows << row(48, u"Incarcatoare hidraulice"_s);
    rows << row(49, u"Motopompe pt irigat"_s);
    rows << row(50, u"Aripi de ploaie cu deplasare manuala"_s);
    rows << row(51, u"Instalatii de irigat autodeplasabile cu tambur si furtun"_s);
    rows << row(52, u"Instalatii de irigat cu deplasare liniara"_s);
    rows << row(53, u"Instalatii de irigat cu pivot"_s);
    rows << row(54, u"Instalatii pt muls mecanic"_s);
    rows << row(55, u"Instalatii pt prepararea furajelor"_s);
    rows << row(56, u"Instalatii pt evacuarea dejectiilor"_s);
    rows << row(57, u"Instalatii/cazan pt fabricat tuica/rachiu"_s);
    rows << row(
        58,
        u"Alte utilaje, instalatii pt agricultura si silvicultura, mijloace de transport cu tractiune animala sau mecanica"_s);
    rows << row(59, u"Mori cu ciocanele"_s);
    rows << row(60, u"Mori cu valturi"_s);
    rows << row(61, u"Alte mori"_s);
    return c;
}

// Fertiliser, amendment and pesticide use, recorded as an area and a quantity per row.
Chapter cap10a()
{
    Chapter c = chapterOf(ChapterId::Cap10a, 19, u"10a"_s, u"Cap.10a - Aplicarea ingrasamintelor"_s,
                          {u"Cap. 10 a) - Aplicarea ingrasamintelor, amendamentelor si pesticidelor pe "
                           u"suprafete situate pe raza loc."_s},
                          u"Cap10aS"_s, u"CAP10A"_s, u"Cap10A.dbf"_s, u" CAP.10 a), randul "_s);
    // Area in hundredths of a hectare under S, quantity in grams under C, so row 4 stores S04 and
    // C04.
    c.columns = {labelColumn(u"Denumire"_s), codeColumn(),
                 hectaresWithDecimals(u"Suprafata|hectare"_s, u"S"_s), kilograms(u"Cantitatea|Kg"_s, u"C"_s)};
    QList<Row>& rows = c.rows;
    rows << row(1, u"Ingrasaminte chimice - total"_s);
    rows << row(2, u"Ingrasaminte naturale"_s);
    rows << row(3, u"Amendamente"_s);
    rows << row(4, u"Insecticide"_s);
    rows << row(5, u"Fungicide"_s);
    rows << row(6, u"Erbicide total din care pentru"_s);
    rows << row(7, u"- grau"_s, 4);
    rows << row(8, u"- porumb"_s, 4);
    // Herbicides in total must reach the wheat plus maize rows, column by column; the other rows
    // have no floor.
    rowOf(rows, 6).atLeast = {u"07+08"_s};
    // Each row must hold both an area and a quantity; one typed without the other is reported.
    c.areaWithQuantity = true;
    return c;
}

// Active-substance use by crop. Row totals add the crop rows downwards, and the total columns add
// the three fertiliser groups across each row.
Chapter cap10b()
{
    Chapter c =
        chapterOf(ChapterId::Cap10b, 20, u"10b"_s, u"Cap.10b - Utilizarea ingrasamintelor chim."_s,
                  {u"Cap. 10 b) - Utilizarea ingrasamintelor chimice (in echivalent substanta activa) "
                   u"la principalele culturi"_s},
                  u"Cap10bS"_s, u"CAP10B"_s, u"Cap10B.dbf"_s, u" CAP.10 b), randul "_s);
    Column totalHa = hectaresWithDecimals(u"Total|Supraf.|ha"_s, u"TS"_s);
    Column totalKg = kilograms(u"Total|Cant.|Kg"_s, u"TC"_s);
    // The grid lets them be selected, but they are totals of the row.
    totalHa.computed = true;
    // Column indices count from the label column at 0 (code 1, TS 2, TC 3), so 4, 6 and 8 are the
    // AZS, FOS and POS areas; for example, 1.00 + 0.50 + 0.25 gives a TS of 1.75 ha.
    totalHa.sumOf = {4, 6, 8};
    totalKg.computed = true;
    // 5, 7 and 9 are the AZC, FOC and POC quantity columns of the same three groups, so TC adds
    // their kilograms.
    totalKg.sumOf = {5, 7, 9};
    c.columns = {labelColumn(u"Denumire"_s),
                 codeColumn(),
                 totalHa,
                 totalKg,
                 hectaresWithDecimals(u"din care:|Azotoase|Supraf.|ha"_s, u"AZS"_s),
                 kilograms(u"din care:|Azotoase|Cant.|Kg"_s, u"AZC"_s),
                 hectaresWithDecimals(u"din care:|Fosfatice|Supraf.|ha"_s, u"FOS"_s),
                 kilograms(u"din care:|Fosfatice|Cant.|Kg"_s, u"FOC"_s),
                 hectaresWithDecimals(u"din care:|Potasice|Supraf.|ha"_s, u"POS"_s),
                 kilograms(u"din care:|Potasice|Cant.|Kg"_s, u"POC"_s)};
    QList<Row>& rows = c.rows;
    // Row and column totals overlap. Row 01 sums rows 02 and 15, which sum rows 03 to 14 and rows
    // 16 to 20, while TS and TC of every row sum that row's detail columns, so a cell such as TS01
    // is a total both ways.
    rows << row(1, u"Ingrasaminte chimice aplicate - total cod rand (2+15)"_s, 0, u"02+15"_s);
    rows << row(2, u"A. Culturi arabile - total cod rand (03+...+14)"_s, 0, u"03+...+14"_s);
    rows << row(3, u"Grau si secara"_s);
    rows << row(4, u"Orz + orzoaica de toamna"_s);
    rows << row(5, u"Orzoaica de primavara"_s);
    rows << row(6, u"Porumb si sorg boabe"_s);
    rows << row(7, u"Floarea soarelui"_s);
    rows << row(8, u"Rapita"_s);
    rows << row(9, u"Soia boabe"_s);
    rows << row(10, u"Sfecla de zahar"_s);
    rows << row(11, u"Cartofi - total"_s);
    rows << row(12, u"Legume - total"_s);
    rows << row(13, u"Plante nutret - total"_s);
    rows << row(14, u"Alte culturi in arabil"_s);
    rows << row(15, u"B. Culturi permanente arabile - total cod rand (16+...+20)"_s, 0, u"16+...+20"_s);
    rows << row(16, u"Pasuni naturale"_s);
    rows << row(17, u"Fanete naturale"_s);
    rows << row(18, u"Vii si hameisti"_s);
    rows << row(19, u"Livezi"_s);
    rows << row(20, u"Alte culturi permanente"_s);
    return c;
}

// Buildings at the start of the year. Four blocks each hold an area, a material code and a year,
// followed by one area row for each kind of farm building.
Chapter cap11()
{
    Chapter c = chapterOf(ChapterId::Cap11, 21, u"11"_s, u"Cap.11 - Constructii existente"_s,
                          {u"Cap. 11 - Constructii existente la inceputul anului pe raza localitatii"_s},
                          u"Cap11S"_s, u"CAP11"_s, u"Cap11.dbf"_s, u" CAP.11, randul "_s);
    // The unit column has no prefix, so fieldName gives it no field and nothing is saved; readOnly
    // keeps the grid from editing it.
    Column unit;
    unit.title = u"U.M."_s;
    unit.kind = CellKind::Unit;
    unit.readOnly = true;
    // The value column has no header text. Its cells hold m2 stored times 100 (12.5 m2 as 1250),
    // except on the material and year rows, where the row's own kind replaces the column's.
    Column value;
    value.kind = CellKind::SquareMetres100;
    value.prefix = u"S"_s;
    value.entry = EntryRule::Fixed2;
    value.separator = true;
    // Free text stored under DET plus the row code; the default Unchanged entry rule keeps the
    // text as typed.
    Column remarks;
    remarks.title = u"Observatii"_s;
    remarks.kind = CellKind::Text;
    remarks.prefix = u"DET"_s;
    c.columns = {labelColumn(u"Denumire"_s), codeColumn(), unit, value, remarks};
    QList<Row>& rows = c.rows;
    rows << row(1, u"a) Suprafata construita"_s);
    rows << row(2, u"Cod material construcitii"_s, 4);
    rows << row(3, u"Anul darii in folosinta"_s, 4);
    rows << row(4, u"b) Suprafata construita"_s);
    rows << row(5, u"Material constructii"_s, 4);
    rows << row(6, u"Anul darii in folosinta"_s, 4);
    rows << row(7, u"c) Suprafata construita"_s);
    rows << row(8, u"Material constructii"_s, 4);
    rows << row(9, u"Anul darii in folosinta"_s, 4);
    rows << row(10, u"d) Suprafata construita"_s);
    rows << row(11, u"Material constructii"_s, 4);
    rows << row(12, u"Anul darii in folosinta"_s, 4);
    rows << row(13, u"Grajduri"_s);
    rows << row(14, u"Patule"_s);
    rows << row(15, u"Magazii, hambare pt cereale"_s);
    rows << row(16, u"Sura, fanar"_s);
    rows << row(17, u"Remize, soproane"_s);
    rows << row(18, u"Garaje"_s);
    rows << row(19, u"Alte cladiri si constructii-anexe"_s);
    // Four buildings, a) to d), take three rows each, starting at rows 1, 4, 7 and 10. The loop
    // marks rows 2, 5, 8 and 11 as material codes and rows 3, 6, 9 and 12 as years, so cellKind
    // gives those value cells these kinds instead of square metres.
    for (int building = 0; building < 4; ++building) {
        rowOf(rows, 2 + building * 3).kind = CellKind::MaterialCode;
        rowOf(rows, 3 + building * 3).kind = CellKind::Year;
    }
    // The legend under the grid lists the five codes the MaterialCode cells accept.
    c.notes = {
        u"*) Cod material constructie: 1 = beton armat sau prefabricate din beton,  2 = caramida, piatra "
        u"sau inlocuitori"_s,
        u"3 = lemn (barne, bile,etc)  4 = paianta, chirpici   5 = alte materiale"_s};
    return c;
}

// Mention chapters keep text records in a memo, so they have no columns and no rows; the memo's
// object name goes into grid, and the log tag stays empty.
Chapter mentions(ChapterId id, int page, const QString& key, const QString& button, const QString& caption,
                 const QString& memo, const QString& table, const QString& fileName)
{
    Chapter c = chapterOf(id, page, key, button, {caption}, memo, table, fileName, {});
    // Mentions makes isText true and keeps the chapter among those isEditedHere accepts.
    c.layout = RecordLayout::Mentions;
    // A memo has no computed rows to paint in the computed colour.
    c.painted = false;
    return c;
}

} // namespace

// Returns the chapters in page order 16 to 23, the same order as their ChapterId values Cap7 to
// Cap13.
QList<Chapter> herdChapters()
{
    return {cap7(),
            cap8(),
            cap9(),
            cap10a(),
            cap10b(),
            cap11(),
            mentions(ChapterId::Cap12, 22, u"12"_s, u"Cap.12 - Modificari sit.jur. a terenului"_s,
                     u"Cap. 12 - Modificari efectuate cu privire la situatia juridica a terenului"_s,
                     u"Cap12R"_s, u"CAP12"_s, u"Cap12.dbf"_s),
            mentions(ChapterId::Cap13, 23, u"13"_s, u"Cap.13 - Mentiuni speciale"_s,
                     u"Cap. 13 - Mentiuni speciale"_s, u"Cap13R"_s, u"CAP13"_s, u"Cap13.dbf"_s)};
}

} // namespace chapters::data
