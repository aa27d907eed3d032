/*
 * Builds the catalogue entries for the land and crop chapters, each as a Chapter value with its
 * page number, names, data file, table, columns and numbered rows. Each chapter function starts
 * from wide() for the shared fields and takes its columns from the area or square-metre helpers.
 * It then appends its rows in code order and only afterwards adjusts single rows through rowOf(),
 * which depends on that order. Total rows carry a formula string that spells out the cod(...)
 * expression in their label. landChapters() is the one function outside the anonymous namespace
 * and returns all twelve chapters, pages 4 to 15, in page order.
 */
#include "chapters/catalogue_data.h"

// The land and crop chapters: Cap.2a, Cap.2c, Cap.3, Cap.4a-4c, Cap.5a-5d, Cap.6.

namespace chapters::data {

using namespace Qt::StringLiterals;

namespace {

// Fills the fields that every chapter here shares and leaves the rest at the Chapter defaults. The
// caption becomes a one-entry QStringList. The arguments go into the fields in the same order, so
// for cap2a the page is 4, the key "2a", the grid "Cap2aS", the table "CAP2A" and the file
// "Cap2A.dbf". A caller with no grid or log tag, as cap2b, passes {} and gets empty strings.
Chapter wide(ChapterId id, int page, const QString& key, const QString& button, const QString& caption,
             const QString& grid, const QString& table, const QString& fileName, const QString& logTag)
{
    Chapter c;
    c.id = id;
    c.page = page;
    c.key = key;
    c.button = button;
    c.caption = QStringList{caption};
    c.grid = grid;
    c.table = table;
    c.fileName = fileName;
    c.logTag = logTag;
    return c;
}

// Label, "cod" and one area pair "ha", "ari" of field S.
QList<Column> areaColumns(const QString& labelTitle, const QString& haTitle, const QString& ariTitle)
{
    // The result always has four columns: label, code, hectares, ari. So indexes 2 and 3 are the
    // area pair in every chapter built on it, and cap5b appends a fifth column after them.
    return {labelColumn(labelTitle), codeColumn(), hectares(haTitle, u"S"_s), ari(ariTitle, u"S"_s)};
}

// Maps a row code to its list index by subtracting one, so code 56 reads rows[55]. This holds only
// while rows were appended in code order from 1 with no gaps, as each chapter here appends them.
// The code must be at most rows.size(), so call it after the last row is appended.
Row& rowOf(QList<Row>& rows, int code)
{
    return rows[code - 1];
}

// Owned land by category: a total area split by place (this locality, other localities) and by
// Intravilan or Extravilan, each split as a hectare and ari pair.
Chapter cap2a()
{
    Chapter c = wide(ChapterId::Cap2a, 4, u"2a"_s, u"Cap.2a - Terenuri in proprietate"_s,
                     u"Cap. 2 a) - Terenuri aflate in proprietate"_s, u"Cap2aS"_s, u"CAP2A"_s, u"Cap2A.dbf"_s,
                     u" CAP.2A, randul "_s);
    // The two total columns are built apart from the list so they can be flagged before c.columns
    // takes its copies of them. Changing them after the list is assigned would not reach the list.
    Column totalHa = hectares(u"Total||ha"_s, u"TOT"_s);
    Column totalAri = ari(u"Total||ari"_s, u"TOT"_s);
    // Looping over pointers sets the same read-only and computed flags on both totals in place.
    for (Column* total : {&totalHa, &totalAri}) {
        total->readOnly = true;
        total->computed = true;
    }
    // Total = Localitate + Alte local.
    totalHa.sumOf = {4, 6};
    // Column order is fixed here: the totals, then Localitate, Alte local., Intravilan and
    // Extravilan, each as a hectare column followed by its ari column.
    c.columns = {labelColumn(u"Categoria de teren"_s),
                 codeColumn(),
                 totalHa,
                 totalAri,
                 hectares(u"Situat in|Localitate|ha"_s, u"LOC"_s),
                 ari(u"Situat in|Localitate|ari"_s, u"LOC"_s),
                 hectares(u"Situat in|Alte local.|ha"_s, u"ALTE"_s),
                 ari(u"Situat in|Alte local.|ari"_s, u"ALTE"_s),
                 hectares(u"Intravilan||ha"_s, u"INTRA"_s),
                 ari(u"Intravilan||ari"_s, u"INTRA"_s),
                 hectares(u"Extravilan| |ha"_s, u"EXTRA"_s),
                 ari(u"Extravilan| |ari"_s, u"EXTRA"_s)};
    QList<Row>& rows = c.rows;
    // Rows must be appended in code order from 1, because the rowOf() calls below index by code
    // minus one.
    rows << row(1, u"Teren arabil (incl. sere si solarii)"_s);
    rows << row(2, u"Pasuni naturale"_s);
    rows << row(3, u"Fanete naturale"_s);
    rows << row(4, u"Vii, pepiniere viticole si hameisti"_s);
    rows << row(5, u"din care: vii pe rod"_s, 5);
    rows << row(6, u"hameisti (total)"_s, 5);
    rows << row(7, u"Livezi de pomi, pepiniere pomicole, arbusti fructiferi"_s);
    rows << row(8, u"din care: livezi pe rod"_s, 5);
    rows << row(9, u"Gradini familiale"_s);
    // Total rows pass 0 and a formula that spells out the codes in their label. Row 10 adds
    // categories 1, 2, 3, 4, 7 and 9 and leaves out rows 5, 6 and 8, which the atLeast settings
    // below tie to rows 4 and 7.
    rows << row(10, u"TOTAL AGRICOL cod (1+2+3+4+7+9)"_s, 0, u"01+02+03+04+07+09"_s);
    rows << row(11, u"Paduri si alte terenuri cu vegetatie forestiera"_s);
    rows << row(12, u"din care: paduri"_s, 5);
    rows << row(13, u"Drumuri si cai ferate"_s);
    rows << row(14, u"Constructii"_s);
    rows << row(15, u"Terenuri degradate si neproductive"_s);
    rows << row(16, u"Ape si balti"_s);
    rows << row(17, u"TEREN NEAGRICOL cod (11+13+14+15+16)"_s, 0, u"11+13+14+15+16"_s);
    // Row 18 is built from the two subtotals, 10 and 17, not from the single categories.
    rows << row(18, u"SUPRAFATA TOTALA cod (10+17)"_s, 0, u"10+17"_s);
    c.raiseWholeRows = true;
    // Row 4 gets the expression of its sub-rows 5 and 6 in its atLeast list. Row 7 takes row 8 and
    // row 11 takes row 12 the same way.
    rowOf(rows, 4).atLeast = {u"05+06"_s};
    rowOf(rows, 7).atLeast = {u"08"_s};
    // Row 9, the family gardens, is the only row in this file marked garden.
    rowOf(rows, 9).garden = true;
    rowOf(rows, 11).atLeast = {u"12"_s};
    return c;
}

// The parcels have their own page and list; the catalogue names them for
// the chapter buttons.
Chapter cap2b()
{
    // Grid and log tag stay empty, and no columns or rows are set. It still keeps page 5, the
    // table CAP2B and the file Cap2B.dbf.
    Chapter c = wide(ChapterId::Cap2b, 5, u"2b"_s, u"Cap.2b - Identificarea pe parcele"_s,
                     u"Cap. 2 b) - Identificarea pe parcele a terenurilor aflate in proprietate"_s, {},
                     u"CAP2B"_s, u"Cap2B.dbf"_s, {});
    c.layout = RecordLayout::Parcels;
    c.painted = false;
    return c;
}

Chapter cap2c()
{
    // The forest chapter uses the ForestRows layout and is not painted, like cap2b, but it keeps a
    // grid and a log tag.
    Chapter c =
        wide(ChapterId::Cap2c, 6, u"2c"_s, u"Cap.2c - Identificarea padurilor"_s,
             u"Cap. 2 c) - Identificarea padurilor proprietate privata in raport cu grupa functionala si "
             u"varsta"_s,
             u"Cap2cS"_s, u"CAP2C"_s, u"Cap2C.dbf"_s, u" CAP.2c), randul "_s);
    c.layout = RecordLayout::ForestRows;
    c.painted = false;
    // The owner column is set up in full first because the unit and lot columns start as copies of
    // it. They take its Text kind and Clean entry rule and change only their title and prefix. A
    // field set on owner after the copies would not reach them.
    Column owner;
    owner.title = u"Proprietar"_s;
    owner.kind = CellKind::Text;
    owner.prefix = u"PROPRIET"_s;
    owner.entry = EntryRule::Clean;
    Column unit = owner;
    unit.title = u"Unitatea|de productie|(u.p.)"_s;
    unit.prefix = u"UP"_s;
    Column lot = owner;
    lot.title = u"Unitatea|amenajistica|(u.a. )"_s;
    lot.prefix = u"UA"_s;
    Column totalHa = hectares(u"Suprafata|Totala|ha"_s, u"TOTAL"_s);
    Column groupHa = hectares(u"Suprafata|in grupa II, > 20 ani|ha"_s, u"S"_s);
    Column groupAri = ari(u"Suprafata|in grupa II, > 20 ani|ari"_s, u"S"_s);
    // Both hectare columns take the Whole entry rule. The total ari column, built inline in the
    // list, keeps what ari() gives it. Only the group II columns are marked perYear.
    totalHa.entry = EntryRule::Whole;
    groupHa.entry = EntryRule::Whole;
    groupHa.perYear = true;
    groupAri.perYear = true;
    // Here the owner column comes before the code column, while the other chapters put a label
    // column first.
    c.columns = {owner,   codeColumn(), unit, lot, totalHa, ari(u"Suprafata|Totala|ari"_s, u"TOTAL"_s),
                 groupHa, groupAri};
    // The rows have no label and are numbered 1 to Cap2cRows, so this chapter has a fixed count of
    // blank rows. With Cap2cRows at 0 or below, no row is made.
    for (int code = 1; code <= Cap2cRows; ++code) {
        c.rows << row(code, {});
    }
    return c;
}

Chapter cap3()
{
    // Land-use balance: owned land, land received and land given under each form, and the area
    // finally used.
    Chapter c = wide(ChapterId::Cap3, 7, u"3"_s, u"Cap.3 - Modul de utilizare a suprafetelor"_s,
                     u"Cap. 3 - Modul de utilizare a suprafetelor agricole situate pe raza localitatii"_s,
                     u"Cap3S"_s, u"CAP3"_s, u"Cap3.dbf"_s, u" CAP.3, randul "_s);
    // The label column is given an empty title.
    c.columns = areaColumns({}, u"ha"_s, u"ari"_s);
    QList<Row>& rows = c.rows;
    rows << row(1, u"Suprafata agricola in proprietate Cap.2a, cod 10"_s);
    rows << row(2, u"Suprafata agricola primita cod (3+..+8)"_s, 0, u"03+...+08"_s);
    // Rows 3 to 8 and 10 to 15 are the forms under totals 2 and 9, and all of them pass the same
    // third argument, 16.
    rows << row(3, u"- in arenda"_s, 16);
    rows << row(4, u"- in parte"_s, 16);
    rows << row(5, u"- cu titlu gratuit"_s, 16);
    rows << row(6, u"- in concesiune"_s, 16);
    rows << row(7, u"- in asociere"_s, 16);
    rows << row(8, u"- sub alte forme"_s, 16);
    rows << row(9, u"Suprafata agricola data cod (10+..+15)"_s, 0, u"10+...+15"_s);
    rows << row(10, u"- in arenda"_s, 16);
    rows << row(11, u"- in parte"_s, 16);
    rows << row(12, u"- cu titlu gratuit"_s, 16);
    rows << row(13, u"- in concesiune"_s, 16);
    rows << row(14, u"- in asociere"_s, 16);
    rows << row(15, u"- sub alte forme"_s, 16);
    // Row 16 is in no formula; its label makes it a part of row 9.
    rows << row(16, u"din randul 09, la unitati cu pers.juridica"_s);
    // This is the only formula in the file with a subtraction. For example, 5 ha owned plus 0
    // received minus 7 given gives -2, and the negativeMessage set below is named for a negative
    // result.
    rows << row(17, u"Suprafata agricola utilizata cod (1+2-9)"_s, 0, u"01+02-09"_s);
    // The text names Cap.2a's table CAP2A, its Localitate prefix LOC and row 10, the TOTAL AGRICOL
    // row, which matches this row's label. Renaming that table, prefix or row code in cap2a means
    // changing this string too.
    rowOf(rows, 1).copiedFrom = u"CAP2A.LOC10"_s;
    // Only the two "in arenda" rows are marked leasedFromParcels: row 3 for land received and row
    // 10 for land given.
    rowOf(rows, 3).leasedFromParcels = true;
    rowOf(rows, 10).leasedFromParcels = true;
    rowOf(rows, 17).negativeMessage = u"Randul 17 este incorect!!"_s;
    return c;
}

Chapter cap4a()
{
    // Arable crops: 166 rows of crop groups, seed crops, greenhouse area, follow-up crops and
    // modified crops, each with a hectare and ari pair.
    Chapter c = wide(ChapterId::Cap4a, 8, u"4a"_s, u"Cap.4a - Suprafata arabila pe raza loc."_s,
                     u"Cap. 4 a) - Suprafata arabila situata pe raza localitatii"_s, u"Cap4aS"_s, u"CAP4A"_s,
                     u"Cap4A.dbf"_s, u" CAP.4a, randul "_s);
    c.columns = areaColumns(u"Cultura"_s, u"ha"_s, u"ari"_s);
    QList<Row>& rows = c.rows;
    // Group totals pass 0 and a formula, and their members pass 4. A formula names a run of codes
    // as first+...+last; here that is the sixteen cereals 2 to 17.
    rows << row(1, u"Cereale pt.boabe - total (exclusiv samanta) cod (2+...+17)"_s, 0, u"02+...+17"_s);
    rows << row(2, u"Grau comun de toamna"_s, 4);
    rows << row(3, u"Grau comun de primavara"_s, 4);
    rows << row(4, u"Grau dur de toamna"_s, 4);
    rows << row(5, u"Grau dur de primavara"_s, 4);
    rows << row(6, u"Secara de toamna"_s, 4);
    rows << row(7, u"Secara de primavara"_s, 4);
    rows << row(8, u"Orz"_s, 4);
    rows << row(9, u"Orzoaica de toamna"_s, 4);
    rows << row(10, u"Orzoaica de primavara"_s, 4);
    rows << row(11, u"Ovaz"_s, 4);
    rows << row(12, u"Porumb boabe"_s, 4);
    rows << row(13, u"Sorg pentru boabe"_s, 4);
    rows << row(14, u"Triticale de toamna"_s, 4);
    rows << row(15, u"Triticale de primavara"_s, 4);
    rows << row(16, u"Orez"_s, 4);
    rows << row(17, u"Alte cereale"_s, 4);
    rows << row(18, u"Leguminoase boabe - total (exclusiv samanta) cod (19+20+21)"_s, 0, u"19+20+21"_s);
    rows << row(19, u"Mazare boabe"_s, 4);
    rows << row(20, u"Fasole boabe"_s, 4);
    rows << row(21, u"Alte leguminoase boabe (linte, bob, mazariche, lupin dulce, naut etc.)"_s, 4);
    rows << row(22, u"Radacinoase - total cod (23+24+25+26)"_s, 0, u"23+...+26"_s);
    rows << row(23, u"Sfecla de zahar (exclusiv samanta)"_s, 4);
    rows << row(24, u"Sfecla furajera (exclusiv samanta)"_s, 4);
    rows << row(25, u"Alte radacinoase furajere (morcovi furajeri, napi etc,) exclusiv samanta"_s, 4);
    rows << row(26, u"Cartofi - total (inclusiv samanta)"_s, 4);
    rows << row(27, u"Plante textile - total (exclusiv samanta) cod (28+29)"_s, 0, u"28+29"_s);
    rows << row(28, u"In pentru fibra"_s, 4);
    rows << row(29, u"Canepa pentru fibra"_s, 4);
    rows << row(30, u"Plante oleaginoase - total (exclusiv samanta) cod (31+...+36))"_s, 0, u"31+...+36"_s);
    rows << row(31, u"Floarea-soarelui"_s, 4);
    rows << row(32, u"Rapita pentru ulei"_s, 4);
    rows << row(33, u"Soia boabe"_s, 4);
    rows << row(34, u"Mustar"_s, 4);
    rows << row(35, u"In pentru ulei"_s, 4);
    rows << row(36, u"Alte plante oleaginoase (arahide, mac, ricin, susan, sofranel)"_s, 4);
    rows << row(37, u"Plante pt. alte industrializari - total (excl. samanta) cod (38+39)"_s, 0, u"38+39"_s);
    rows << row(38, u"Tutun"_s, 4);
    rows << row(39, u"Sorg pentru maturi"_s, 4);
    rows << row(40, u"Plante medicinale, aromatice si condimente - total (excl. samanta) cod (41+...+44)"_s,
                0, u"41+...+44"_s);
    rows << row(41, u"Coriandru"_s, 4);
    rows << row(42, u"Chimion"_s, 4);
    rows << row(43, u"Fenicul"_s, 4);
    rows << row(44, u"Alte plante medicinale, aromatice si condimente"_s, 4);
    // The formula skips 57, the cornison row under Castraveti total, so it names the two runs on
    // either side of it.
    rows << row(45, u"Legume in camp - total (excl. samanta) cod (46+...+56+58+...+75)"_s, 0,
                u"46+...+56+58+...+75"_s);
    rows << row(46, u"Conopida si broccoli"_s, 4);
    rows << row(47, u"Varza alba"_s, 4);
    rows << row(48, u"Gulii si gulioare"_s, 4);
    rows << row(49, u"Alte varzoase (varza rosie, varza de Bruxelles etc.)"_s, 4);
    rows << row(50, u"Telina frunze"_s, 4);
    rows << row(51, u"Praz"_s, 4);
    rows << row(52, u"Salata"_s, 4);
    rows << row(53, u"Spanac"_s, 4);
    rows << row(54, u"Alte legume cultivate pt. frunze"_s, 4);
    rows << row(55, u"Tomate total"_s, 4);
    rows << row(56, u"Castraveti total"_s, 4);
    rows << row(57, u"din care: cornison"_s, 10);
    rows << row(58, u"Ardei total"_s, 4);
    rows << row(59, u"Vinete"_s, 4);
    rows << row(60, u"Dovleci"_s, 4);
    rows << row(61, u"Dovlecei"_s, 4);
    rows << row(62, u"Alte legume cultivate pt. fruct"_s, 4);
    rows << row(63, u"Morcovi"_s, 4);
    rows << row(64, u"Usturoi"_s, 4);
    rows << row(65, u"Ceapa"_s, 4);
    rows << row(66, u"Sfecla rosie"_s, 4);
    rows << row(67, u"Telina (radacina)"_s, 4);
    rows << row(68, u"Alte legume radacinoase (albitura, hrean, ridichi de luna, ridichi negre etc.)"_s, 4);
    rows << row(69, u"Mazare pastai"_s, 4);
    rows << row(70, u"Fasole pastai"_s, 4);
    rows << row(71, u"Alte legume pastai"_s, 4);
    rows << row(72, u"Porumb zaharat"_s, 4);
    rows << row(73, u"Ciuperci cultivate"_s, 4);
    rows << row(74, u"Pepeni verzi"_s, 4);
    rows << row(75, u"Pepeni galbeni"_s, 4);
    rows << row(76, u"Plante de nutret - total (excl. samanta) cod (77+...+81)"_s, 0, u"77+...+81"_s);
    rows << row(77, u"Porumb verde furajer"_s, 4);
    rows << row(78, u"Alte plante anuale pentru fin si masa verde"_s, 4);
    rows << row(79, u"Trifoi si amestec de plante furajere"_s, 4);
    rows << row(80, u"Lucerna"_s, 4);
    rows << row(81, u"Alte plante furajere perene"_s, 4);
    // Row 82 adds the nine seed subtotals. Each of these, from 83 to 141, passes 4 and its own
    // formula, while their members pass 9.
    rows << row(
        82,
        u"Plante pt. producerea de seminte si seminceri, loturi semincere pt.comercializare - total cod (83+100+104+108+111+118+121+126+141)"_s,
        0, u"83+100+104+108+111+118+121+126+141"_s);
    rows << row(83, u"a) Cereale pt.samanta - total cod (84+...+99)"_s, 4, u"84+...+99"_s);
    rows << row(84, u"Grau comun de toamna"_s, 9);
    rows << row(85, u"Grau comun de primavara"_s, 9);
    rows << row(86, u"Grau dur de toamna"_s, 9);
    rows << row(87, u"Grau dur de primavara"_s, 9);
    rows << row(88, u"Secara de toamna"_s, 9);
    rows << row(89, u"Secara de primavara"_s, 9);
    rows << row(90, u"Orz"_s, 9);
    rows << row(91, u"Orzoaica de toamna"_s, 9);
    rows << row(92, u"Orzoaica de primavara"_s, 9);
    rows << row(93, u"Ovaz"_s, 9);
    rows << row(94, u"Porumb boabe"_s, 9);
    rows << row(95, u"Sorg pentru boabe"_s, 9);
    rows << row(96, u"Triticale de toamna"_s, 9);
    rows << row(97, u"Triticale de primavara"_s, 9);
    rows << row(98, u"Orez"_s, 9);
    rows << row(99, u"Alte cereale"_s, 9);
    rows << row(100, u"b) Leguminoase boabe pentru samanta - total cod (101+...+103)"_s, 4, u"101+102+103"_s);
    rows << row(101, u"Mazare boabe"_s, 9);
    rows << row(102, u"Fasole boabe"_s, 9);
    rows << row(103, u"Alte leguminoase boabe pt. samanta"_s, 9);
    rows << row(104, u"c) Radacinoase pentru samanta - total cod (105+106+107)"_s, 4, u"105+106+107"_s);
    rows << row(105, u"Sfecla de zahar"_s, 9);
    rows << row(106, u"Sfecla furajera"_s, 9);
    rows << row(107, u"Alte radacinoase furajere pt. samanta"_s, 9);
    rows << row(108, u"d) Plante textile pt.samanta - total  cod (109+110)"_s, 4, u"109+110"_s);
    rows << row(109, u"In pentru fibra"_s, 9);
    rows << row(110, u"Canepa pentru fibra"_s, 9);
    rows << row(111, u"e) Plante oleaginoase pt. samanta - total cod (112+...+117)"_s, 4, u"112+...+117"_s);
    rows << row(112, u"Floarea-soarelui"_s, 9);
    rows << row(113, u"Rapita pentru ulei"_s, 9);
    rows << row(114, u"Soia boabe"_s, 9);
    rows << row(115, u"Mustar"_s, 9);
    rows << row(116, u"In pentru ulei"_s, 9);
    rows << row(117, u"Alte plante oleaginoase pentru samanta"_s, 9);
    rows << row(118, u"f) Plante pt. alte industrializari - total cod (119+120)"_s, 4, u"119+120"_s);
    rows << row(119, u"Tutun"_s, 9);
    rows << row(120, u"Sorg pentru maturi"_s, 9);
    rows << row(121,
                u"g) Plante medicinale, aromatice si condimente pentru samanta - total cod (122+...+125)"_s,
                4, u"122+...+125"_s);
    rows << row(122, u"Coriandru"_s, 9);
    rows << row(123, u"Chimion"_s, 9);
    rows << row(124, u"Fenicul"_s, 9);
    rows << row(125, u"Alte plante medicinale, aromarice si condimente pentru samanta"_s, 9);
    rows << row(126, u"h) Culturi horticole pentru samanta - total cod (127+...+140)"_s, 4, u"127+...+140"_s);
    rows << row(127, u"Tomate"_s, 9);
    rows << row(128, u"Ceapa samanta"_s, 9);
    rows << row(129, u"Arpagic"_s, 9);
    rows << row(130, u"Usturoi"_s, 9);
    rows << row(131, u"Varza"_s, 9);
    rows << row(132, u"Ardei"_s, 9);
    rows << row(133, u"Castraveti"_s, 9);
    rows << row(134, u"Radacinoase"_s, 9);
    rows << row(135, u"Mazare pastai"_s, 9);
    rows << row(136, u"Fasole pastai"_s, 9);
    rows << row(137, u"Pepeni verzi"_s, 9);
    rows << row(138, u"Pepeni galbeni"_s, 9);
    rows << row(139, u"Alte seminte horticole"_s, 9);
    rows << row(140, u"Seminceri legumicoli (plante mama)"_s, 9);
    rows << row(141, u"i) Plante de nutret pentru samanta - total cod (142+...+144)"_s, 4, u"142+143+144"_s);
    rows << row(142, u"Leguminoase perene"_s, 9);
    rows << row(143, u"Graminee perene"_s, 9);
    rows << row(144, u"Anuale si bianuale"_s, 9);
    rows << row(145, u"Capsunerii"_s, 4);
    rows << row(146, u"Flori, plante ornamentale si dendrologice in camp"_s, 4);
    rows << row(147, u"Rasadnite"_s, 4);
    rows << row(148, u"Suprafata construita a serelor"_s, 4);
    rows << row(149, u"Suprafata construita a solariilor"_s, 4);
    // The formula lists 145 to 149 one by one, though the label writes 145+...+149. Row 153 then
    // adds uncultivated land and fallows to this total.
    rows << row(150, u"Total suprafata arabila cultivata cod (1+18+22+27+30+37+40+45+76+82+145+...+149)"_s, 0,
                u"01+18+22+27+30+37+40+45+76+82+145+146+147+148+149"_s);
    rows << row(151, u"Teren necultivat"_s);
    rows << row(152, u"Ogoare"_s);
    rows << row(153, u"Total teren arabil cod (150+151+152)"_s, 0, u"150+151+152"_s);
    // Row 154 and the follow-up and modified crops from row 155 on are outside the totals 150 and
    // 153.
    rows << row(154, u"Campuri experimentale"_s);
    rows << row(155, u"Culturi succesive in camp cod (156+157+...+163)"_s, 0, u"156+...+163"_s);
    rows << row(156, u"- porumb boabe"_s, 4);
    rows << row(157, u"- porumb verde furajer"_s, 4);
    rows << row(158, u"- tomate"_s, 4);
    rows << row(159, u"- varza alba"_s, 4);
    rows << row(160, u"- castraveti"_s, 4);
    rows << row(161, u"- fasole verde"_s, 4);
    rows << row(162, u"- alte plante anuale pt.fin si masa verde"_s, 4);
    rows << row(163, u"- alte culturi succesive"_s, 4);
    rows << row(164, u"Culturi modificate genetic cod (165+166)"_s, 0, u"165+166"_s);
    rows << row(165, u"- porumb"_s, 4);
    rows << row(166, u"- alte culturi modificate genetic"_s, 4);
    // "Castraveti total" holds at least its "din care: cornison".
    rowOf(rows, 56).atLeast = {u"57"_s};
    return c;
}

// Label, "cod" and one column of square metres with two decimals.
QList<Column> squareMetreColumns()
{
    // The value column has kind SquareMetres100, entry rule Truncate2 and separator set, and
    // shares prefix S with the area chapters. Both cap4b and cap4c use this helper, so each has
    // three columns with the metre column at index 2.
    Column m2;
    m2.title = u"metri patrati"_s;
    m2.kind = CellKind::SquareMetres100;
    m2.prefix = u"S"_s;
    m2.entry = EntryRule::Truncate2;
    m2.separator = true;
    return {labelColumn(u"Cultura"_s), codeColumn(), m2};
}

Chapter cap4b()
{
    Chapter c = wide(ChapterId::Cap4b, 9, u"4b"_s, u"Cap.4b - Supraf.cultivata in sere si solarii"_s,
                     u"Cap. 4 b) - Suprafata cultivata in sere si solarii pe raza localitatii"_s, u"Cap4bS"_s,
                     u"CAP4B"_s, u"Cap4B.dbf"_s, u" CAP.4b, randul "_s);
    c.columns = squareMetreColumns();
    QList<Row>& rows = c.rows;
    // Row 1 leaves out 9, the cornison part of row 8, and also 14 and 15, flowers and seedlings,
    // which stand on their own.
    rows << row(1, u"Legume in sere si solarii - total exclusiv samanta cod (2+...+4+...+8+10+...+13)"_s, 0,
                u"02+...+08+10+...+13"_s);
    rows << row(2, u"Varza alba"_s, 4);
    rows << row(3, u"Gulii si gulioare"_s, 4);
    rows << row(4, u"Alte varzoase (varza rosie etc.)"_s, 4);
    rows << row(5, u"Salata"_s, 4);
    rows << row(6, u"Spanac"_s, 4);
    rows << row(7, u"Tomate"_s, 4);
    rows << row(8, u"Castraveti"_s, 4);
    rows << row(9, u"- din care cornison"_s, 8);
    rows << row(10, u"Ardei"_s, 4);
    rows << row(11, u"Vinete"_s, 4);
    rows << row(12, u"Alte legume"_s, 4);
    rows << row(13, u"Ciuperci"_s, 4);
    rows << row(14, u"Flori, plante ornamentale si dendrologice"_s, 4);
    rows << row(15, u"Rasaduri"_s, 4);
    // Row 8, Castraveti, must hold at least its cornison row 9, as in Cap.4a and Cap.4c.
    rowOf(rows, 8).atLeast = {u"09"_s};
    return c;
}

Chapter cap4c()
{
    // Built like cap4b on the square-metre columns, here for vegetables in family gardens.
    Chapter c =
        wide(ChapterId::Cap4c, 10, u"4c"_s, u"Cap.4c - Supraf.cultivata cu legume"_s,
             u"Cap. 4 c) - Suprafata cultivata cu legume in gradinile familiale pe raza localitatii"_s,
             u"Cap4cS"_s, u"CAP4C"_s, u"Cap4C.dbf"_s, u" CAP.4c, randul "_s);
    c.columns = squareMetreColumns();
    QList<Row>& rows = c.rows;
    // Row 1 skips row 7, the cornison part of row 6, which row 6 must cover as set below.
    rows << row(1, u"Legume in gradini familiale - Total (exclusiv samanta) cod (2+3+...+6+8+...+17)"_s, 0,
                u"02+...+06+08+...+17"_s);
    rows << row(2, u"Varza alba"_s, 4);
    rows << row(3, u"Salata"_s, 4);
    rows << row(4, u"Spanac"_s, 4);
    rows << row(5, u"Tomate"_s, 4);
    rows << row(6, u"Castraveti"_s, 4);
    rows << row(7, u"din care: cornison"_s, 9);
    rows << row(8, u"Ardei"_s, 4);
    rows << row(9, u"Vinete"_s, 4);
    rows << row(10, u"Dovlecii"_s, 4);
    rows << row(11, u"Dovlecei"_s, 4);
    rows << row(12, u"Morcovi"_s, 4);
    rows << row(13, u"Usturoi"_s, 4);
    rows << row(14, u"Ceapa"_s, 4);
    rows << row(15, u"Mazare pastai"_s, 4);
    rows << row(16, u"Fasole pastai"_s, 4);
    rows << row(17, u"Alte legume (porumb zahar etc.)"_s, 4);
    rowOf(rows, 6).atLeast = {u"07"_s};
    return c;
}

Chapter cap5a()
{
    // Scattered fruit trees by species, counted as trees bearing fruit and young trees instead of
    // as areas.
    Chapter c = wide(ChapterId::Cap5a, 11, u"5a"_s, u"Cap.5a - Numarul pomilor razleti"_s,
                     u"Cap. 5 a) - Numarul pomilor razleti pe raza localitatii"_s, u"Cap5aS"_s, u"CAP5A"_s,
                     u"Cap5A.dbf"_s, u" CAP.5a, randul "_s);
    // This is the only chapter in this file that sets selectedColour.
    c.selectedColour = HighlightColour;
    // The separator may be typed here; the end of the entry keeps the whole part.
    c.columns = {labelColumn(u"Specia"_s), codeColumn(), count(u"pomi de rod"_s, u"R"_s, true),
                 count(u"pomi tineri"_s, u"T"_s, true)};
    QList<Row>& rows = c.rows;
    // Row 1 adds the two variety totals 2 and 8 and the single species 13 to 22. Row 23, Duzi, is
    // in no total.
    rows << row(1, u"Pomi fructiferi - total cod (2+8+13+...+22)"_s, 0, u"02+08+13+...+22"_s);
    rows << row(2, u"Meri cod (3+...+7)"_s, 0, u"03+...+07"_s);
    rows << row(3, u"- Jonathan"_s, 4);
    rows << row(4, u"- Golden delicios"_s, 4);
    rows << row(5, u"- Idared"_s, 4);
    rows << row(6, u"- Starkrimson"_s, 4);
    rows << row(7, u"- Alte soiuri"_s, 4);
    rows << row(8, u"Peri cod (9+...+12)"_s, 0, u"09+...+12"_s);
    rows << row(9, u"- Cure"_s, 4);
    rows << row(10, u"- Favorita lui Clapp"_s, 4);
    rows << row(11, u"- Williams"_s, 4);
    rows << row(12, u"- Alte soiuri"_s, 4);
    rows << row(13, u"Piersici"_s);
    rows << row(14, u"Caisi si zarzari"_s);
    rows << row(15, u"Ciresi"_s);
    rows << row(16, u"Visini"_s);
    rows << row(17, u"Pruni"_s);
    rows << row(18, u"Nectarini"_s);
    rows << row(19, u"Nuci"_s);
    rows << row(20, u"Aluni"_s);
    rows << row(21, u"Castani"_s);
    rows << row(22, u"Alti pomi (gutui, migdali etc.)"_s);
    rows << row(23, u"Duzi"_s);
    return c;
}

Chapter cap5b()
{
    Chapter c = wide(ChapterId::Cap5b, 12, u"5b"_s, u"Cap.5b - Supraf.plantatiilor pomicole"_s,
                     u"Cap. 5 b) - Suprafata plantatiilor pomicole si numarul pomilor pe raza localitatii"_s,
                     u"Cap5bS"_s, u"CAP5B"_s, u"Cap5B.dbf"_s, u" CAP.5b, randul "_s);
    // The tree-count column is built first so its entry rule can be set to Shortest. It is then
    // appended after the four area columns, at index 4.
    Column trees = count(u"Nr.pomi"_s, u"N"_s);
    trees.entry = EntryRule::Shortest;
    c.columns = areaColumns(u"Specia"_s, u"Suprafata|ha"_s, u"Suprafata|ari"_s);
    c.columns << trees;
    QList<Row>& rows = c.rows;
    // Unlike Cap.5a, this total also adds rows 25 and 26, and it leaves out rows 23, 24 and 27.
    rows << row(1, u"Pomi fructiferi - total cod (2+8+13+...+22+25+26)"_s, 0, u"02+08+13+...+22+25+26"_s);
    rows << row(2, u"Meri cod (3+...+7)"_s, 0, u"03+...+07"_s);
    rows << row(3, u"- Jonathan"_s, 4);
    rows << row(4, u"- Golden delicios"_s, 4);
    rows << row(5, u"- Idared"_s, 4);
    rows << row(6, u"- Starkrimson"_s, 4);
    rows << row(7, u"- Alte soiuri"_s, 4);
    rows << row(8, u"Peri cod (9+...+12)"_s, 0, u"09+...+12"_s);
    rows << row(9, u"- Cure"_s, 4);
    rows << row(10, u"- Favorita lui Clapp"_s, 4);
    rows << row(11, u"- Williams"_s, 4);
    rows << row(12, u"- Alte soiuri"_s, 4);
    rows << row(13, u"Piersici"_s);
    rows << row(14, u"Caisi si zarzari"_s);
    rows << row(15, u"Ciresi"_s);
    rows << row(16, u"Visini"_s);
    rows << row(17, u"Pruni"_s);
    rows << row(18, u"Nectarini"_s);
    rows << row(19, u"Nuci"_s);
    rows << row(20, u"Aluni"_s);
    rows << row(21, u"Casatani"_s);
    rows << row(22, u"Alti pomi (gutui, migdali etc.)"_s);
    rows << row(23, u"Pepiniere pomicole"_s);
    rows << row(24, u"Suprafete defrisate"_s);
    rows << row(25, u"Livezi tinere"_s);
    rows << row(26, u"Liivezi in declin"_s);
    rows << row(27, u"Teren in pregatire"_s);
    return c;
}

Chapter cap5c()
{
    // Row 1 adds bearing and young fruit bushes; rows 4 and 5 stand alone.
    Chapter c = wide(ChapterId::Cap5c, 13, u"5c"_s, u"Cap.5c - Alte plantatii pomicole"_s,
                     u"Cap. 5 c) - Alte plantatii pomicole aflate in teren agricol pe raza localitatii"_s,
                     u"Cap5cS"_s, u"CAP5C"_s, u"Cap5C.dbf"_s, u" CAP.5c, randul "_s);
    c.columns = areaColumns(u"Specia"_s, u"Suprafata|ha"_s, u"Suprafata|ari"_s);
    QList<Row>& rows = c.rows;
    rows << row(1, u"Arbusti fructiferi - total cod (2+3)"_s, 0, u"02+03"_s);
    rows << row(2, u"- Arbusti fructiferi pe rod"_s, 4);
    rows << row(3, u"- Arbusti fructiferi tineri"_s, 4);
    rows << row(4, u"Plantatii de duzi in masiv"_s);
    rows << row(5, u"Alte plantati pomicole aflate in teren agricol"_s);
    return c;
}

Chapter cap5d()
{
    // Row 1 adds the four bearing vine rows 2 to 5. Rows 6 to 13 belong to no formula.
    Chapter c = wide(ChapterId::Cap5d, 14, u"5d"_s, u"Cap.5d - Vii, pepiniere viticole si hameisti"_s,
                     u"Cap. 5 d) - Vii, pepiniere viticole si hameisti situate pe raza localitatii"_s,
                     u"Cap5dS"_s, u"CAP5D"_s, u"Cap5D.dbf"_s, u" CAP.5d, randul "_s);
    c.columns = areaColumns(u"Specia"_s, u"Suprafata|ha"_s, u"Suprafata|ari"_s);
    QList<Row>& rows = c.rows;
    rows << row(1, u"Vii pe rod cod (02+...+05)"_s, 0, u"02+03+04+05"_s);
    rows << row(2, u"Vii altoite - struguri de vin"_s);
    rows << row(3, u"Vii altoite - struguri de masa"_s);
    rows << row(4, u"Vii hibrizi interspecifici"_s);
    rows << row(5, u"Vii hibrizi producatori directi"_s);
    rows << row(6, u"Vii altoite neintrate pe rod"_s);
    rows << row(7, u"Pepiniere viticole"_s);
    rows << row(8, u"Plantatii portaltoi"_s);
    rows << row(9, u"Teren in pregatire pt. plantatii viticole"_s);
    rows << row(10, u"Terenuri cu vii abandonate"_s);
    rows << row(11, u"Hameisti pe rod"_s);
    rows << row(12, u"Hameisti tineri neintrati"_s);
    rows << row(13, u"Teren in pregatire pt plantatii de hamei"_s);
    return c;
}

Chapter cap6()
{
    // Irrigated area, where row 1 adds the arable crops in rows 2 to 19.
    Chapter c = wide(ChapterId::Cap6, 15, u"6"_s, u"Cap.6 - Suprafete efectiv irigate in camp"_s,
                     u"Cap. 6 - Suprafete efectiv irigate in camp situate pe raza localitatii"_s, u"Cap6S"_s,
                     u"CAP6"_s, u"Cap6.dbf"_s, u" CAP.6, randul "_s);
    c.columns = areaColumns(u"Specia"_s, u"Suprafata|ha"_s, u"Suprafata|ari"_s);
    QList<Row>& rows = c.rows;
    rows << row(1, u"Teren arabil total cod (02+...+19)"_s, 0, u"02+...+19"_s);
    rows << row(2, u"- grau"_s, 4);
    rows << row(3, u"- secara"_s, 4);
    rows << row(4, u"- orz"_s, 4);
    rows << row(5, u"- orzoaica"_s, 4);
    rows << row(6, u"- porumb boabe"_s, 4);
    rows << row(7, u"- orez"_s, 4);
    rows << row(8, u"- floarea soarelui"_s, 4);
    rows << row(9, u"- soia boabe"_s, 4);
    rows << row(10, u"- sfecla de zahar"_s, 4);
    rows << row(11, u"- legume camp"_s, 4);
    rows << row(12, u"- cartofi total"_s, 4);
    rows << row(13, u"- porumb verde furajer"_s, 4);
    rows << row(14, u"- Alte plante anuale pt fan si masa verde"_s, 4);
    rows << row(15, u"- Trifoi si amestec de plante furajere"_s, 4);
    rows << row(16, u"- Lucerna"_s, 4);
    rows << row(17, u"- Alte furaje perene"_s, 4);
    rows << row(18, u"- Plante pt producerea de seminte si seminceri"_s, 4);
    rows << row(19, u"- Alte culturi in teren arabil"_s, 4);
    rows << row(20, u"- Pasuni naturale"_s, 4);
    rows << row(21, u"- Fanete naturale"_s, 4);
    rows << row(22, u"- Vii si pepiniere viticole"_s, 4);
    rows << row(23, u"- Hameisti"_s, 4);
    rows << row(24, u"- Plantatii si pepiniere pomicole si arbusti fructiferi"_s, 4);
    // Row 25's formula takes row 1, itself a total, plus rows 21 to 24.
    rows << row(25, u"- Total teren agricol cod (01+21+...+24)"_s, 4, u"01+21+22+23+24"_s);
    return c;
}

} // namespace

// Each call builds fresh Chapter values, and the list order follows the page numbers 4 to 15.
QList<Chapter> landChapters()
{
    return {cap2a(), cap2b(), cap2c(), cap3(),  cap4a(), cap4b(),
            cap4c(), cap5a(), cap5b(), cap5c(), cap5d(), cap6()};
}

} // namespace chapters::data
