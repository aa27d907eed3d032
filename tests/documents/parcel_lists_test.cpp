/*
 * Builds a small register with hand-made CAP2B parcels for 2011 and 2012 and one cancelled
 * household, then checks documents::ParcelSearch. build fills a table for one year, and select,
 * count, choices and list then read it under the same criteria. criteriaOf turns a QVariantMap
 * test row into ParcelCriteria, and parcelsOf reduces query rows to TARLA/NRPARC, so expectations
 * can be written as short strings. All slots share the one search built in initTestCase and cover
 * the condition SQL, ordering, the written grid and the property-title list, whose area totals can
 * be traced from the inserted values.
 */
#include "chapters/parcel_record.h"
#include "dbase/query.h"
#include "documents/parcel_lists.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

#include <QTest>
#include <memory>

namespace {

// The criteria of a table row: "locality", "type", "holder", "act",
// "actNumber", "category", "placement" (in/ex), "tarla", "tarlaNumber",
// "parcel", "cadastral", "block", "tenant", "leased" (da/nu).
documents::ParcelCriteria criteriaOf(const QVariantMap& map)
{
    documents::ParcelCriteria c;
    // A key that is present yields a value even when it is empty, which is not the same as an
    // absent key: an empty actNumber, tarlaNumber or parcel asks for rows without one, while an
    // empty cadastral adds no condition.
    const auto text = [&map](const char* key) -> std::optional<QString> {
        return map.contains(key) ? std::optional<QString>(map.value(key).toString()) : std::nullopt;
    };
    c.locality = text("locality");
    c.holder = text("holder");
    c.act = text("act");
    c.actNumber = text("actNumber");
    c.tarla = text("tarla");
    c.tarlaNumber = text("tarlaNumber");
    c.parcel = text("parcel");
    c.cadastral = text("cadastral");
    c.block = text("block");
    c.tenant = text("tenant");
    if (map.contains("type")) {
        c.type = map.value("type").toInt();
    }
    if (map.contains("category")) {
        c.category = map.value("category").toInt();
    }
    // placement and leased stay unset for any text other than the two spellings recognised here,
    // so such a criterion filters nothing.
    if (map.value("placement") == "in") {
        c.placement = documents::ParcelCriteria::Placement::Intravilan;
    } else if (map.value("placement") == "ex") {
        c.placement = documents::ParcelCriteria::Placement::Extravilan;
    }
    if (map.value("leased") == "da") {
        c.leased = documents::ParcelCriteria::Leased::Yes;
    } else if (map.value("leased") == "nu") {
        c.leased = documents::ParcelCriteria::Leased::No;
    }
    return c;
}

// "TARLA/NRPARC" of the rows a query gives, in its order.
QStringList parcelsOf(dbase::Query& q)
{
    QStringList out;
    // A NULL NRPARC gives an empty string, which is why one LUNCA parcel reads "LUNCA/".
    while (q.next()) {
        out << q.value("TARLA").toString() + u'/' + q.value("NRPARC").toString();
    }
    return out;
}

} // namespace

