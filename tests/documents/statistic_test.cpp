/*
 * Checks the statistical form. initTestCase fills one register, writes the RTF document once and
 * keeps its bytes, and the other tests read from them. valueOf finds a placeholder key in the
 * StatisticModel text and returns what stands in the same place in the written document. The data
 * mixes four volume types, a cancelled position, a second year and a field the form does not
 * carry, so each row of fillsEveryKey checks one counting rule. StatisticColumn maps a volume type
 * to a holder column, and the last test makes writing fail through a blocked path.
 */
#include "documents/statistic.h"
#include "report_fixture.h"
#include "store/admin_settings.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

// The value the document holds where the model holds `key`: model and
// document are filled line by line (the document with CR LF), so the key's
// line in the one is the value's line in the other.
QString valueOf(const QByteArray& model, const QByteArray& document, const QString& key)
{
    const QList<QByteArray> modelLines = model.split('\n');
    // The document is converted to LF line ends so that its line numbers match the model's.
    const QList<QByteArray> documentLines = QByteArray(document).replace("\r\n", "\n").split('\n');
    const QByteArray k = key.toLatin1();
    for (int i = 0; i < modelLines.size() && i < documentLines.size(); ++i) {
        // Only the first model line that holds the key is used.
        const qsizetype at = modelLines.at(i).indexOf(k);
        if (at < 0) {
            continue;
        }
        const QByteArray before = modelLines.at(i).left(at);
        const QByteArray after = modelLines.at(i).mid(at + k.size());
        const QByteArray line = documentLines.at(i);
        // The text around the key must be unchanged, so the value is whatever replaced the key. A
        // mismatch reports the line instead of returning a guess.
        if (!line.startsWith(before) || !line.endsWith(after)) {
            return QStringLiteral("<line %1 differs>").arg(i);
        }
        // For example, model line 'x [AN] y' and document line 'x 2011 y' give before 'x ', after
        // ' y' and the value 2011.
        return QString::fromLatin1(line.mid(before.size(), line.size() - before.size() - after.size()));
    }
    return QStringLiteral("<no key %1>").arg(key);
}

} // namespace

// The statistical form: positions, machines and farm buildings counted by
// holder column for the year, read back from the written document.
class StatisticTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;
    // Bytes of the document written in initTestCase, read by the later tests.
    QByteArray m_document;
    // Path passed to the open callback.
    QString m_opened;

