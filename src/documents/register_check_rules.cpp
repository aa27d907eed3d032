// The rules of "Verificare registru", as data: each a query of the records
// that break it. The fixed rules join chapters; the "din care" and sign
// rules are read off the chapter catalogue, so a row added there is checked
// without a line here.

#include "chapters/catalogue.h"
#include "chapters/parcel_recalc.h"
#include "common/checks.h"
#include "documents/register_check.h"
#include "register/cnp.h"

namespace documents {

namespace {

using chapters::Chapter;
using chapters::Row;

// The value of a field that may be blank.
QString v(const QString& field)
{
    // A blank field reads as 0, both in the comparisons and in the values text.
    return QStringLiteral("COALESCE(%1, 0)").arg(field);
}

// "S56=10" as the values column shows a field.
QString shown(const QString& alias, const QString& field)
{
    // For example, shown("A", "S56") gives 'S56=' || COALESCE(A.S56, 0): the label keeps the bare
    // field name while the value reads the aliased one.
    return QStringLiteral("'%1=' || %2").arg(field, v(alias.isEmpty() ? field : alias + u'.' + field));
}

QString joined(const QStringList& parts, const QString& separator)
{
    // Joins SQL text expressions with a literal between them: ["x", "y"] with " + " gives x || ' +
    // ' || y.
    return parts.join(QStringLiteral(" || '%1' || ").arg(separator));
}

// The stored columns of a chapter that hold numbers.
QList<int> numberColumns(const Chapter& chapter)
{
    // Only value columns count, and text columns among them are left out, since they cannot be
    // compared as numbers.
    QList<int> columns;
    for (int c = 0; c < chapter.columnCount(); ++c) {
        if (chapter.isValueColumn(c) && chapter.columns.at(c).kind != chapters::CellKind::Text) {
            columns << c;
        }
    }
    return columns;
}

// One branch per broken comparison, all over one read of the chapter's
// records of the year.
QString overRecords(const Chapter& chapter, const QStringList& branches)
{
    // The year's records are read once into R and every branch scans R. UNION ALL keeps every
    // branch's rows, so a record that breaks two comparisons is reported twice.
    return QStringLiteral("WITH R AS MATERIALIZED (SELECT * FROM %1 WHERE ANUL = :year) %2")
        .arg(chapter.table, branches.join(QStringLiteral(" UNION ALL ")));
}

QString branch(const Chapter& chapter, const Row& row, const QString& values, const QString& broken)
{
    // Each branch yields the four columns CheckRegister reads: IDID, the chapter key as CAP, the
    // row code as RAND, and the values expression as VALORI.
    return QStringLiteral("SELECT IDID, '%1' AS CAP, '%2' AS RAND, %3 AS VALORI FROM R WHERE %4")
        .arg(chapter.key, chapters::RowCodeText(row.code), values, broken);
}

// A "din care" row may not exceed its parent, in any column.
QList<CheckRule> partRules()
{
    // Only wide-layout chapters are read. For every parent row, each of its atLeast formulas that
    // parses, and every number column, one branch reports records where the parent is below the
    // signed sum of its terms. A chapter's branches form one rule, all named "din-care", and a
    // chapter with none gives no rule.
    QList<CheckRule> rules;
    for (const Chapter& chapter : chapters::ChapterCatalogue()) {
        if (chapter.layout != chapters::RecordLayout::Wide) {
            continue;
        }
        QStringList branches;
        for (const Row& parent : chapter.rows) {
            for (const QString& formula : parent.atLeast) {
                QList<chapters::FormulaTerm> terms;
                if (!chapters::ParseFormula(formula, &terms)) {
                    continue;
                }
                const int parentIndex = chapter.rowIndex(parent.code);
                for (int c : numberColumns(chapter)) {
                    const QString parentField = chapter.fieldName(c, parentIndex);
                    QStringList sum;
                    QStringList parts;
                    for (const chapters::FormulaTerm& term : terms) {
                        const QString field = chapter.fieldName(c, chapter.rowIndex(term.code));
                        // The condition reads parent < 0 +a+b. The leading 0 gives the first sign
                        // an operand, and a term with a negative sign is subtracted. For example,
                        // parent 10 with terms 6 and 5 gives 10 < 11, which is reported.
                        sum << QString(term.sign < 0 ? u'-' : u'+') + v(field);
                        parts << shown({}, field);
                    }
                    const QString values = shown({}, parentField) + QStringLiteral(" || ' < ' || ") +
                                           joined(parts, QStringLiteral(" + "));
                    branches << branch(chapter, parent, values,
                                       QStringLiteral("%1 < 0 %2").arg(v(parentField), sum.join(QString())));
                }
            }
        }
        if (!branches.isEmpty()) {
            rules << CheckRule{QStringLiteral("din-care"),
                               {chapter.key},
                               overRecords(chapter, branches),
                               {},
                               QStringLiteral("Un rand \"din care\" depaseste randul din care face parte")};
        }
    }
    return rules;
}

// The rows whose value may not be below zero (Cap.3 row 17, the stocks of
// Cap.8).
QList<CheckRule> signRules()
{
    // A non-empty negativeMessage marks a row; every number column of it is tested for a value
    // below zero. The rule message comes from the chapter, one text for Cap.8 and one for all
    // others, and the name carries the key, so key "3" gives "cap3-negativ".
    QList<CheckRule> rules;
    for (const Chapter& chapter : chapters::ChapterCatalogue()) {
        if (chapter.layout != chapters::RecordLayout::Wide) {
            continue;
        }
        QStringList branches;
        for (const Row& row : chapter.rows) {
            if (row.negativeMessage.isEmpty()) {
                continue;
            }
            for (int c : numberColumns(chapter)) {
                const QString field = chapter.fieldName(c, chapter.rowIndex(row.code));
                branches << branch(chapter, row, shown({}, field), v(field) + QStringLiteral(" < 0"));
            }
        }
        if (!branches.isEmpty()) {
            rules << CheckRule{QStringLiteral("cap%1-negativ").arg(chapter.key),
                               {chapter.key},
                               overRecords(chapter, branches),
                               {},
                               chapter.id == chapters::ChapterId::Cap8
                                   ? QStringLiteral("Efectiv de animale negativ la sfarsitul perioadei")
                                   : QStringLiteral("Valoare negativa la un rand care nu poate fi negativ")};
        }
    }
    return rules;
}

// Cap.2a against the parcels of Cap.2b, category by category, for the
// households that have parcels in the year: Localitate, Intravilan and
// Extravilan of each category's row equal the parcels' sums.
QString parcelCondition()
{
    // Categories are taken from 1 upward until Cap2aRowOfCategory returns 0. M maps each category
    // to its Cap.2a row, and each CASE picks that row's LOC, INTRA or EXTRA column. Only
    // households with parcels in the year and a Cap.2a record that year are checked. The CROSS
    // JOIN tests every category row, and the LEFT JOIN counts a category without parcels as 0, so
    // area in Cap.2a with no parcels behind it is reported. substr('0' || RAND, -2, 2) pads the
    // row code: 9 gives "09" and 10 stays "10".
    QStringList map;
    QStringList loc;
    QStringList intra;
    QStringList extra;
    for (int category = 1;; ++category) {
        const int row = chapters::Cap2aRowOfCategory(category);
        if (row == 0) {
            break;
        }
        map << QStringLiteral("(%1, %2)").arg(category).arg(row);
        loc << QStringLiteral("WHEN %1 THEN %2").arg(row).arg(v(QStringLiteral("A.LOC%1").arg(row)));
        intra << QStringLiteral("WHEN %1 THEN %2").arg(row).arg(v(QStringLiteral("A.INTRA%1").arg(row)));
        extra << QStringLiteral("WHEN %1 THEN %2").arg(row).arg(v(QStringLiteral("A.EXTRA%1").arg(row)));
    }
    return QStringLiteral(
               "WITH P AS MATERIALIZED (SELECT IDID, CATEG, SUM(COALESCE(SUPIN, 0)) AS SI, "
               "SUM(COALESCE(SUPEX, 0)) AS SE FROM CAP2B WHERE ANUL = :year GROUP BY IDID, CATEG), "
               "M(CATEG, RAND) AS (VALUES %1), "
               "C AS (SELECT H.IDID AS IDID, M.RAND AS RAND, "
               "CASE M.RAND %2 END AS LOC, CASE M.RAND %3 END AS INTRA, CASE M.RAND %4 END AS EXTRA, "
               "COALESCE(P.SI, 0) AS SI, COALESCE(P.SE, 0) AS SE "
               "FROM (SELECT DISTINCT IDID FROM P) H JOIN CAP2A A ON A.IDID = H.IDID AND A.ANUL = :year "
               "CROSS JOIN M LEFT JOIN P ON P.IDID = H.IDID AND P.CATEG = M.CATEG) "
               "SELECT IDID, '2a' AS CAP, substr('0' || RAND, -2, 2) AS RAND, "
               "printf('LOC=%d INTRA=%d EXTRA=%d, parcele %d = %d + %d', LOC, INTRA, EXTRA, SI + SE, SI, SE) "
               "AS VALORI FROM C WHERE LOC <> SI + SE OR INTRA <> SI OR EXTRA <> SE")
        .arg(map.join(QStringLiteral(", ")), loc.join(u' '), intra.join(u' '), extra.join(u' '));
}

// A member's CNP: a correct code, or for row 1 (the head or the legal
// representative) also a fiscal code.
bool cnpFails(const QString& row, const QString& cnp)
{
    // Returns true when the record is to be reported. A correct CNP always passes; otherwise only
    // row 1 may hold a valid fiscal code instead.
    if (reg::GetCorect(cnp)) {
        return false;
    }
    return !(row.trimmed() == QLatin1String("1") && common::IsValidFiscalCode(cnp));
}

// The positions that count as households of the council: every one not
// cancelled.
const QString kCancelled = QStringLiteral("(SELECT IDID FROM IDENTIFICARE WHERE ANULAT = 'DA')");

// The fixed rules come first, so for one position their findings precede those of the catalogue
// rules. Rules that join two chapters only see households with records in both for the year. cap4c
// compares S1 with LOC9 times 100 and shows S1 divided by 100. arendas checks only a non-negative
// IDCINEL. nascut-dupa-an reads the year from the first four characters of DATAN and shows the
// date as day.month.year.
QList<CheckRule> fixedRules()
{
    // fara-cap and arendas read every household of IDENTIFICARE, and CheckRegister drops the
    // cancelled ones afterwards. cnp-dublu counts distinct households, leaving out cancelled ones,
    // so a code repeated within one household is not reported by it.
    return {
        {QStringLiteral("cap3-localitate"),
         {QStringLiteral("2a"), QStringLiteral("3")},
         QStringLiteral("SELECT A.IDID AS IDID, '3' AS CAP, '01' AS RAND, "
                        "'LOC10=' || COALESCE(A.LOC10, 0) || ' <> S1=' || COALESCE(C.S1, 0) AS VALORI "
                        "FROM CAP2A A JOIN CAP3 C ON C.IDID = A.IDID AND C.ANUL = A.ANUL "
                        "WHERE A.ANUL = :year AND COALESCE(A.LOC10, 0) <> COALESCE(C.S1, 0)"),
         {},
         QStringLiteral("Cap.3 rand 01 difera de Cap.2a rand 10, Localitate")},
        {QStringLiteral("cap2b-categorii"),
         {QStringLiteral("2a"), QStringLiteral("2b")},
         parcelCondition(),
         {},
         QStringLiteral("Cap.2a difera de suma parcelelor din Cap.2b pe categoria de folosinta")},
        {QStringLiteral("cap4c-gradini"),
         {QStringLiteral("4c"), QStringLiteral("2a")},
         QStringLiteral("SELECT C.IDID AS IDID, '4c' AS CAP, '01' AS RAND, "
                        "printf('S1=%.2f mp <> LOC9=%d mp', COALESCE(C.S1, 0) / 100.0, COALESCE(A.LOC9, 0)) "
                        "AS VALORI FROM CAP4C C JOIN CAP2A A ON A.IDID = C.IDID AND A.ANUL = C.ANUL "
                        "WHERE C.ANUL = :year AND COALESCE(C.S1, 0) <> COALESCE(A.LOC9, 0) * 100"),
         {},
         QStringLiteral("Totalul Cap.4c difera de gradinile familiale din Cap.2a, rand 09")},
        {QStringLiteral("cnp-incorect"),
         {QStringLiteral("1")},
         QStringLiteral("SELECT IDID, '1' AS CAP, RAND, TRIM(CNP) AS VALORI FROM CAP1 "
                        "WHERE ANUL = :year AND TRIM(COALESCE(CNP, '')) <> ''"),
         cnpFails,
         QStringLiteral("CNP incorect (cifra de control sau data nasterii)")},
        {QStringLiteral("cnp-dublu"),
         {QStringLiteral("1")},
         // The members of the year are read once: joined to the codes found
         // twice straight from the table, each such code read the year's
         // members again.
         QStringLiteral(
             "WITH C AS MATERIALIZED (SELECT IDID, RAND, TRIM(CNP) AS CNP FROM CAP1 "
             "WHERE ANUL = :year AND TRIM(COALESCE(CNP, '')) <> ''), "
             "D AS MATERIALIZED (SELECT CNP, COUNT(DISTINCT IDID) AS N FROM C WHERE IDID NOT IN %1 "
             "GROUP BY CNP HAVING COUNT(DISTINCT IDID) > 1) "
             "SELECT C.IDID AS IDID, '1' AS CAP, C.RAND AS RAND, "
             "D.CNP || ' in ' || D.N || ' gospodarii' AS VALORI "
             "FROM C JOIN D ON D.CNP = C.CNP")
             .arg(kCancelled),
         {},
         QStringLiteral("Acelasi CNP apare in mai multe gospodarii")},
        {QStringLiteral("fara-cap"),
         {QStringLiteral("1")},
         QStringLiteral("SELECT IDID, '1' AS CAP, '' AS RAND, 'COD 1 lipseste' AS VALORI FROM IDENTIFICARE "
                        "WHERE IDID NOT IN (SELECT IDID FROM CAP1 WHERE ANUL = :year AND TRIM(COD) = '1')"),
         {},
         QStringLiteral("Gospodaria nu are niciun membru cu codul 1 (cap de gospodarie)")},
        {QStringLiteral("arendas-inexistent"),
         {QStringLiteral("2b")},
         QStringLiteral(
             "SELECT IDID, '2b' AS CAP, RAND, 'IDCINEL=' || IDCINEL AS VALORI FROM CAP2B "
             "WHERE ANUL = :year AND IDCINEL >= 0 AND IDCINEL NOT IN (SELECT IDID FROM IDENTIFICARE)"),
         {},
         QStringLiteral("Parcela este data in arenda unei gospodarii care nu exista")},
        {QStringLiteral("nascut-dupa-an"),
         {QStringLiteral("1")},
         QStringLiteral(
             "SELECT IDID, '1' AS CAP, RAND, "
             "'DATAN=' || substr(DATAN, 9, 2) || '.' || substr(DATAN, 6, 2) || '.' || substr(DATAN, 1, 4) "
             "AS VALORI FROM CAP1 WHERE ANUL = :year AND DATAN IS NOT NULL "
             "AND CAST(substr(DATAN, 1, 4) AS INTEGER) > :year"),
         {},
         QStringLiteral("Membru nascut dupa anul de referinta")},
    };
}

} // namespace

// The list is built once, on the first call, from the fixed rules, then the sign rules, then the
// part rules; every later call returns the same list.
const QList<CheckRule>& RegisterCheckRules()
{
    static const QList<CheckRule> rules = [] {
        QList<CheckRule> all = fixedRules();
        all << signRules() << partRules();
        return all;
    }();
    return rules;
}

} // namespace documents
