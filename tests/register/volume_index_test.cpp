/*
 * Tests the volume index export and the position-list query behind it. A fixture register seeds
 * the IDENTIFICARE rows of one volume. WriteVolumeIndex writes an xlsx workbook and passes it to
 * an open callback, and indexRows reads that workbook back so its data rows can be compared in
 * both orders. An empty volume must be refused without opening anything. PositionListSql must pick
 * the name and address columns that match the volume type.
 */
#include "register/position_list.h"
#include "register/volume_index.h"
#include "sheets/workbook_reader.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"
#include "volumes_fixture.h"

using reg::CommandStatus;

Q_DECLARE_METATYPE(reg::IndexOrder)

namespace {

// Longer than the 40 characters the by-name index keeps, so the name cell differs between the two
// orders.
const QString kLongName = "POPESCU-IONESCU ALEXANDRU-CONSTANTIN MIHAI-GHEORGHE"; // 51 characters
const QString kLongStreet = "STRADA MARTIRILOR REVOLUTIEI DIN";                  // 32 characters

struct Household
{
    qint64 position;
    QString name;
    QString street;
    QString number;
};

// The rows of the saved workbook below its header: "POZ|name|ROL|address".
QStringList indexRows(const QString& file, QStringList* header)
{
    QString error;
    const auto book = sheets::openXlsx(file, &error);
    if (!book) {
        // A single error line makes the QTEST comparison fail and show the reason.
        return {"ERROR: " + error};
    }
    QStringList out;
    // Only sheet 1 and columns 1 to 4 are read. A row whose first cell is a number counts as data.
    // Every other row, titles included, goes to header, which must not be null.
    for (int row = 1; row <= book->lastRow(1); ++row) {
        QStringList cells;
        for (int column = 1; column <= 4; ++column) {
            cells << book->cell(1, row, column).toText();
        }
        if (book->cell(1, row, 1).kind == sheets::CellValue::Number) {
            out << cells.join('|');
        } else {
            *header << cells.join('|');
        }
    }
    return out;
}

} // namespace

