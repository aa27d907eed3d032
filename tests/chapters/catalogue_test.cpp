/*
 * Checks the chapter catalogue against the table schema and the entry rules: stored fields,
 * formulas, locked computed cells, pages and shapes, field names, key parsing, the formula grammar
 * and row labels. The checks that loop over ChapterCatalogue() cover any chapter added to it
 * without new test data. The data-driven slots pin known values for named chapters. Three small
 * helpers turn rows and parsed terms into plain lists of codes, so each comparison is a single
 * QCOMPARE.
 */
#include "chapters/catalogue.h"
#include "chapters/entry_rules.h"
#include "store/schema.h"
#include "test_registry.h"

#include <QSet>
#include <QTest>

using namespace chapters;

namespace {

// Collects the codes of the computed rows in catalogue order; shapes compares this list as it is,
// so the order matters.
QList<int> computedCodes(const Chapter& c)
{
    QList<int> codes;
    for (const Row& r : c.rows) {
        if (r.isComputed()) {
            codes << r.code;
        }
    }
    return codes;
}

// Folds each term's sign into its code, so a subtracted row 9 becomes -9 and a whole parsed
// formula compares as one list.
QList<int> codesOf(const QList<FormulaTerm>& terms)
{
    QList<int> codes;
    for (const FormulaTerm& t : terms) {
        codes << t.code * t.sign;
    }
    return codes;
}

// Builds an inclusive run of codes; the list is empty when first is greater than last.
QList<int> range(int first, int last)
{
    QList<int> codes;
    for (int code = first; code <= last; ++code) {
        codes << code;
    }
    return codes;
}

} // namespace

class CatalogueTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every field the catalogue names exists in its table with a fitting type
    // and width, and every field of the table is named by exactly one cell:
    // a row missing or counted twice shows here.
    void fieldsMatchTheSchema()
    {
        for (const Chapter& c : ChapterCatalogue()) {
            const store::TableDef* table = store::findTable(c.table);
            QVERIFY2(table, qPrintable(c.table));
            // The file name is compared without regard to case.
            QVERIFY2(QString(c.fileName).compare(table->fileName, Qt::CaseInsensitive) == 0,
                     qPrintable(c.fileName));
            // Text chapters keep their whole content in the OBS field, so the cell checks below do
            // not apply to them.
            if (c.isText()) {
                QVERIFY(table->hasField(QStringLiteral("OBS")));
                continue;
            }
            // A chapter not edited on this grid must have no rows at all.
            if (!c.isEditedHere()) {
                QCOMPARE(c.rowCount(), 0);
                continue;
            }
            QSet<QString> named;
            // Only ForestRows chapters name their fields by year, so each year of the cycle is
            // checked for them; other layouts are checked for the first year only.
            const QList<int> years =
                c.layout == RecordLayout::ForestRows ? range(FirstYear, LastYear) : QList<int>{FirstYear};
            for (int row = 0; row < c.rowCount(); ++row) {
                for (int col = 0; col < c.columnCount(); ++col) {
                    if (!c.isValueColumn(col)) {
                        continue;
                    }
                    for (int year : years) {
                        const QString name = c.fieldName(col, row, year);
                        const auto field =
                            std::find_if(table->fields.begin(), table->fields.end(),
                                         [&](const dbase::FieldSpec& f) { return f.name == name; });
                        const QString where = c.table + u'.' + name;
                        QVERIFY2(field != table->fields.end(), qPrintable(where));
                        // Text cells need a character field and every other value cell a numeric
                        // one.
                        const bool text = c.cellKind(col, row) == CellKind::Text;
                        QCOMPARE(field->type, text ? 'C' : 'N');
                        // Numbers are held as scaled integers, so a numeric field needs no
                        // decimals and at least nine digits.
                        QVERIFY2(text || (field->width >= 9 && field->decimals == 0), qPrintable(where));
                        // Only the Wide layout gives every cell its own field; in the other
                        // layouts rows share field names, so a repeated name is allowed there.
                        if (c.layout == RecordLayout::Wide) {
                            QVERIFY2(!named.contains(name), qPrintable(where));
                        }
                        named.insert(name);
                    }
                }
            }
            // These key and photo fields are named by no cell, so the coverage check leaves them
            // out.
            const QSet<QString> keys{QStringLiteral("IDID"), QStringLiteral("ANUL"), QStringLiteral("RAND"),
                                     QStringLiteral("FISIER")};
            for (const dbase::FieldSpec& f : table->fields) {
                QVERIFY2(keys.contains(f.name) || named.contains(f.name),
                         qPrintable(c.table + u'.' + f.name));
            }
        }
    }

    // Formulas and "din care" rules name rows of their own chapter, never the
    // row itself; a copied row names an existing field.
    void formulasNameExistingRows()
    {
        for (const Chapter& c : ChapterCatalogue()) {
            for (const Row& r : c.rows) {
                // The "din care" lower-bound formulas are checked together with the row's own
                // formula, when the row has one.
                QStringList formulas = r.atLeast;
                if (!r.formula.isEmpty()) {
                    formulas << r.formula;
                }
                for (const QString& formula : formulas) {
                    QList<FormulaTerm> terms;
                    QString error;
                    const QString where = c.key + u' ' + RowCodeText(r.code) + u' ' + formula;
                    QVERIFY2(ParseFormula(formula, &terms, &error), qPrintable(where + u' ' + error));
                    for (const FormulaTerm& t : terms) {
                        // rowIndex gives a negative index for a code the chapter lacks; a term
                        // naming its own row is refused as well.
                        QVERIFY2(c.rowIndex(t.code) >= 0 && t.code != r.code, qPrintable(where));
                    }
                }
                if (!r.copiedFrom.isEmpty()) {
                    // A copied row names its source as TABLE.FIELD, with exactly one dot.
                    const QStringList parts = r.copiedFrom.split(u'.');
                    QCOMPARE(parts.size(), 2);
                    const store::TableDef* table = store::findTable(parts.at(0));
                    QVERIFY2(table && table->hasField(parts.at(1)), qPrintable(r.copiedFrom));
                }
            }
        }
    }

    // Typing into a computed row or column is refused with the message, and
    // its text cannot change.
    void computedCellsAreLocked()
    {
        for (const Chapter& c : ChapterCatalogue()) {
            for (int row = 0; row < c.rowCount(); ++row) {
                for (int col = 0; col < c.columnCount(); ++col) {
                    // A cell counts as computed when either its row or its column is computed.
                    const bool computed = c.rows.at(row).isComputed() || c.columns.at(col).computed;
                    if (!computed || !c.isValueColumn(col)) {
                        continue;
                    }
                    const QString where = c.key + u' ' + QString::number(col) + u'/' + RowCodeText(row + 1);
                    const Verdict typed = FiltrareValoare(c, col, row, u'1');
                    QVERIFY2(!typed.accepted, qPrintable(where));
                    // A read-only column may refuse with another message, so the message text is
                    // compared only for editable columns.
                    if (!c.columns.at(col).readOnly) {
                        QCOMPARE(typed.message, ComputedCellMessage());
                    }
                    // With false passed, the change hook must refuse every computed value cell.
                    QVERIFY2(!Cap3SCellChanging(c, col, row, false).accepted, qPrintable(where));
                }
            }
        }
    }

    void shapes_data()
    {
        // Chapter pages run from 4 for Cap.2a to 23 for Cap.13; chapters without a grid, such as
        // 2b, 12 and 13, have zero rows and zero columns.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("computed");
        QTest::newRow("2a") << "2a" << 4 << 18 << 12 << QList<int>{10, 17, 18};
        QTest::newRow("2b") << "2b" << 5 << 0 << 0 << QList<int>{};
        QTest::newRow("2c") << "2c" << 6 << 20 << 8 << QList<int>{};
        QTest::newRow("3") << "3" << 7 << 17 << 4 << QList<int>{1, 2, 9, 17};
        QTest::newRow("4a") << "4a" << 8 << 166 << 4
                            << QList<int>{1,   18,  22,  27,  30,  37,  40,  45,  76,  82,  83, 100,
                                          104, 108, 111, 118, 121, 126, 141, 150, 153, 155, 164};
        QTest::newRow("4b") << "4b" << 9 << 15 << 3 << QList<int>{1};
        QTest::newRow("4c") << "4c" << 10 << 17 << 3 << QList<int>{1};
        QTest::newRow("5a") << "5a" << 11 << 23 << 4 << QList<int>{1, 2, 8};
        QTest::newRow("5b") << "5b" << 12 << 27 << 5 << QList<int>{1, 2, 8};
        QTest::newRow("5c") << "5c" << 13 << 5 << 4 << QList<int>{1};
        QTest::newRow("5d") << "5d" << 14 << 13 << 4 << QList<int>{1};
        QTest::newRow("6") << "6" << 15 << 25 << 4 << QList<int>{1, 25};
        QTest::newRow("7") << "7" << 16 << 72 << 4
                           << QList<int>{1, 2, 8, 11, 12, 17, 19, 22, 26, 32, 37, 41, 45};
        QTest::newRow("8") << "8" << 17 << 79 << 4 << QList<int>{9, 17, 26, 35, 44, 53, 62, 71, 79};
        QTest::newRow("9") << "9" << 18 << 61 << 3 << QList<int>{};
        QTest::newRow("10a") << "10a" << 19 << 8 << 4 << QList<int>{};
        QTest::newRow("10b") << "10b" << 20 << 20 << 10 << QList<int>{1, 2, 15};
        QTest::newRow("11") << "11" << 21 << 19 << 5 << QList<int>{};
        QTest::newRow("12") << "12" << 22 << 0 << 0 << QList<int>{};
        QTest::newRow("13") << "13" << 23 << 0 << 0 << QList<int>{};
    }
    void shapes()
    {
        QFETCH(QString, key);
        QFETCH(int, page);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QList<int>, computed);
        const Chapter* c = findChapter(key);
        QVERIFY(c);
        QCOMPARE(c->page, page);
        // Looking up by page and by id must return the very same catalogue object, not an equal
        // copy.
        QCOMPARE(chapterOfPage(page), c);
        QCOMPARE(&chapter(c->id), c);
        QCOMPARE(c->rowCount(), rows);
        QCOMPARE(c->columnCount(), columns);
        QCOMPARE(computedCodes(*c), computed);
        for (int i = 0; i < c->rowCount(); ++i) {
            // Codes run 1..n in row order, so a row's grid index is its code minus one.
            QCOMPARE(c->rows.at(i).code, i + 1);
            // Cap.2c is not painted; elsewhere exactly the computed rows are.
            const bool painted = key != "2c" && computed.contains(i + 1);
            // Only column 2 is probed here; a painted cell gives ComputedColour and any other cell
            // gives 0.
            QCOMPARE(DesenareCelule(*c, 2, i), painted ? ComputedColour : 0);
        }
    }

    void fieldNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("field");
        // Most names join a column prefix to the row code, as INTRA14 for column 9 of row 14;
        // Cap.2c uses fixed names, and its group II cells map S1 to 2010 and S5 to 2014.
        QTest::newRow("Cap.2a Intravilan row 14") << "2a" << 9 << 14 << 2010 << "INTRA14";
        QTest::newRow("Cap.4a last row") << "4a" << 2 << 166 << 2010 << "S166";
        QTest::newRow("Cap.2c owner") << "2c" << 0 << 5 << 2012 << "PROPRIET";
        QTest::newRow("Cap.2c total") << "2c" << 5 << 5 << 2012 << "TOTAL";
        QTest::newRow("Cap.2c group II of 2010") << "2c" << 6 << 1 << 2010 << "S1";
        QTest::newRow("Cap.2c group II of 2014") << "2c" << 7 << 20 << 2014 << "S5";
        QTest::newRow("Cap.7 second semester") << "7" << 3 << 72 << 2010 << "SEMII72";
        QTest::newRow("Cap.10b potash quantity") << "10b" << 9 << 20 << 2010 << "POC20";
        QTest::newRow("Cap.11 remarks") << "11" << 4 << 19 << 2010 << "DET19";
        // An empty name marks a column that is shown but never stored.
        QTest::newRow("Cap.11 unit is not stored") << "11" << 2 << 1 << 2010 << "";
        QTest::newRow("label is not stored") << "3" << 0 << 1 << 2010 << "";
    }
    void fieldNames()
    {
        QFETCH(QString, key);
        QFETCH(int, column);
        QFETCH(int, code);
        QFETCH(int, year);
        QFETCH(QString, field);
        const Chapter* c = findChapter(key);
        // The row is found by its code, so each case names the row as the register prints it.
        QCOMPARE(c->fieldName(column, c->rowIndex(code), year), field);
    }

    void keys_data()
    {
        // Keys match without regard to case and with a leading "cap" or "Cap." removed; an unknown
        // or empty text finds no chapter.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "4a"
                               << "4a";
        QTest::newRow("capitals") << "10B"
                                  << "10b";
        QTest::newRow("cap prefix") << "cap2c"
                                    << "2c";
        QTest::newRow("Cap. prefix") << "Cap.12"
                                     << "12";
        QTest::newRow("parcels") << "2b"
                                 << "2b";
        QTest::newRow("unknown") << "14"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void keys()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        const Chapter* c = findChapter(text);
        // A missing chapter compares as an empty key.
        QCOMPARE(c ? c->key : QString(), key);
    }

    void formulas_data()
    {
        // In "a+...+b" every code from a to b is taken; a minus before a bracket applies to each
        // term inside it, as in (05+06) giving -5 and -6.
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("single") << "57" << QList<int>{57};
        QTest::newRow("sum") << "02+03" << QList<int>{2, 3};
        QTest::newRow("range") << "02+...+05" << QList<int>{2, 3, 4, 5};
        QTest::newRow("ranges with a gap") << "02+...+04+06+...+07" << QList<int>{2, 3, 4, 6, 7};
        QTest::newRow("difference") << "01+02-09" << QList<int>{1, 2, -9};
        QTest::newRow("bracketed difference") << "(01+...+03)-(05+06)" << QList<int>{1, 2, 3, -5, -6};
        QTest::newRow("three-digit codes") << "150+151+152" << QList<int>{150, 151, 152};
    }
    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(QList<int>, codes);
        QList<FormulaTerm> terms;
        QString error;
        QVERIFY2(ParseFormula(formula, &terms, &error), qPrintable(error));
        QCOMPARE(codesOf(terms), codes);
    }

    void badFormulas_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("empty") << "";
        QTest::newRow("two dots") << "02+..+08";
        QTest::newRow("open bracket") << "(01+02";
        QTest::newRow("close bracket") << "01+02)";
        // A range must climb, so "08+...+02" is an error rather than an empty run.
        QTest::newRow("range going down") << "08+...+02";
        QTest::newRow("trailing sign") << "01+";
        QTest::newRow("letter") << "01+a";
    }
    void badFormulas()
    {
        QFETCH(QString, formula);
        QList<FormulaTerm> terms;
        QString error;
        QVERIFY(!ParseFormula(formula, &terms, &error));
        QVERIFY(!error.isEmpty());
        // A failed parse must leave no partial list of terms behind.
        QVERIFY(terms.isEmpty());
    }

    // Labels keep the spelling of the register's forms, typos included.
    void labels_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("Cap.2a 10") << "2a" << 10 << "TOTAL AGRICOL cod (1+2+3+4+7+9)";
        QTest::newRow("Cap.4a 108, two blanks")
            << "4a" << 108 << "    d) Plante textile pt.samanta - total  cod (109+110)";
        QTest::newRow("Cap.4a 125")
            << "4a" << 125 << "         Alte plante medicinale, aromarice si condimente pentru samanta";
        QTest::newRow("Cap.5b 26") << "5b" << 26 << "Liivezi in declin";
        QTest::newRow("Cap.3 03") << "3" << 3 << "                - in arenda";
        QTest::newRow("Cap.7 15") << "7" << 15 << " - reformati  (pentru sacrificare)";
        QTest::newRow("Cap.8 53") << "8" << 53 << "Cabaline existente la sf semestrului (36+...+39-40...-43)";
        QTest::newRow("Cap.9 18") << "9" << 18 << "Semanatori cu tractiune mecanica pt paoiase - simple";
        QTest::newRow("Cap.11 02") << "11" << 2 << "    Cod material construcitii";
    }
    void labels()
    {
        QFETCH(QString, key);
        QFETCH(int, code);
        QFETCH(QString, label);
        const Chapter* c = findChapter(key);
        // IndentedLabel keeps the leading blanks that show a row's depth, so those blanks are part
        // of each expected text.
        QCOMPARE(IndentedLabel(c->rows.at(c->rowIndex(code))), label);
    }
};

ZAVOK_TEST(CatalogueTest)
#include "catalogue_test.moc"
