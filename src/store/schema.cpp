/*
 * Describes the 26 register tables as data. Small builders make FieldSpec column lists, and
 * buildCatalogue pairs each list with the table's name, file name and title. tableCatalogue builds
 * that list once and hands out the same static object. findTable, tableLayout, fieldWidth,
 * tableNames and tableTitles all walk it, so its order is the order tables are created and listed
 * in. The fixed choice lists and two hand-written column lists sit beside it.
 */
#include "store/schema.h"

namespace store {

using namespace Qt::StringLiterals;

namespace {

using dbase::FieldList;
using dbase::FieldSpec;

FieldSpec num(const QString& name, int width)
{
    return FieldSpec::number(name, width);
}

FieldSpec text(const QString& name, int width)
{
    return FieldSpec::text(name, width);
}

// Appends, for n = 1 ... count, one column per pattern named prefix + n:
// {S, DET} gives S1, DET1, S2, DET2, ...
void appendNumbered(FieldList& fields, int count, const FieldList& patterns)
{
    // n is the outer loop, so the pattern columns alternate within each number. CAP11's 19 × {S,
    // DET} gives 38 columns, S1, DET1 ... S19, DET19. Each copy keeps the pattern's kind and
    // width; only the name changes.
    for (int n = 1; n <= count; ++n) {
        for (const FieldSpec& pattern : patterns) {
            FieldSpec field = pattern;
            field.name = pattern.name + QString::number(n);
            fields.append(field);
        }
    }
}

// Only chapterLayout uses it; Cap1, Cap2b and Cap2bTitulari spell out the same two columns
// themselves.
FieldList keyAndYear()
{
    return {num(u"IDID"_s, 10), num(u"ANUL"_s, 6)};
}

// IDID, ANUL, then the numbered columns of a wide chapter table.
FieldList chapterLayout(int count, const FieldList& patterns)
{
    // CAP4A gets 2 + 166 = 168 columns: IDID, ANUL, S1 ... S166. CAP2A gets 2 + 18 × 5 = 92: IDID,
    // ANUL, TOT1, LOC1, ALTE1, INTRA1, EXTRA1, TOT2 and so on.
    FieldList fields = keyAndYear();
    appendNumbered(fields, count, patterns);
    return fields;
}

// Street, number, block, staircase, floor and flat of an address block.
void appendAddress(FieldList& fields, const QString& suffix)
{
    // Widths are 32, 32, 16, 10, 8 and 8. The suffix "R" names the columns STRADAR, NRR, BLOCR,
    // SCARAR, ETAJR and APARTR.
    fields << text(u"STRADA"_s + suffix, 32) << text(u"NR"_s + suffix, 32) << text(u"BLOC"_s + suffix, 16)
           << text(u"SCARA"_s + suffix, 10) << text(u"ETAJ"_s + suffix, 8) << text(u"APART"_s + suffix, 8);
}

FieldList volumeLayout()
{
    return {num(u"IDVOL"_s, 10), text(u"LOCALIT"_s, 40), num(u"TIPRA"_s, 6),   text(u"SIRUTA"_s, 8),
            num(u"VOLUM"_s, 6),  num(u"NRFILE"_s, 6),    num(u"POZSTART"_s, 6)};
}

FieldList identificareLayout()
{
    // Five address blocks follow, with suffixes 1, 2, 3, R and 4, each set between the columns of
    // its own group.
    FieldList f{num(u"IDID"_s, 10), num(u"IDVOL"_s, 10),  num(u"POZ"_s, 6),    text(u"ROL"_s, 9),
                num(u"PAG"_s, 6),   text(u"ANULAT"_s, 2), text(u"NUME1"_s, 68)};
    appendAddress(f, u"1"_s);
    f << text(u"CODEXPL1"_s, 6) << text(u"NUI1"_s, 12) << text(u"CNP1"_s, 13);

    f << text(u"JUD2"_s, 24) << text(u"LOC2"_s, 40);
    appendAddress(f, u"2"_s);
    f << text(u"SIRUTA2"_s, 8);

    f << text(u"NUME3"_s, 68) << text(u"JUD3"_s, 24) << text(u"LOC3"_s, 40);
    appendAddress(f, u"3"_s);
    f << text(u"SIRUTA3"_s, 8);

    f << text(u"NUMER"_s, 68) << text(u"LOCR"_s, 40) << text(u"SIRUTAR"_s, 8);
    appendAddress(f, u"R"_s);
    f << text(u"NUIR"_s, 12) << text(u"CUIR"_s, 13);

    f << text(u"NUME4"_s, 68) << text(u"JUD4"_s, 24) << text(u"LOC4"_s, 40);
    appendAddress(f, u"4"_s);
    f << text(u"CODEXPL4"_s, 6);
    return f;
}

FieldList cap1Layout()
{
    // Thirteen columns, named and ordered as in cap1ColumnList().
    return {num(u"IDID"_s, 10),      num(u"ANUL"_s, 6),  num(u"RAND"_s, 6),      text(u"DECEDAT"_s, 2),
            text(u"NUME"_s, 32),     text(u"INIT"_s, 1), text(u"PRENUME"_s, 32), text(u"CNP"_s, 13),
            text(u"CODSEX"_s, 1),    text(u"COD"_s, 1),  text(u"DENUM"_s, 24),   FieldSpec::date(u"DATAN"_s),
            text(u"MENTIUNI"_s, 240)};
}

FieldList cap2bLayout()
{
    // Twenty-one columns, named and ordered as in cap2bColumnList().
    return {num(u"IDID"_s, 10),
            num(u"ANUL"_s, 6),
            num(u"RAND"_s, 6),
            text(u"MENTIUNI"_s, 240),
            text(u"ACT"_s, 45),
            text(u"NRACT"_s, 15),
            FieldSpec::date(u"DATAELIB"_s),
            text(u"TARLA"_s, 32),
            text(u"NRTARLA"_s, 16),
            text(u"NRPARC"_s, 32),
            num(u"CATEG"_s, 6),
            text(u"NRCAD"_s, 30),
            text(u"BLOCF"_s, 20),
            text(u"VECN"_s, 60),
            text(u"VECS"_s, 60),
            text(u"VECE"_s, 60),
            text(u"VECV"_s, 60),
            num(u"SUPIN"_s, 12),
            num(u"SUPEX"_s, 12),
            text(u"FISIER"_s, 240),
            num(u"IDCINEL"_s, 10)};
}

FieldList cap2bTitulariLayout()
{
    // Shares IDID, ANUL and RAND with Cap2b.
    return {num(u"IDID"_s, 10), num(u"ANUL"_s, 6), num(u"RAND"_s, 6), text(u"TITULAR"_s, 40)};
}

FieldList cap2cLayout()
{
    // There is no ANUL column here. TOTAL is followed by S1 ... S5, for eleven columns in all.
    FieldList f{num(u"IDID"_s, 10), num(u"RAND"_s, 6), text(u"PROPRIET"_s, 40),
                text(u"UP"_s, 40),  text(u"UA"_s, 40), num(u"TOTAL"_s, 12)};
    appendNumbered(f, 5, {num(u"S"_s, 12)});
    return f;
}

FieldList cap11Layout()
{
    // 2 + 38 numbered columns and FISIER make 41 columns.
    FieldList f = chapterLayout(19, {num(u"S"_s, 9), text(u"DET"_s, 60)});
    f << text(u"FISIER"_s, 240);
    return f;
}

FieldList mentionsLayout()
{
    // Used for both CAP12 and CAP13, which therefore have the same three columns.
    return {num(u"IDID"_s, 10), num(u"RAND"_s, 6), text(u"OBS"_s, 120)};
}

FieldList logLayout()
{
    return {num(u"IDLOG"_s, 10), FieldSpec::date(u"DATAL"_s), text(u"ORA"_s, 12), text(u"ACTIUNE"_s, 120),
            text(u"UTILIZATOR"_s, 16)};
}

FieldList adeverinteLayout()
{
    return {num(u"IDADEV"_s, 10), text(u"TIPADEV"_s, 50), text(u"SERVESTE"_s, 50)};
}

QList<TableDef> buildCatalogue()
{
    // These pattern lists are shared. area serves CAP3, CAP4A, CAP4B, CAP4C, CAP5C, CAP5D and
    // CAP6, and halves serves CAP7 and CAP8.
    const FieldList area{num(u"S"_s, 12)};
    const FieldList halves{num(u"SEMI"_s, 9), num(u"SEMII"_s, 9)};
    const FieldList cap2aRow{num(u"TOT"_s, 12), num(u"LOC"_s, 12), num(u"ALTE"_s, 12), num(u"INTRA"_s, 12),
                             num(u"EXTRA"_s, 12)};
    // CAP10B gets 20 × 8 = 160 numbered columns, TS1 ... POC20, after IDID and ANUL.
    const FieldList cap10bRow{num(u"TS"_s, 12),  num(u"TC"_s, 12),  num(u"AZS"_s, 12), num(u"AZC"_s, 12),
                              num(u"FOS"_s, 12), num(u"FOC"_s, 12), num(u"POS"_s, 12), num(u"POC"_s, 12)};

    // Each entry fills TableDef in field order: name, file name, title and columns. For VOLUME,
    // CAP2BTITULARI, LOG and ADEVERINTE the title is the name itself. Every name equals its file
    // stem without regard to case.
    return {
        {u"VOLUME"_s, u"Volume.DBF"_s, u"VOLUME"_s, volumeLayout()},
        {u"IDENTIFICARE"_s, u"Identificare.DBF"_s, u"Identificare - adresa"_s, identificareLayout()},
        {u"CAP1"_s, u"Cap1.DBF"_s,
         u"Componenta gospodariei/exploatatiei agricole fara pesonalitate juridica"_s, cap1Layout()},
        {u"CAP2A"_s, u"Cap2a.DBF"_s, u"Terenuri aflate in proprietate"_s, chapterLayout(18, cap2aRow)},
        {u"CAP2B"_s, u"Cap2b.DBF"_s, u"Identificarea pe parcele a terenurilor aflate in proprietate"_s,
         cap2bLayout()},
        {u"CAP2BTITULARI"_s, u"Cap2bTitulari.DBF"_s, u"CAP2BTITULARI"_s, cap2bTitulariLayout()},
        {u"CAP2C"_s, u"Cap2c.DBF"_s,
         u"Identificarea padurilor proprietate privata in raport cu grupa functionala si varsta"_s,
         cap2cLayout()},
        {u"CAP3"_s, u"Cap3.DBF"_s,
         u"Modul de utilizare a suprafetelor agricole situate pe raza localitatii"_s,
         chapterLayout(17, area)},
        {u"CAP4A"_s, u"Cap4a.DBF"_s, u"Suprafata arabila situata pe raza localitatii"_s,
         chapterLayout(166, area)},
        {u"CAP4B"_s, u"Cap4b.DBF"_s, u"Suprafata cultivata in sere si solarii pe raza localitatii"_s,
         chapterLayout(15, area)},
        {u"CAP4C"_s, u"Cap4c.DBF"_s,
         u"Suprafata cultivata cu legume in gradinile familiale pe raza localitatii"_s,
         chapterLayout(17, area)},
        {u"CAP5A"_s, u"Cap5a.DBF"_s, u"Numarul pomilor razleti pe raza localitatii"_s,
         chapterLayout(23, {num(u"R"_s, 9), num(u"T"_s, 9)})},
        {u"CAP5B"_s, u"Cap5b.DBF"_s,
         u"Suprafata plantatiilor pomicole si numarul pomilor pe raza localitatii"_s,
         chapterLayout(27, {num(u"S"_s, 12), num(u"N"_s, 9)})},
        {u"CAP5C"_s, u"Cap5c.DBF"_s, u"Alte plantatii pomicole aflate in teren agricol pe raza localitatii"_s,
         chapterLayout(5, area)},
        {u"CAP5D"_s, u"Cap5d.DBF"_s, u"Vii, pepiniere viticole si hameisti situate pe raza localitatii"_s,
         chapterLayout(13, area)},
        {u"CAP6"_s, u"Cap6.DBF"_s, u"Suprafete efectiv irigate in camp situate pe raza localitatii"_s,
         chapterLayout(25, area)},
        {u"CAP7"_s, u"Cap7.DBF"_s,
         u"Animale domestice si/sau salbatice crescute in captivitate in conditiile legii."_s,
         chapterLayout(72, halves)},
        {u"CAP8"_s, u"Cap8.DBF"_s,
         u"Evolutia efectivelor de animale, in cursul anului, aflate in prop.gospodariilor/exploatatiilor "
         u"agricole fara pers.juridica, cu domiciliul stabil in localitate si/sau in prop.unitatilor cu "
         u"pers.juridica"_s,
         chapterLayout(79, halves)},
        {u"CAP9"_s, u"Cap9.DBF"_s,
         u"Utilaje, instalatii pentru agricultura si silvicultura, mijloace de transport cu tract.animala si "
         u"mecanica"_s,
         chapterLayout(61, {num(u"N"_s, 9)})},
        {u"CAP10A"_s, u"Cap10a.DBF"_s,
         u"Aplicarea ingrasamintelor, amendamentelor si pesticidelor pe suprafete situate pe raza loc."_s,
         chapterLayout(8, {num(u"S"_s, 12), num(u"C"_s, 12)})},
        {u"CAP10B"_s, u"Cap10b.DBF"_s,
         u"Utilizarea ingrasamintelor chimice (in echivalent substanta activa) la principalele culturi"_s,
         chapterLayout(20, cap10bRow)},
        {u"CAP11"_s, u"Cap11.DBF"_s, u"Constructii existente la inceputul anului pe raza localitatii"_s,
         cap11Layout()},
        {u"CAP12"_s, u"Cap12.DBF"_s, u"Modificari efectuate cu privire la situatia juridica a terenului"_s,
         mentionsLayout()},
        {u"CAP13"_s, u"Cap13.DBF"_s, u"Mentiuni speciale"_s, mentionsLayout()},
        {u"LOG"_s, u"LOG.DBF"_s, u"LOG"_s, logLayout()},
        {u"ADEVERINTE"_s, u"ADEVERINTE.DBF"_s, u"ADEVERINTE"_s, adeverinteLayout()},
    };
}

} // namespace

QString TableDef::fileStem() const
{
    // The name is cut at the last dot: "Cap2bTitulari.DBF" gives "Cap2bTitulari", "A.B.DBF" gives
    // "A.B", and a name with no dot is returned whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

bool TableDef::hasField(const QString& field) const
{
    for (const dbase::FieldSpec& column : fields) {
        if (column.name.compare(field, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

const QList<TableDef>& tableCatalogue()
{
    // Built on the first call only; C++ makes that initialisation thread-safe. The list lives
    // until program exit, so the references and pointers handed out below stay valid.
    static const QList<TableDef> catalogue = buildCatalogue();
    return catalogue;
}

const TableDef* findTable(const QString& name)
{
    for (const TableDef& table : tableCatalogue()) {
        // Only the name is compared. Because each catalogue name matches its file stem without
        // regard to case, "Cap2bTitulari" finds CAP2BTITULARI as well.
        if (table.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &table;
        }
    }
    return nullptr;
}

dbase::FieldList tableLayout(const QString& name)
{
    const TableDef* table = findTable(name);
    // Returns a copy of the columns; an unknown name gives an empty list.
    return table ? table->fields : dbase::FieldList{};
}

int fieldWidth(const QString& table, const QString& field)
{
    // Walks a copy of the layout. An unknown table gives an empty list and an unknown field finds
    // nothing; both end in 0.
    for (const dbase::FieldSpec& column : tableLayout(table)) {
        if (column.name.compare(field, Qt::CaseInsensitive) == 0) {
            return column.width;
        }
    }
    return 0;
}

QStringList tableNames()
{
    // Catalogue order, the same order tableTitles uses, so index i in both lists names the same
    // table.
    QStringList names;
    for (const TableDef& table : tableCatalogue()) {
        names << table.name;
    }
    return names;
}

QStringList tableTitles()
{
    QStringList titles;
    for (const TableDef& table : tableCatalogue()) {
        titles << table.title;
    }
    return titles;
}

QStringList kinshipNames()
{
    return {u"cap de gospodarie"_s, u"sot/sotie"_s, u"fiu/fiica"_s, u"alte rude"_s, u"neinrudit"_s};
}

QStringList wallMaterials()
{
    return {u"beton armat sau prefabricate din beton,"_s, u"caramida, piatra sau inlocuitori"_s,
            u"lemn (barne, bile,etc)"_s, u"paianta, chirpici"_s, u"alte materiale"_s};
}

QStringList landCategories()
{
    // Eleven entries, one for each of the CATEG values 1 ... 11.
    return {u"Teren arabil"_s,
            u"Pasuni naturale"_s,
            u"Fanete naturale"_s,
            u"Vii, pepiniere viticole si hameisti"_s,
            u"Livezi de pomi, pepiniere pomicole, arbusti fructiferi"_s,
            u"Gradini familiale"_s,
            u"Paduri si alte terenuri cu vegetatie forestiera"_s,
            u"Drumuri si cai ferate"_s,
            u"Constructii"_s,
            u"Terenuri degradate si neproductive"_s,
            u"Ape si balti"_s};
}

QString cap1ColumnList()
{
    // Written out by hand: it must keep the thirteen names and the order of cap1Layout, and both
    // must change together.
    return u"IDID, ANUL, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, DATAN, MENTIUNI"_s;
}

QString cap2bColumnList()
{
    // Twenty-one names in the order of cap2bLayout; both must change together.
    return u"IDID, ANUL, RAND, MENTIUNI, ACT, NRACT, DATAELIB, TARLA, NRTARLA, NRPARC, CATEG, NRCAD, BLOCF, "
           u"VECN, "
           u"VECS, VECE, VECV, SUPIN, SUPEX, FISIER, IDCINEL"_s;
}

} // namespace store
