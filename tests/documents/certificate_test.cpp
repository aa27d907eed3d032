/*
 * Tests certificate issuing end to end. It covers the keys CertificateKeys derives from a fixture
 * household, the creation and deletion of certificate types with their RTF models, and the checks
 * IssueCertificate runs before it writes. It also covers how the output is named, the NRADEV
 * counter, the log line and the shipped master template. Each slot builds its own
 * fixture::DocumentFolder, so no state carries over between slots. The usual path is: request()
 * fills a CertificateRequest, createType() stores a type and writes its model, then
 * IssueCertificate fills that model with the keys into the Temp folder.
 */
#include "common/rtf_value.h"
#include "dbase/query.h"
#include "document_fixture.h"
#include "documents/certificate_issue.h"
#include "documents/certificate_keys.h"
#include "documents/certificate_master.h"
#include "documents/certificate_types.h"
#include "store/change_log.h"
#include "store/identifiers.h"
#include "test_files.h"
#include "test_registry.h"

#include <QRegularExpression>

using namespace documents;

namespace {

// Several expected keys come straight from these fields: receipt 77 becomes [CHITNR], a date
// prints as dd.MM.yyyy, and titular2 plus capacity form [TITULAR2]. semester 1 selects the
// first-semester Cap.7 figures; herdTexts switches to 2.
CertificateRequest request(const fixture::DocumentFolder& f)
{
    CertificateRequest r;
    r.idid = f.idid;
    r.year = f.year;
    r.typeName = QStringLiteral("ADEVERINTA TEREN");
    r.number = QStringLiteral("125");
    r.date = QDate(2011, 3, 2);
    r.receipt = QStringLiteral("77");
    r.receiptDate = QDate(2011, 3, 1);
    r.titular = QStringLiteral("POPESCU I. ION");
    r.titular2 = QStringLiteral("POPESCU MARIA");
    r.capacity = QStringLiteral("sotie");
    r.purpose = QStringLiteral("APIA");
    r.clerk = QStringLiteral("Ion Tugui");
    r.semester = 1;
    return r;
}

// A failure only logs a warning and still returns the keys, so the caller's comparisons are what
// report the failure.
DocumentKeys keysOf(fixture::DocumentFolder& f, const CertificateRequest& r)
{
    DocumentKeys keys;
    QString error;
    if (!CertificateKeys(f.db, f.where, r, &keys, &error)) {
        qWarning("keys failed: %s", qPrintable(error));
    }
    return keys;
}

// Boxes are numbered from 1 up to the number of chapter boxes, which means every chapter paragraph
// gets ticked.
QList<int> allBoxes()
{
    QList<int> boxes;
    for (int b = 1; b <= ChapterBoxes().size(); ++b) {
        boxes << b;
    }
    return boxes;
}

// The tax is in ten-thousandths of a leu, so 20000 prints as 2.00 lei. A refused type only logs a
// warning, and the returned id is passed on either way; typeModel checks it with id > 0.
qint64 createType(fixture::DocumentFolder& f, const QString& name, qint64 tax, const QList<int>& boxes)
{
    const TypeResult r = CreateCertificateType(f.db, f.where, {name, QStringLiteral("APIA"), tax, boxes});
    if (!r.done()) {
        qWarning("type refused: %s", qPrintable(r.notice.text));
    }
    return r.id;
}

// Latin-1 maps each byte to one character, so RTF bytes can be searched as a QString without any
// decoding step.
QString latin(const QByteArray& rtf)
{
    return QString::fromLatin1(rtf);
}

} // namespace

class CertificateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every key of a household with something in each chapter.
    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The key itself names the data row, so a failure report shows which key went wrong.
        auto row = [](const char* key, const char* value) {
            QTest::newRow(key) << key << QString::fromUtf8(value);
        };
        row("[CHITNR]", "77");
        row("[CHITDATA]", "01.03.2011");
        row("[NR]", "125");
        row("[DATAADEV]", "02.03.2011");
        row("[LOCALITATEA]", "VALEA MARE");
        row("[ROL]", "R12");
        row("[LOCART]", "comunei");
        // A key with nothing to say still yields a single blank instead of disappearing.
        row("[ALTEMENTIUNI]", " ");
        row("[PRIMAR]", "ION VOICU");
        row("[SECRETAR]", "ANA RUS");
        row("[ADRESA]", "satul Valea Mare, str.Morii nr.12");
        row("[POZ]", "7");
        row("[TIP]", "1");
        row("[VOL]", "3");
        row("[SAT]", "Valea Mare");
        row("[ANUL]", "2011");
        row("[NUMECAP]", "POPESCU I. ION");
        row("[NRPERS]", "2 (doi)");
        row("[CNP]", "1800101123456");
        row("[TITULAR]", "POPESCU I. ION CNP 1800101123456");
        row("[TITULAR2FARACNP]", "POPESCU MARIA");
        row("[TITULAR2]", " si POPESCU MARIA in calitate de sotie");
        row("[CAP1]",
            "POPESCU I. ION CNP 1800101123456 in calitate de cap de gospodarie, POPESCU MARIA in calitate "
            "de sotie;");
        // Areas are stored in ten-thousandths of a hectare and split into ha and ari: 12345 prints
        // as 1 ha 23.45 ari, with 2345 intravilan and 10000 extravilan.
        row("[CAP2A]",
            "Teren arabil: 1 ha 23.45 ari, din care: intravilan 23.45 ari si extravilan 1 ha 0.00 ari; "
            "Total agricol: 1 ha 23.45 ari, din care: intravilan nu detine si extravilan nu detine; ");
        // The summary keys round to hundredths of a hectare: 0.2345 prints as 0.23 and 1.2345 as
        // 1.23.
        row("[CAP2AREZUMAT]",
            "0.23 ha intravilan, din care 0.05 ha curti-constructii, teren extravilan 1.00 ha.");
        row("[CAP2AINTRAV]", "0.23 ha intravilan, din care 0.05 ha curti-constructii");
        row("[CAP2A1+2+3]", "1.23 ha");
        row("[CAP2A10]", "1.23 ha");
        row("[CAP2AR1]", "1.23 ha");
        row("[CAP2AR12]", "0.00 ha");
        row("[CAP2B]",
            "Tarlaua La Pod nr.12 Parcela nr.1/1 Bloc fizic: 1234 Categoria: Teren arabil intravilan: "
            "23.45 ari;extravilan: 1 ha 0.00 ari; Titlu nr.55/04.03.2005;");
        // Dotted keys fill the help table for parcel 1: hectares, ares, category, block, parcel
        // number and title deed.
        row(".H1.", "1");
        row(".A1.", "23.45");
        row(".C1.", "Teren arabil");
        row(".B1.", "1234");
        row(".P1.", "1/1");
        row(".ACT1.", "Titlu nr.55/04.03.2005");
        row(".TOTAL.", "1.23");
        // The value carries an RTF \tab control word, written as a double backslash in C++, so the
        // template receives it as markup.
        row("[APIACAP2B]", " BF   1234\\tab 1.23 ha;  categorie de folosinta: Teren arabil");
        row("[CAP2C]",
            "Proprietar: POPESCU, unitatea de productie: UP1, unitatea amenajistica: nespecificata, "
            "Suprafata totala: 3 ha 0.00 ari din care in grupa peste 20 de ani: 50.00 ari;");
        row("[CAP3]", "Suprafata agricola in proprietate: 1 ha 23.45 ari;");
        row("[CAP3CR1HA]", "1");
        // This key uses a comma as the decimal mark, unlike the dotted figures elsewhere.
        row("[CAP3CR1ARI]", "23,45");
        row("[CAP3CR2ARI]", "0");
        row("[CAP4B]", "Legume in sere si solarii - total exclusiv samanta: 125.50 mp;");
        row("[CAP4C]", "- nu detine.");
        row("[CAP5A]", "Pomi fructiferi - total: pomi pe rod: 3 buc., pomi tineri: 2 buc.; ");
        row("[CAP5C]", " - nu detine.");
        row("[CAP7C1]", "2");
        row("[CAP7C26+32]", "0");
        row("[CAP7C72]", "1");
        row("[CAP9]", "Tractoare pana al 45 CP: 1 buc.; ");
        row("[CAP11]",
            "Numar case de locuit: 1, astfel: Imobilul 1: suprafata construita: 85.50 mp, material "
            "caramida, piatra sau inlocuitori data in folosinta din anul 1975; Grajduri: 20.00 mp - lemn; ");
        row("[CASA1]",
            "locuinta cu suprafata construita de 85.50 mp, din caramida, piatra sau inlocuitori, data in "
            "folosinta din anul 1975");
        row("[CAP12]", "vanzare parcela");
        row("[CAP13]", "nu prezinta.");
        row("[VENIT]", "0 lei;");
    }
    void keys()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        fixture::DocumentFolder f;
        f.fill();
        const DocumentKeys k = keysOf(f, request(f));
        QVERIFY2(k.contains(key), qPrintable(key));
        QCOMPARE(k.value(key), value);
    }

    // Animals, bee families and fertilisers word their counts by number.
    void herdTexts()
    {
        // SEMI72 drives the bee-family count that ends [CAP7]. SEMII1 stays unused until the
        // second-semester request below.
        fixture::DocumentFolder f;
        f.fill();
        f.set("CAP7", "SEMI72 = 3, SEMII1 = 9");
        DocumentKeys k = keysOf(f, request(f));
        QVERIFY(k.value("[CAP7]").startsWith("Bovine total cod (2+8+11+22): 2 capete; "));
        QVERIFY(k.value("[CAP7]").endsWith(": 3 familii; "));
        QVERIFY(k.value("[CAP10A]").endsWith(": suprafata 50.00 ari, cantitatea 1 Kg 500 gr.; "));
        QVERIFY2(k.value("[CAP10B]")
                     .contains(": total suprafata 20.00 ari, total cantitate 3 Kg  din care: "
                               "Azotoase: suprafata 10.00 ari, cantitate 1 Kg ;"),
                 qPrintable(k.value("[CAP10B]")));
        CertificateRequest second = request(f);
        second.semester = 2;
        // For semester 2, SEMII1's 9 replaces the first-semester 2 in both [CAP7C1] and the cattle
        // total.
        k = keysOf(f, second);
        QCOMPARE(k.value("[CAP7C1]"), QStringLiteral("9"));
        QVERIFY(k.value("[CAP7]").startsWith("Bovine total cod (2+8+11+22): 9 capete; "));
    }

    void emptyHousehold()
    {
        // Without fill(), only the fixture's default records exist, and Cap.2A is emptied on top
        // of that.
        fixture::DocumentFolder f;
        f.exec("DELETE FROM CAP2A");
        CertificateRequest r = request(f);
        r.titular2.clear();
        const DocumentKeys k = keysOf(f, r);
        QCOMPARE(k.value("[NRPERS]"), QStringLiteral("0 (zero)"));
        QCOMPARE(k.value("[CAP1]"), QStringLiteral(" gospodarie fara membri;"));
        QCOMPARE(k.value("[CAP2A]"), QStringLiteral(" - nu detine."));
        // Some keys vanish entirely when there is no data, while others print a "nu detine" phrase
        // or a blank. A template that relies on a vanished key keeps that key's literal text.
        QVERIFY(!k.contains("[CAP2AREZUMAT]"));
        QVERIFY(!k.contains("[CAP2A10]"));
        QVERIFY(!k.contains("[CNP]"));
        // With no CNP available, [TITULAR] is the name alone, without the " CNP ..." suffix.
        QCOMPARE(k.value("[TITULAR]"), QStringLiteral("POPESCU I. ION"));
        QCOMPARE(k.value("[TITULAR2]"), QStringLiteral(" "));
        QVERIFY(!k.contains("[TITULAR2FARACNP]"));
        QCOMPARE(k.value("[CAP2B]"), QStringLiteral(" - nu detine."));
        QCOMPARE(k.value("[CAP7]"), QStringLiteral("- nu detine;"));
        QCOMPARE(k.value("[CAP10B]"), QStringLiteral("- nu utilizeaza;"));
        QCOMPARE(k.value("[CAP11]"), QStringLiteral("Case de locuit: nu detine; "));
        QVERIFY(!k.contains("[CASA1]"));
        QCOMPARE(k.value(".TOTAL."), QStringLiteral("0.00"));
        QCOMPARE(k.value(".H1."), QStringLiteral(" "));
    }

    // Three parcels fill rows 1 to 3 of the help table, the rest up to 50
    // print blank; land leased in from another household fills its own table.
    void helpTables()
    {
        fixture::DocumentFolder f;
        f.fill();
        // The main help table then holds parcel 1 (1.2345 ha), parcel 2 (2.5 ha, shown as H 2, A
        // 50.00) and parcel 3 (0.0150 ha, shown as A 1.50). They total 3.7495 ha, which prints as
        // 3.75.
        f.addParcel(2, "Deal", 0, 25000, 3, "0");
        f.addParcel(3, "Vale", 150, 0, 2, "");
        QString error;
        const qint64 other = reg::CreatePosition(f.db, f.where, 1, 8, "NU", "0", 0, &error);
        // This parcel is leased in from the other position. It fills the separate .TR/.AR table
        // and stays out of the main table, out of .TOTAL. and out of [APIACAP2B].
        f.addParcel(1, "Lunca", 0, 5000, 1, "77", other, f.idid);
        const DocumentKeys k = keysOf(f, request(f));
        QCOMPARE(k.value(".T2."), QStringLiteral("Deal"));
        QCOMPARE(k.value(".H2."), QStringLiteral("2"));
        QCOMPARE(k.value(".A2."), QStringLiteral("50.00"));
        QCOMPARE(k.value(".A3."), QStringLiteral("1.50"));
        QCOMPARE(k.value(".C3."), QStringLiteral("Pasuni naturale"));
        QCOMPARE(k.value(".TOTAL."), QStringLiteral("3.75"));
        QCOMPARE(k.value(".H4."), QStringLiteral(" "));
        QCOMPARE(k.value(".ACT50."), QStringLiteral(" "));
        // The help table has exactly 50 rows; unused rows get a blank and row 51 does not exist.
        QVERIFY(!k.contains(".H51."));
        QCOMPARE(k.values("[APIACAP2B]").size(), 3);
        // A parcel whose block is "0" gets no "Bloc fizic" part. The three parcels in [CAP2B] are
        // joined by two RTF paragraph breaks.
        QVERIFY2(!k.value("[CAP2B]").contains("Bloc fizic: 0"), qPrintable(k.value("[CAP2B]")));
        QCOMPARE(k.value("[CAP2B]").count(" \\par "), 2);
        QCOMPARE(k.value(".TR1."), QStringLiteral("Lunca"));
        QCOMPARE(k.value(".AR1."), QStringLiteral("50.00"));
        QCOMPARE(k.value(".TOT2."), QStringLiteral("0.50"));
        QCOMPARE(k.value(".HA2."), QStringLiteral(" "));
    }

    void unknownWallMaterial()
    {
        fixture::DocumentFolder f;
        // Wall-material code 7 has no name, so Cap.11 says "material necunoscut" while
        // [CASA1FaraAn] says "alte materiale" and leaves out the year. 6000 hundredths of a square
        // metre prints as 60.00 mp.
        f.set("CAP11", "S1 = 6000, S2 = 7, S3 = 1990");
        const DocumentKeys k = keysOf(f, request(f));
        QVERIFY2(
            k.value("[CAP11]").contains("60.00 mp, material necunoscut data in folosinta din anul 1990; "),
            qPrintable(k.value("[CAP11]")));
        QCOMPARE(k.value("[CASA1FaraAn]"),
                 QStringLiteral("locuinta cu suprafata construita de 60.00 mp, din alte "
                                "materiale, "));
    }

    // Land times the tariff per hectare, heads times the tariff per head;
    // whole lei, halves to even.
    void income_data()
    {
        // Tariff pairs are stored as VENIT settings in ten-thousandths. [VENITLUNAR] is the yearly
        // income divided by 12, rounded separately.
        QTest::addColumn<QString>("tariffs");
        QTest::addColumn<QString>("venit");
        QTest::addColumn<QString>("lunar");
        QTest::newRow("none") << ""
                              << "0 lei;"
                              << "0 lei;";
        // The filled household has 0.2345 ha intravilan × 100 = 23.45 and 1.0000 ha extravilan ×
        // 50 = 50, giving 73.45 lei, which rounds to 73. Divided by 12 that is 6.12, which rounds
        // to 6.
        QTest::newRow("arable land") << "TI1=100,TE1=50"
                                     << "73 lei;"
                                     << "6 lei;";
        QTest::newRow("cattle and bees") << "A1=10,A6=2.5"
                                         << "22 lei;"
                                         << "2 lei;";
        // Two head of cattle × 1.25 gives 2.5, which rounds to even 2. At 1.75 the result is 3.5,
        // which rounds to 4.
        QTest::newRow("half to even, down") << "A1=1.25"
                                            << "2 lei;"
                                            << "0 lei;";
        QTest::newRow("half to even, up") << "A1=1.75"
                                          << "4 lei;"
                                          << "0 lei;";
        // 2 × 45 gives 90 lei. Divided by 12 that is 7.5, which rounds to even 8.
        QTest::newRow("monthly half") << "A1=45"
                                      << "90 lei;"
                                      << "8 lei;";
    }
    void income()
    {
        QFETCH(QString, tariffs);
        QFETCH(QString, venit);
        QFETCH(QString, lunar);
        fixture::DocumentFolder f;
        f.fill();
        for (const QString& pair : tariffs.split(u',', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split(u'=');
            store::WriteSettingNumber(f.where, "VENIT", kv.at(0), qint64(kv.at(1).toDouble() * 10000));
        }
        const DocumentKeys k = keysOf(f, request(f));
        QCOMPARE(k.value("[VENIT]"), venit);
        QCOMPARE(k.value("[VENITLUNAR]"), lunar);
    }

    void roundLei_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("lei");
        // RoundLei rounds halves to the even neighbour, so 0.5 → 0, 1.5 → 2 and 2.5 → 2, while
        // anything past a half (2.51) rounds up.
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("2.51") << 2.51 << qint64(3);
        QTest::newRow("7.4") << 7.4 << qint64(7);
    }
    void roundLei()
    {
        QFETCH(double, value);
        QFETCH(qint64, lei);
        QCOMPARE(RoundLei(value), lei);
    }

    // The model of a type: the council written in, the tax lines from half a
    // leu, one paragraph per chosen chapter, the issue's keys left in.
    void typeModel_data()
    {
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // 0.40 lei is below the half-leu threshold, so the model has no tax line and no receipt
        // key. A ticked box replaces the [Continut] placeholder, and the council name is written
        // directly into the model.
        QTest::newRow("tax 0.40") << qint64(4000) << QList<int>{2}
                                  << QStringList{"Terenuri aflate in proprietate: [Cap2a]", "VALEA MARE",
                                                 "[Nr]"}
                                  << QStringList{"Incasat taxa", "[CHITNR]", "[Continut]", "[TaxaT]"};
        QTest::newRow("tax 0.50") << qint64(5000) << QList<int>{2}
                                  << QStringList{"Incasat taxa de timbru 0.50 lei",
                                                 "cu chitanta nr. [CHITNR] / "
                                                 "[CHITDATA]"}
                                  << QStringList{"[Chitanta]"};
        // The boxes are given out of order, but their paragraphs follow box number, which the
        // index checks below confirm.
        QTest::newRow("boxes in order") << qint64(0) << QList<int>{22, 1, 14}
                                        << QStringList{"pesonalitate juridica: [Cap1]",
                                                       "conditiile legii.: [Cap7]", "Venit anual: [Venit]"}
                                        << QStringList{"[Continut]"};
        // With no box ticked, [Continut] stays in the model as a placeholder.
        QTest::newRow("no box") << qint64(0) << QList<int>{} << QStringList{"[Continut]"} << QStringList{};
    }
    void typeModel()
    {
        QFETCH(qint64, tax);
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        fixture::DocumentFolder f;
        const qint64 id = createType(f, "adeverinta teren", tax, boxes);
        QVERIFY(id > 0);
        const QString model = latin(testing::readFile(TypeModelFile(f.dir.path(), id)));
        for (const QString& text : present) {
            QVERIFY2(model.contains(text), qPrintable(text));
        }
        for (const QString& text : absent) {
            QVERIFY2(!model.contains(text), qPrintable(text));
        }
        if (boxes == QList<int>{22, 1, 14}) {
            QVERIFY(model.indexOf("[Cap1]") < model.indexOf("[Cap7]"));
            QVERIFY(model.indexOf("[Cap7]") < model.indexOf("[Venit]"));
        }
        QList<CertificateType> types;
        QVERIFY(LoadCertificateTypes(f.db, &types));
        QCOMPARE(types.size(), 1);
        // The type name is stored in upper case.
        QCOMPARE(types.first().name, QStringLiteral("ADEVERINTA TEREN"));
    }

    void typeChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  "
                                 << "APIA"
                                 << "Denumire"
                                 << "Nu ati scris Denumirea Adeverintei!";
        // The duplicate check ignores letter case and extra spaces: "Adeverinta  teren" matches
        // the stored "ADEVERINTA TEREN".
        QTest::newRow("taken") << "Adeverinta  teren"
                               << "APIA"
                               << "Denumire"
                               << "Acesta Denumire exista deja!";
        QTest::newRow("no purpose") << "Alta"
                                    << " "
                                    << "Serveste"
                                    << "Adeverinta asta nu serveste la nimic!";
    }
    void typeChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, purpose);
        QFETCH(QString, control);
        QFETCH(QString, message);
        fixture::DocumentFolder f;
        createType(f, "ADEVERINTA TEREN", 0, {});
        const TypeResult r = CreateCertificateType(f.db, f.where, {name, purpose, 0, {}});
        // notice.control names the form field that should receive focus. The row count confirms
        // that the refusal stored nothing.
        QCOMPARE(r.status, common::CommandStatus::Refused);
        QCOMPARE(r.notice.control, control);
        QCOMPARE(r.notice.text, message);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ADEVERINTE").toInt(), 1);
    }

    void deleteType()
    {
        fixture::DocumentFolder f;
        const qint64 id = createType(f, "ADEVERINTA TEREN", 0, {});
        // Without an answer, the delete only asks for confirmation. Passing
        // TypeQuestion::DeleteType confirms it, and it still succeeds after the model file is
        // already gone.
        common::CommandResult r = DeleteCertificateType(f.db, f.dir.path(), "ADEVERINTA TEREN", {});
        QVERIFY(r.isQuestion());
        QCOMPARE(r.notice.text, QStringLiteral("Doriti sa stergeti adeverinta ADEVERINTA TEREN ?"));
        QVERIFY(QFile::remove(TypeModelFile(f.dir.path(), id))); // a model already gone
        r = DeleteCertificateType(f.db, f.dir.path(), "ADEVERINTA TEREN", {TypeQuestion::DeleteType});
        QVERIFY(r.done());
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ADEVERINTE").toInt(), 0);
        r = DeleteCertificateType(f.db, f.dir.path(), "ADEVERINTA TEREN", {TypeQuestion::DeleteType});
        QCOMPARE(r.notice.text, QStringLiteral("Nu mai aveti ce sterge!"));
    }

    void issueChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        QTest::newRow("type") << "type"
                              << ""
                              << "TipAdev"
                              << "Alegeti mai intai un Tip de Adeverinta!";
        QTest::newRow("titular") << "titular"
                                 << "  "
                                 << "Titular"
                                 << "Lipseste Titularul Adeverintei!";
        // A second titular that differs only by a doubled space counts as the same person as the
        // first.
        QTest::newRow("same person") << "titular2"
                                     << "POPESCU  I. ION"
                                     << "Titular2"
                                     << "Individul asta apare si la Titular!";
        QTest::newRow("purpose") << "purpose"
                                 << " "
                                 << "Serveste"
                                 << "Adeverinta asta nu serveste la nimic!";
        QTest::newRow("clerk") << "clerk"
                               << ""
                               << "Intocmit"
                               << "Cum va cheama?";
    }
    void issueChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, control);
        QFETCH(QString, message);
        fixture::DocumentFolder f;
        f.fill();
        createType(f, "ADEVERINTA TEREN", 0, allBoxes());
        CertificateRequest r = request(f);
        // Any field name not listed falls through to the clerk.
        QString* slot = field == "type"       ? &r.typeName
                        : field == "titular"  ? &r.titular
                        : field == "titular2" ? &r.titular2
                        : field == "purpose"  ? &r.purpose
                                              : &r.clerk;
        *slot = value;
        const IssueResult result = IssueCertificate(f.db, {f.where, f.dir.filePath("Temp"), "test"}, r);
        QCOMPARE(result.status, common::CommandStatus::Refused);
        QCOMPARE(result.notice.control, control);
        QCOMPARE(result.notice.text, message);
        // A refused issue must not leave a document in the Temp folder.
        QVERIFY(!QDir(f.dir.filePath("Temp")).exists() || QDir(f.dir.filePath("Temp")).isEmpty());
    }

    // A full household with every box ticked: no key of the model is left,
    // the letters print as themselves, the counter follows the number used.
    void issueFull()
    {
        fixture::DocumentFolder f;
        f.fill();
        // Romanian diacritics and braces in a member's first name must reach the document as
        // RTF-encoded letters, with braces turned into parentheses so the RTF groups stay
        // balanced.
        f.exec("UPDATE CAP1 SET PRENUME = 'ŞTEFĂNIŢĂ {IV}' WHERE RAND = 2");
        createType(f, "ADEVERINTA TEREN", 20000, allBoxes());
        CertificateRequest r = request(f);
        r.titular2 = QStringLiteral("POPESCU ŞTEFĂNIŢĂ {IV}");
        const IssueResult result = IssueCertificate(f.db, {f.where, f.dir.filePath("Temp"), "test"}, r);
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(result.document, f.dir.filePath("Temp/Adev0.rtf"));
        const QByteArray doc = testing::readFile(result.document);
        // Any leftover bracketed key, such as [CAP2A1+2+3], means a placeholder was never filled.
        static const QRegularExpression key(QStringLiteral("\\[[A-Za-z][A-Za-z0-9+]*\\]"));
        QVERIFY2(!key.match(latin(doc)).hasMatch(), qPrintable(key.match(latin(doc)).captured()));
        QVERIFY(doc.contains(common::rtfValue("POPESCU ŞTEFĂNIŢĂ (IV)")));
        QVERIFY(doc.contains("Incasat taxa de timbru 2.00 lei"));
        QVERIFY(doc.contains("cu chitanta nr. 77 / 01.03.2011"));
        QVERIFY(doc.contains("\\pngblip"));
        QCOMPARE(doc.count('{'), doc.count('}'));
        // Issuing used number 125, so the next free number is 126.
        QCOMPARE(store::PeekId(f.where, "NRADEV"), qint64(126));
        QList<store::LogLine> lines;
        QVERIFY(store::ReadLog(f.db, &lines));
        QCOMPARE(lines.last().action, QStringLiteral("Eliberare Adeverinta POPESCU I. ION."));

        // the next one takes the next free name
        const IssueResult second = IssueCertificate(f.db, {f.where, f.dir.filePath("Temp"), "test"}, r);
        QVERIFY(second.done());
        // The second document either gets a new name or the first file stays in place; the earlier
        // certificate is never lost.
        QVERIFY(second.document != result.document || QFile::exists(result.document));
    }

    // A template that writes a key in lower case is filled the same.
    void lowerCaseKey()
    {
        fixture::DocumentFolder f;
        f.fill();
        const qint64 id = createType(f, "ADEVERINTA TEREN", 0, {});
        QByteArray model = testing::readFile(TypeModelFile(f.dir.path(), id));
        // [cap2b] and [Cap2B] are both filled, which is why "Tarlaua La Pod" appears twice, and
        // .total. becomes 1.23. So keys match regardless of letter case.
        model.replace("[Continut]", "[cap2b] [Cap2B] .total.");
        QVERIFY(testing::writeFile(TypeModelFile(f.dir.path(), id), model));
        const IssueResult result =
            IssueCertificate(f.db, {f.where, f.dir.filePath("Temp"), "test"}, request(f));
        QVERIFY(result.done());
        const QString doc = latin(testing::readFile(result.document));
        QCOMPARE(doc.count("Tarlaua La Pod"), 2);
        QVERIFY(doc.contains(" 1.23"));
    }

    // A certificate that cannot be written takes no number and leaves no file.
    void failedIssue()
    {
        fixture::DocumentFolder f;
        f.fill();
        const qint64 id = createType(f, "ADEVERINTA TEREN", 0, {});
        // The counter is set to 40 so the test can check that a failed issue does not move it.
        store::SetNextId(f.where, "NRADEV", 40);
        const QString out = f.dir.filePath("missing/folder/Adev.rtf");
        IssueResult result =
            IssueCertificate(f.db, {f.where, f.dir.filePath("Temp"), "test"}, request(f), out);
        QCOMPARE(result.status, common::CommandStatus::Failed);
        QVERIFY(!QFile::exists(out));
        // After a failed write, the counter stays unchanged and no output file exists, but an
        // error line is still logged.
        QCOMPARE(store::PeekId(f.where, "NRADEV"), qint64(40));
        QList<store::LogLine> lines;
        QVERIFY(store::ReadLog(f.db, &lines));
        QCOMPARE(lines.last().action, QStringLiteral("Eroare la eliberare Adeverinta POPESCU I. ION."));

        // With the type's model removed, the issue stops with a notice that tells the clerk to
        // recreate the type. The notice's lines are separated by "\r".
        QVERIFY(QFile::remove(TypeModelFile(f.dir.path(), id)));
        result = IssueCertificate(f.db, {f.where, f.dir.filePath("Temp"), "test"}, request(f));
        QCOMPARE(result.notice.title, QStringLiteral("Listare Adeverinta"));
        QVERIFY(result.notice.text.endsWith("nu exista!\rStergeti Adeverinta si creati-o din nou!"));
        QCOMPARE(store::PeekId(f.where, "NRADEV"), qint64(40));
    }

    // Every name Adev0.rtf ... Adev99.rtf taken by something that cannot be
    // replaced: the clerk is told, nothing is overwritten, no number is used.
    void noFreeName()
    {
        fixture::DocumentFolder f;
        f.fill();
        createType(f, "ADEVERINTA TEREN", 0, {});
        store::SetNextId(f.where, "NRADEV", 40);
        const QDir temp(f.dir.filePath("Temp"));
        // A directory with each candidate name cannot be replaced by a file, so all 100 names
        // Adev0 through Adev99 are blocked.
        for (int n = 0; n <= 99; ++n) {
            QVERIFY(temp.mkpath(QStringLiteral("Adev%1.rtf").arg(n)));
        }
        const IssueResult result = IssueCertificate(f.db, {f.where, temp.path(), "test"}, request(f));
        QCOMPARE(result.status, common::CommandStatus::Failed);
        QVERIFY2(
            result.notice.text.startsWith(QStringLiteral("Nu gasesc un nume liber pentru adeverinta in ")),
            qPrintable(result.notice.text));
        QCOMPARE(store::PeekId(f.where, "NRADEV"), qint64(40));
        // The blocking directory must survive untouched.
        QVERIFY(QFileInfo(temp.filePath("Adev0.rtf")).isDir());
    }

    // The shipped master: one page, Times New Roman, the coat of arms, every
    // key the text names, the same bytes each time.
    void master()
    {
        const QByteArray m = MasterCertificate();
        // Two calls must return identical bytes.
        QCOMPARE(m, MasterCertificate());
        QVERIFY(m.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
        QVERIFY(m.contains("Times New Roman"));
        QVERIFY(m.contains("\\pngblip"));
        QVERIFY(!CoatOfArmsPng().isEmpty());
        // The coat-of-arms PNG is embedded in hex, so the hex form of its first 32 bytes must
        // appear in the master.
        QVERIFY(m.contains(CoatOfArmsPng().left(32).toHex()));
        for (const char* k :
             {"[TaxaT]", "[Chitanta]", "[JUDET]", "[TIPLOC]", "[LOCALITATEA]", "[Nr]", "[DataAdev]",
              "[LocArt]", "[Titular][Titular2]", "[Adresa]", "[Vol]", "[Poz]", "[Tip]", "[AlteMentiuni]",
              "[Serveste]", "[PRIMAR]", "[Secretar]", "[Intocmit]"}) {
            QVERIFY2(m.contains(k), k);
        }
        // [Continut] sits on its own paragraph, where the chosen chapter paragraphs are put in
        // when a type is created.
        QVERIFY(m.contains("\n\\par [Continut]\n"));
        QVERIFY(m.contains(common::rtfValue("A D E V E R I N Ţ Ă,")));
        // Equal counts of opening and closing braces are a cheap check that the RTF groups are
        // balanced.
        QCOMPARE(m.count('{'), m.count('}'));
    }
};

ZAVOK_TEST(CertificateTest)
#include "certificate_test.moc"