// The parcel search and its lists, and the property-title list: a small
// register whose parcels, acts, tenants and areas are known by hand.
class ParcelListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;
    std::unique_ptr<documents::ParcelSearch> m_search;

    // The twelve values follow the order given in initTestCase and fill the placeholders after
    // IDID, ANUL and RAND, fifteen in all.
    void parcel(qint64 idid, int year, int rand, const QVariantList& values)
    {
        m_reg->exec(
            "INSERT INTO CAP2B (IDID, ANUL, RAND, ACT, NRACT, DATAELIB, TARLA, NRTARLA, NRPARC, CATEG, "
            "NRCAD, BLOCF, SUPIN, SUPEX, IDCINEL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            QVariantList{idid, year, rand} + values);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_reg = std::make_unique<Register>();
        Register& reg = *m_reg;
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (3, 'ARINI', 3, '', 7, 100, 1)");
        const qint64 d = reg.household(3, 1);
        // f is cancelled below, so its parcel must be absent from the search and from the choices
        // but present in the property-title list.
        const qint64 f = reg.household(1, 3);
        reg.exec("UPDATE IDENTIFICARE SET ANULAT = 'DA', NUME1 = 'MUNTEANU IOAN' WHERE IDID = ?", {f});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'POP ION' WHERE IDID = ?", {reg.a});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'ALBU ANA' WHERE IDID = ?", {reg.b});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'ZAHARIA DAN' WHERE IDID = ?", {reg.c});
        // d has a name only in block 3; the expected tenant AGRO SRL shows that a tenant's name
        // comes from the block of its own register type, not from NUME1.
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'NU ACESTA', NUME3 = 'AGRO SRL' WHERE IDID = ?", {d});
        // none binds NULL. SUPIN and SUPEX are raw areas, shown in the lists at one
        // ten-thousandth: 12345 reads 1.2345 and 500 reads 0.05. An IDCINEL of -1 leaves the
        // tenant empty.
        const QVariant none;
        // act, number, date, tarla, its number, parcel, category, cadastral, block, in, out, tenant
        parcel(reg.a, 2011, 1, {"TP", "12", "1994-03-15", "LUNCA", "5", "10", 1, "C1", "B7", 0, 12345, d});
        parcel(reg.a, 2011, 2, {"TP", "12", "1994-03-15", "LUNCA", "5", none, 2, none, none, 500, 0, -1});
        parcel(reg.a, 2011, 3, {"TP", "13", "1994-03-15", "DEAL", none, "3", 2, none, none, 0, 10000, -1});
        // The date 1900-01-01 is shown as no date, so this act reads plain CONTRACT.
        parcel(reg.b, 2011, 1,
               {"CONTRACT", none, "1900-01-01", "DEAL", "7", "1", 3, none, none, 0, 20000, -1});
        parcel(reg.c, 2011, 1, {"TP", "99", "2001-06-30", "VALE", "1", "1", 1, none, none, 1000, 0, reg.a});
        parcel(f, 2011, 1, {"TP", "77", "1994-03-15", "LUNCA", "9", "9", 1, none, none, 0, 5000, -1});
        // This 2012 row is left out because the search is built for 2011.
        parcel(reg.a, 2012, 1, {"TP", "12", "1994-03-15", "LUNCA", "5", "10", 1, none, none, 0, 99999, -1});

        m_search = std::make_unique<documents::ParcelSearch>(reg.db);
        QString error;
        // build must succeed before select, count, choices or list are used; every later slot
        // reads this table for 2011.
        QVERIFY2(m_search->build(2011, nullptr, &error), qPrintable(error));
    }

    void workingTableRows()
    {
        dbase::Query q;
        QString error;
        // Empty criteria and an empty sort column give every kept row in the default order.
        QVERIFY2(m_search->select({}, {}, &q, &error), qPrintable(error));
        QStringList rows;
        while (q.next()) {
            rows << QStringList{q.value("NUME1").toString(), q.value("ACTDATA").toString(),
                                q.value("ARENDAT").toString(), q.value("CATEGS").toString(),
                                q.value("SUPEXC").toString()}
                        .join(u'|');
        }
        // cancelled positions and other years left out; the tenant by its own type
        QCOMPARE(rows, (QStringList{
                           "POP ION|TP / 15.03.1994||" + chapters::CategoryText(2) + "|1",
                           "POP ION|TP / 15.03.1994|AGRO SRL|" + chapters::CategoryText(1) + "|1.2345",
                           "POP ION|TP / 15.03.1994||" + chapters::CategoryText(2) + "|0",
                           "ALBU ANA|CONTRACT||" + chapters::CategoryText(3) + "|2",
                           "ZAHARIA DAN|TP / 30.06.2001|POP ION|" + chapters::CategoryText(1) + "|0",
                       }));
    }

    void searches_data()
    {
        QTest::addColumn<QVariantMap>("criteria");
        QTest::addColumn<QStringList>("parcels");
        QTest::addColumn<qint64>("area");
        // The area is SUPIN plus SUPEX summed over the kept rows: 12345 + 500 + 10000 + 20000 +
        // 1000 = 43845; the cancelled 5000 and the 2012 value 99999 are excluded.
        QTest::newRow("no criterion")
            << QVariantMap{} << QStringList{"DEAL/3", "DEAL/1", "LUNCA/10", "LUNCA/", "VALE/1"}
            << qint64(43845);
        QTest::newRow("village") << QVariantMap{{"locality", "VALEA"}} << QStringList{"VALE/1"}
                                 << qint64(1000);
        QTest::newRow("type") << QVariantMap{{"type", 2}} << QStringList{"VALE/1"} << qint64(1000);
        // Leased rows are those with a tenant: 12345 + 1000 = 13345.
        QTest::newRow("leased") << QVariantMap{{"leased", "da"}} << QStringList{"LUNCA/10", "VALE/1"}
                                << qint64(13345);
        QTest::newRow("not leased") << QVariantMap{{"leased", "nu"}}
                                    << QStringList{"DEAL/3", "DEAL/1", "LUNCA/"} << qint64(30500);
        QTest::newRow("empty act number: those without")
            << QVariantMap{{"actNumber", ""}} << QStringList{"DEAL/1"} << qint64(20000);
        QTest::newRow("act number") << QVariantMap{{"actNumber", "12"}} << QStringList{"LUNCA/10", "LUNCA/"}
                                    << qint64(12845);
        QTest::newRow("empty tarla number")
            << QVariantMap{{"tarlaNumber", ""}} << QStringList{"DEAL/3"} << qint64(10000);
        QTest::newRow("empty parcel number")
            << QVariantMap{{"parcel", ""}} << QStringList{"LUNCA/"} << qint64(500);
        QTest::newRow("empty cadastral number: no condition")
            << QVariantMap{{"cadastral", ""}}
            << QStringList{"DEAL/3", "DEAL/1", "LUNCA/10", "LUNCA/", "VALE/1"} << qint64(43845);
        QTest::newRow("cadastral number and block")
            << QVariantMap{{"cadastral", "C1"}, {"block", "B7"}} << QStringList{"LUNCA/10"} << qint64(12345);
        QTest::newRow("intravilan") << QVariantMap{{"placement", "in"}} << QStringList{"LUNCA/", "VALE/1"}
                                    << qint64(1500);
        QTest::newRow("village and category") << QVariantMap{{"locality", "ARINI"}, {"category", 2}}
                                              << QStringList{"DEAL/3", "LUNCA/"} << qint64(10500);
        // The act criterion compares against the joined act-and-date text seen in ACTDATA, so all
        // three TP rows of A dated 15.03.1994 match: 12345 + 500 + 10000.
        QTest::newRow("act with its date") << QVariantMap{{"act", "TP / 15.03.1994"}}
                                           << QStringList{"DEAL/3", "LUNCA/10", "LUNCA/"} << qint64(22845);
        QTest::newRow("act without a date")
            << QVariantMap{{"act", "CONTRACT"}} << QStringList{"DEAL/1"} << qint64(20000);
        QTest::newRow("holder") << QVariantMap{{"holder", "ALBU ANA"}} << QStringList{"DEAL/1"}
                                << qint64(20000);
        QTest::newRow("tenant") << QVariantMap{{"tenant", "AGRO SRL"}} << QStringList{"LUNCA/10"}
                                << qint64(12345);
        QTest::newRow("tarla") << QVariantMap{{"tarla", "DEAL"}} << QStringList{"DEAL/3", "DEAL/1"}
                               << qint64(30000);
        // The quotes stay inside the bound value, so no holder matches, rather than every row.
        QTest::newRow("typed text is a value, not SQL")
            << QVariantMap{{"holder", "x' OR '1'='1"}} << QStringList{} << qint64(0);
        QTest::newRow("nothing kept") << QVariantMap{{"type", 3}} << QStringList{} << qint64(0);
    }

    void searches()
    {
        QFETCH(QVariantMap, criteria);
        QFETCH(QStringList, parcels);
        const documents::ParcelCriteria c = criteriaOf(criteria);
        dbase::Query q;
        QString error;
        // Sorted by TARLA here; count must agree with select on the row count and sum the areas of
        // the same rows.
        QVERIFY2(m_search->select(c, "TARLA", &q, &error), qPrintable(error));
        QStringList found = parcelsOf(q);
        QCOMPARE(found, parcels);
        qint64 rows = -1;
        qint64 area = -1;
        QVERIFY2(m_search->count(c, &rows, &area, &error), qPrintable(error));
        QCOMPARE(rows, qint64(parcels.size()));
        QTEST(area, "area");
    }

    void conditionText()
    {
        documents::ParcelCriteria c;
        c.locality = QStringLiteral("ARINI");
        c.category = 2;
        const documents::ParcelFilter filter = documents::ParcelConditions(c);
        // Conditions come in a fixed order, locality before category, and params hold their values
        // in placeholder order.
        QCOMPARE(filter.conditions, QStringLiteral("(LOCALIT = ?) AND (CATEG = ?)"));
        QCOMPARE(filter.params, (QVariantList{"ARINI", 2}));
        QVERIFY(documents::ParcelConditions({}).conditions.isEmpty());
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("parcels");
        // An unknown column, even one carrying SQL, falls back to the default order instead of
        // failing.
        QTest::newRow("default") << "" << QStringList{"DEAL/3", "LUNCA/10", "LUNCA/", "DEAL/1", "VALE/1"};
        QTest::newRow("intravilan") << "SUPINC"
                                    << QStringList{"LUNCA/10", "DEAL/3", "DEAL/1", "LUNCA/", "VALE/1"};
        QTest::newRow("unknown column: default")
            << "POZ; DROP TABLE CAP2B" << QStringList{"DEAL/3", "LUNCA/10", "LUNCA/", "DEAL/1", "VALE/1"};
    }

    void sorting()
    {
        QFETCH(QString, column);
        dbase::Query q;
        QString error;
        QVERIFY2(m_search->select({}, column, &q, &error), qPrintable(error));
        QTEST(parcelsOf(q), "parcels");
    }

    void choices()
    {
        // Choices are the distinct values of a column among the kept rows, in ascending order: the
        // cancelled 77 and the NULL act number are absent, and a column name outside the known set
        // yields nothing.
        QCOMPARE(m_search->choices("TARLA"), (QStringList{"DEAL", "LUNCA", "VALE"}));
        QCOMPARE(m_search->choices("ACTNR"), (QStringList{"12", "13", "99"}));
        QCOMPARE(m_search->choices("ARENDAT"), (QStringList{"AGRO SRL", "POP ION"}));
        QVERIFY(m_search->choices("SUPIN; --").isEmpty());
    }

    void listsTheGrid()
    {
        QString opened;
        // ARINI keeps four rows, sorted here by SUPEXC ascending; the callback is handed the path
        // of the written file.
        const documents::ReportResult result =
            m_search->list(criteriaOf({{"locality", "ARINI"}}), "SUPEXC", m_reg->places(),
                           [&opened](const QString& path) { opened = path; });
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(opened, result.file);
        sheets::XlsxWorkbook book;
        QString error;
        QVERIFY2(book.open(result.file, &error), qPrintable(error));
        QCOMPARE(book.sheetNames(), QStringList{"Selectie"});
        QCOMPARE(book.cell(1, 3, 7).text, QStringLiteral("LISTA PARCELE"));
        // rows 7..10 in the grid's order, then the totals under them
        QStringList rows;
        // Column 12 holds the intravilan area and column 13 the extravilan area, both at one
        // ten-thousandth: LUNCA/ has 0.05 inside and nothing outside.
        for (int r = 7; r <= 10; ++r) {
            rows << book.cell(1, r, 1).toText() + u' ' + book.cell(1, r, 8).toText() + u' ' +
                        book.cell(1, r, 12).toText() + u' ' + book.cell(1, r, 13).toText();
        }
        QCOMPARE(rows, (QStringList{"1 LUNCA 0.05 ", "2 DEAL  1", "3 LUNCA  1.2345", "4 DEAL  2"}));
        QCOMPARE(book.cell(1, 11, 11).text, QStringLiteral("TOTAL"));
        // The totals row is 11, just under the last data row, and the sums start at row 6.
        QCOMPARE(book.formula(1, 11, 12), QStringLiteral("SUM(L6:L10)"));
        QCOMPARE(book.formula(1, 11, 13), QStringLiteral("SUM(M6:M10)"));
        QCOMPARE(book.formula(1, 11, 14), QStringLiteral("L11+M11"));

        // type 3 keeps no row, so list writes nothing and returns a notice instead.
        const documents::ReportResult empty =
            m_search->list(criteriaOf({{"type", 3}}), {}, m_reg->places(), {});
        QVERIFY(!empty.done());
        QCOMPARE(empty.notice.text, QStringLiteral("Nu aveti ce lista!"));
    }

    void propertyTitleList()
    {
        QString opened;
        const documents::ReportResult result = documents::MakePropertyTitleList(
            m_reg->db, m_reg->places(), 2011, nullptr, [&opened](const QString& path) { opened = path; });
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(opened, result.file);
        sheets::XlsxWorkbook book;
        QString error;
        QVERIFY2(book.open(result.file, &error), qPrintable(error));
        QStringList rows;
        // Rows group by household and act and sum their areas, so act 12 of A joins 500 inside and
        // 12345 outside as 0.05 and 1.2345; rows run in order of holder name.
        for (int r = 6; r <= 10; ++r) {
            QStringList cells;
            for (int c = 1; c <= 11; ++c) {
                cells << book.cell(1, r, c).toText();
            }
            rows << cells.join(u'|');
        }
        // one row per household and act; the cancelled position is listed
        QCOMPARE(rows, (QStringList{
                           "1|ARINI|1|1|2|ALBU ANA|CONTRACT||||2",
                           "2|ARINI|1|1|3|MUNTEANU IOAN|TP|77|15.03.1994||0.5",
                           "3|ARINI|1|1|1|POP ION|TP|12|15.03.1994|0.05|1.2345",
                           "4|ARINI|1|1|1|POP ION|TP|13|15.03.1994||1",
                           "5|VALEA|2|4|1|ZAHARIA DAN|TP|99|30.06.2001|0.1|",
                       }));
        QCOMPARE(book.cell(1, 11, 8).text, QStringLiteral("TOTAL"));
        QCOMPARE(book.formula(1, 11, 10), QStringLiteral("SUM(J5:J10)"));
        // Unlike the parcel grid, this sheet puts the in-plus-out total one row lower, at row 12.
        QCOMPARE(book.formula(1, 12, 11), QStringLiteral("J11+K11"));

        const documents::ReportResult none =
            documents::MakePropertyTitleList(m_reg->db, m_reg->places(), 2014, nullptr, {});
        QVERIFY(!none.done());
        // 2014 has no parcels, and the notice names that year.
        QVERIFY2(none.notice.text.contains("2014"), qPrintable(none.notice.text));
    }
};

ZAVOK_TEST(ParcelListsTest)
#include "parcel_lists_test.moc"