// "&Opis", the volume index, and the names and addresses of the list.
class VolumeIndexTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bothOrders_data()
    {
        QTest::addColumn<reg::IndexOrder>("order");
        QTest::addColumn<QStringList>("expected");
        // Each non-empty part gets its prefix, such as str., nr. or bl. Position 3 has no street
        // or number, so its address cell stays empty.
        const QString fullAddress = "str." + kLongStreet + " nr.12 bl.A4 sc.B et.3 ap.14"; // 64 characters
        QTest::newRow("by position") << reg::IndexOrder::ByPosition
                                     << QStringList({"1|" + kLongName + "|R1|" + fullAddress,
                                                     "2|BARBU ION|0|str.MORII nr.12", "3|ANTON VASILE|0|"});
        // Sorted by name, ANTON comes before BARBU and POPESCU. In this order the long name is cut
        // to 40 characters and the 64-character address to 60.
        QTest::newRow("by name") << reg::IndexOrder::ByName
                                 << QStringList({"3|ANTON VASILE|0|", "2|BARBU ION|0|str.MORII nr.12",
                                                 "1|" + kLongName.left(40) + "|R1|" + fullAddress.left(60)});
    }

    void bothOrders()
    {
        QFETCH(reg::IndexOrder, order);
        fixture::Register r;
        const qint64 idvol = r.volume("SAT", 1, 3, {1, 2, 3});
        const QList<Household> households{
            {1, kLongName, kLongStreet, "12"}, {2, "BARBU ION", "MORII", "12"}, {3, "ANTON VASILE", "", ""}};
        for (const Household& h : households) {
            QVERIFY(r.db.exec(
                "UPDATE IDENTIFICARE SET NUME1 = ?, STRADA1 = ?, NR1 = ? WHERE IDVOL = ? AND POZ = ?",
                {h.name, h.street, h.number, idvol, h.position}));
        }
        // Only position 1 gets block, staircase, floor, flat and ROL, so R1 and the longer address
        // appear in its row alone.
        QVERIFY(r.db.exec("UPDATE IDENTIFICARE SET BLOC1 = 'A4', SCARA1 = 'B', ETAJ1 = '3', APART1 = '14', "
                          "ROL = 'R1' WHERE POZ = 1"));
        QTemporaryDir program;
        QStringList opened;
        // The program folder also receives the TmpZavok copy of the template, which must be empty
        // once writing ends.
        const reg::IndexPlaces places{program.path(), r.dir.path(), program.path()};
        // The header must report the key {"SAT", 1, 3} as Localitatea, TIP and Volumul.
        const reg::CommandResult done = reg::WriteVolumeIndex(r.db, places, {"SAT", 1, 3}, order,
                                                              [&](const QString& path) { opened << path; });
        QVERIFY2(done.done(), qPrintable(done.notice.text));
        // The callback must run exactly once, with the file that was written.
        QCOMPARE(opened, QStringList{done.file});
        QCOMPARE(QFileInfo(done.file).fileName(), QString("Rap0.xlsx"));
        QStringList header;
        QTEST(indexRows(done.file, &header), "expected");
        const QString head = header.join('\n');
        QVERIFY2(head.contains("Localitatea|SAT") && head.contains("TIP|1") && head.contains("Volumul|3"),
                 qPrintable(head));
        QVERIFY(!head.contains('#'));
        // The temporary copy of the template is gone.
        QCOMPARE(QDir(program.filePath("TmpZavok")).entryList(QDir::Files), QStringList());
    }

    // Volume 1 of SAT has no positions here, so the export refuses with its notice and never calls
    // the open callback.
    void emptyVolumeHasNothingToExport()
    {
        fixture::Register r;
        QTemporaryDir program;
        bool opened = false;
        const reg::CommandResult refused =
            reg::WriteVolumeIndex(r.db, {program.path(), r.dir.path(), program.path()}, {"SAT", 1, 1},
                                  reg::IndexOrder::ByName, [&](const QString&) { opened = true; });
        QCOMPARE(refused.refusal, reg::Refusal::NothingToExport);
        QCOMPARE(refused.notice.text, QString("Nu aveti ce exporta!"));
        QVERIFY(!opened);
    }

    // Type 1 reads NUME1 with street and number, and type 2 reads NUME1 with LOC2. Type 3 reads
    // NUME3 and STRADA3, and type 4 reads NUME4 with county and locality. Any other type yields an
    // empty name and address.
    void nameAndAddressOfEachType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("1") << 1 << "NUME UNU"
                           << "str.MORII nr.12";
        QTest::newRow("2") << 2 << "NUME UNU"
                           << "loc.SAT NOU";
        QTest::newRow("3") << 3 << "FIRMA SRL"
                           << "str.GARII";
        QTest::newRow("4") << 4 << "PUNCT DE LUCRU"
                           << "jud.ALBA loc.AIUD";
        QTest::newRow("other") << 5 << ""
                               << "";
    }

    void nameAndAddressOfEachType()
    {
        QFETCH(int, type);
        fixture::Register r;
        const qint64 idvol = reg::InsertVolumeRow(r.db, r.ctx.where, 10, 1, "SAT", type, "", 1);
        const qint64 idid = reg::CreatePosition(r.db, r.ctx.where, idvol, 1, "NU", "0", 0);
        // One update fills the columns of every type, so only the volume type decides which ones
        // the list shows.
        QVERIFY(
            r.db.exec("UPDATE IDENTIFICARE SET NUME1 = 'NUME UNU', STRADA1 = 'MORII', NR1 = '12', "
                      "LOC2 = 'SAT NOU', NUME3 = 'FIRMA SRL', STRADA3 = 'GARII', NUME4 = 'PUNCT DE LUCRU', "
                      "JUD4 = 'ALBA', LOC4 = 'AIUD' WHERE IDID = ?",
                      {idid}));
        QFETCH(QString, name);
        QFETCH(QString, address);
        // The list query is wrapped as a subquery, bound to locality, type and volume, and must
        // return exactly one row.
        QCOMPARE(fixture::rows(r.db, "SELECT NUMEAF, ADRESAAF FROM (" + reg::PositionListSql() + ")",
                               {"SAT", type, 1}),
                 QStringList{name + "|" + address});
    }
};

ZAVOK_TEST(VolumeIndexTest)
#include "volume_index_test.moc"