private Q_SLOTS:
    void initTestCase()
    {
        m_reg = std::make_unique<Register>();
        Register& reg = *m_reg;
        store::AdminFields fields;
        fields.comuna = QStringLiteral("BUCIUM");
        // The rows below expect the name at index 2 of CountyNames, and 03 for [CS].
        fields.judet = 2;
        QVERIFY(store::StoreAdminFields(reg.where, &fields));
        QVERIFY(store::WriteSetting(reg.where, "CONST", "CFE", "4512345"));
        // legal entities: a type 3 and a type 4 volume
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (3, 'ARINI', 3, '', 7, 100, 1)");
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (4, 'ARINI', 4, '', 8, 100, 1)");
        const qint64 d = reg.household(3, 1);
        const qint64 e = reg.household(4, 1);
        // A third position in volume 1, marked cancelled, so its values must drop out of the
        // counts.
        const qint64 cancelled = reg.household(1, 3);
        reg.exec("UPDATE IDENTIFICARE SET ANULAT = 'DA' WHERE IDID = ?", {cancelled});

        // Row 1 for type 1 adds a's 2 and b's 3 to make 5, leaving out the cancelled 100 and the
        // 2012 value 50. Type 2 is c's 1, and types 3 and 4 add 4 and 6 to make 10.
        reg.set("CAP9", reg.a, 2011, "N1", 2);
        reg.set("CAP9", reg.b, 2011, "N1", 3);
        reg.set("CAP9", reg.c, 2011, "N1", 1);
        reg.set("CAP9", d, 2011, "N1", 4);
        reg.set("CAP9", e, 2011, "N1", 6);
        // Only e has N61, which gives 7 in the legal-entity column.
        reg.set("CAP9", e, 2011, "N61", 7);
        reg.set("CAP9", reg.a, 2011, "N44", 1);
        reg.set("CAP9", cancelled, 2011, "N1", 100); // cancelled: left out
        reg.set("CAP9", reg.a, 2012, "N1", 50);      // another year
        // S13 is row 1 and S17 is row 5, printed with two decimals: 12345 becomes 123.45, d's 5
        // plus e's 100 become 1.05, and c's 250 becomes 2.50.
        reg.set("CAP11", reg.a, 2011, "S13", 12345);
        reg.set("CAP11", d, 2011, "S13", 5);
        reg.set("CAP11", e, 2011, "S13", 100);
        reg.set("CAP11", reg.c, 2011, "S17", 250);
        reg.set("CAP11", reg.a, 2011, "S18", 999); // garages are not on the form
        reg.set("CAP11", cancelled, 2011, "S13", 7700);

        // The open callback records the path, so the test can check that the written file is the
        // one opened.
        const documents::ReportResult result =
            documents::MakeStatisticalForm(reg.db, reg.where, {reg.home.path(), reg.home.path()}, 2011,
                                           nullptr, [this](const QString& path) { m_opened = path; });
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(result.file, QDir(reg.home.path()).filePath("RapStat0.rtf"));
        QCOMPARE(m_opened, result.file);
        QFile file(result.file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_document = file.readAll();
    }

    void fillsEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("year") << "[AN]"
                              << "2011";
        QTest::newRow("council") << "[UAT]"
                                 << "BUCIUM";
        QTest::newRow("fiscal code") << "[CF]"
                                     << "4512345";
        QTest::newRow("county") << "[JUDET]" << store::CountyNames().at(2);
        QTest::newRow("county's place, two digits") << "[CS]"
                                                    << "03";
        QTest::newRow("positions of type 1, the cancelled one left out") << "[001]"
                                                                         << "2";
        QTest::newRow("positions of type 2") << "[002]"
                                             << "1";
        QTest::newRow("positions of types 3 and 4 together") << "[003]"
                                                             << "2";
        QTest::newRow("tractors of type 1, one household without a record") << "[C1L1]"
                                                                            << "5";
        QTest::newRow("tractors of type 2") << "[C2L1]"
                                            << "1";
        QTest::newRow("tractors of types 3 and 4") << "[C3L1]"
                                                   << "10";
        QTest::newRow("last machine row") << "[C3L61]"
                                          << "7";
        QTest::newRow("trailers") << "[C1L44]"
                                  << "1";
        QTest::newRow("zero is written") << "[C2L44]"
                                         << "0";
        QTest::newRow("stables in m2") << "[C1R1]"
                                       << "123.45";
        QTest::newRow("stables of legal entities") << "[C3R1]"
                                                   << "1.05";
        QTest::newRow("sheds") << "[C2R5]"
                               << "2.50";
        QTest::newRow("zero area") << "[C1R5]"
                                   << "0.00";
    }

    void fillsEveryKey()
    {
        QFETCH(QString, key);
        // QTEST compares the value found with the row's value column.
        QTEST(valueOf(documents::StatisticModel(), m_document, key), "value");
    }

    void leavesNoKeyAndNoWorkCopy()
    {
        // The model must contain a key, here the last machine row; otherwise finding no key in the
        // document would prove nothing.
        QVERIFY(documents::StatisticModel().contains("[C3L61]"));
        // Covers every key form used above: C, a digit, L or R and a number; three digits; and the
        // named keys.
        const QRegularExpression key(QStringLiteral("\\[(C\\d[LR]\\d+|\\d{3}|AN|UAT|CF|JUDET|CS)\\]"));
        QVERIFY2(!key.match(QString::fromLatin1(m_document)).hasMatch(),
                 qPrintable(key.match(QString::fromLatin1(m_document)).captured()));
        // The output must still be a whole RTF group.
        QVERIFY(m_document.startsWith("{\\rtf1"));
        QVERIFY(m_document.trimmed().endsWith('}'));
        // No Statistic* work copy may remain in the work folder under home.
        QCOMPARE(QDir(m_reg->home.filePath("TmpZavok")).entryList({"Statistic*"}), QStringList());
    }

    void holderColumns_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("column");
        QTest::newRow("households of the locality") << 1 << 0;
        QTest::newRow("domicile elsewhere") << 2 << 1;
        QTest::newRow("legal entity") << 3 << 2;
        // Types 3 and 4 share column 2, and a type outside 1 to 4, here 0, gives -1.
        QTest::newRow("type 4 with type 3") << 4 << 2;
        QTest::newRow("no type") << 0 << -1;
    }

    void holderColumns()
    {
        QFETCH(int, type);
        QTEST(documents::StatisticColumn(type), "column");
    }

    void failsWithoutTouchingAnything()
    {
        // a temporary folder that is a file: no work copy can be made
        const QString blocked = m_reg->home.filePath("blocked");
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        bool opened = false;
        // With the blocked file as the temporary folder, the form is refused with the message
        // about writing.
        const documents::ReportResult noTemp =
            documents::MakeStatisticalForm(m_reg->db, m_reg->where, {blocked, m_reg->home.path()}, 2011,
                                           nullptr, [&opened](const QString&) { opened = true; });
        QVERIFY(!noTemp.done());
        QVERIFY2(noTemp.notice.text.contains("Nu am voie sa scriu in"), qPrintable(noTemp.notice.text));

        // a document that cannot be written: what failed, and no document
        const documents::ReportResult unwritten =
            documents::MakeStatisticalForm(m_reg->db, m_reg->where, {m_reg->home.path(), blocked}, 2011,
                                           nullptr, [&opened](const QString&) { opened = true; });
        QVERIFY(!unwritten.done());
        // A failed write returns status Failed. The blocked file stays a file, no work copy
        // remains, and in neither case is the open callback called.
        QCOMPARE(unwritten.status, common::CommandStatus::Failed);
        QVERIFY(QFileInfo(blocked).isFile());
        QCOMPARE(QDir(m_reg->home.filePath("TmpZavok")).entryList({"Statistic*"}), QStringList());
        QVERIFY(!opened);
    }
};

ZAVOK_TEST(StatisticTest)
#include "statistic_test.moc"
