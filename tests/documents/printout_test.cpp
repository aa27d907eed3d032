/*
 * Tests the printout of one household position. PrintoutKeys turns the fixture's database rows
 * into a DocumentKeys map from placeholder key to text, and FillRegisterModel puts those texts
 * into an RTF register model. PrintPosition does the whole job and writes the finished document
 * plus a workbook of continued parcels. Each test builds a fresh fixture::DocumentFolder, fills or
 * edits it, then checks single keys, the filled model or the written files. Rows that do not fit
 * the sheet's fourteen rows are reported through continuation keys or the ContinuedParcel list,
 * never dropped.
 */
#include "common/rtf_value.h"
#include "document_fixture.h"
#include "documents/printout.h"
#include "documents/printout_model.h"
#include "sheets/workbook_reader.h"
#include "test_files.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QSet>

using namespace documents;

namespace {

// Every request is for locality "Valea Mare", type 1, volume 3, year 2011; only the position, the
// first continued row and the two-page flag vary. The default fromRow of 15 is the same value
// ContinuationRow returns before anything is stored.
PrintoutRequest requestFor(int position, int fromRow = 15, bool twoPages = false)
{
    PrintoutRequest r;
    r.locality = QStringLiteral("Valea Mare");
    r.type = 1;
    r.volume = 3;
    r.position = position;
    r.year = 2011;
    r.fromRow = fromRow;
    r.twoPages = twoPages;
    return r;
}

// A failed PrintoutKeys only warns and returns whatever keys were collected, so a failure shows up
// as mismatches in the caller's comparisons. Without a caller's list, continued parcels go into a
// local list and are discarded.
DocumentKeys keysOf(fixture::DocumentFolder& f, const PrintoutRequest& r,
                    QList<ContinuedParcel>* continued = nullptr)
{
    DocumentKeys keys;
    QList<ContinuedParcel> ignored;
    QString error;
    if (!PrintoutKeys(f.db, f.idid, r, &keys, continued ? continued : &ignored, &error)) {
        qWarning("printout keys failed: %s", qPrintable(error));
    }
    return keys;
}

} // namespace

class PrintoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The position prints as three one-digit boxes: left-padded with zeros to three digits, and a
    // longer number keeps only its first three digits, so 1234 prints as "123".
    void positionBoxes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("digits");
        QTest::newRow("7") << 7 << "007";
        QTest::newRow("45") << 45 << "045";
        QTest::newRow("1234") << 1234 << "123";
    }
    void positionBoxes()
    {
        QFETCH(int, position);
        QFETCH(QString, digits);
        fixture::DocumentFolder f;
        // Stores the same position in IDENTIFICARE that the request carries, so the stored and
        // requested positions agree.
        f.exec("UPDATE IDENTIFICARE SET POZ = ?", {position});
        const DocumentKeys k = keysOf(f, requestFor(position));
        QCOMPARE(k.value("#P1") + k.value("#P2") + k.value("#P3"), digits);
    }

    // Values of the sheet: areas split in hectares and ari, zero as a blank,
    // each year's record in its own column group.
    void values_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Keys end either in "]" or in "." and both shapes are matched by the model scan in
        // everyKeyFilled. An area is stored in square metres, so the pair "1" and "23.45" reads as
        // 1 ha and 23.45 ari.
        QTest::newRow("2a total ha, 2011") << ".24H1]"
                                           << "1";
        QTest::newRow("2a total ari, 2011") << ".24A1]"
                                            << "23.45";
        QTest::newRow("2a, 2010 blank") << ".2H1]"
                                        << " ";
        QTest::newRow("3 ha") << ".C3H21."
                              << "1";
        QTest::newRow("3 ari shortest") << ".C3A21."
                                        << "23.45";
        // Column formats differ: ari keep two decimals ("125.50"), whole counts print bare ("3",
        // "40"), and kilograms or TC keep three decimals ("1.500", "3.000").
        QTest::newRow("4b hundredths") << ".C4B21."
                                       << "125.50";
        QTest::newRow("5a bearing") << ".PR21."
                                    << "3";
        QTest::newRow("5b trees") << ".BB41."
                                  << "40";
        QTest::newRow("5b ari whole") << ".BA31."
                                      << "25";
        QTest::newRow("7 sem I") << ".C7S31."
                                 << "2";
        QTest::newRow("7 sem II blank") << ".C7S41."
                                        << " ";
        QTest::newRow("10a area") << ".C10H31."
                                  << "0.50";
        QTest::newRow("10a kg") << ".C10K41."
                                << "1.500";
        QTest::newRow("10b TC") << ".C10B221."
                                << "3.000";
        QTest::newRow("11 area") << ".C1121."
                                 << "85.50";
        QTest::newRow("11 material") << ".C1122."
                                     << "2";
        QTest::newRow("11 year") << ".C1123."
                                 << "1975";
        QTest::newRow("member") << "#CAP1NUME1#"
                                << "POPESCU I. ION";
        // A member with no birth date prints " - ", while a member row with nobody on it prints a
        // single space.
        QTest::newRow("member date") << "#CAP1DATN1#"
                                     << " - ";
        QTest::newRow("no member") << "#CAP1NUME3#"
                                   << " ";
        QTest::newRow("parcel code") << ".C2BB1."
                                     << "01";
        // The adjacent literals join into ".C2B31.", the parcel-numbers column of parcel row 1.
        QTest::newRow("parcel numbers") << ".C2B3"
                                           "1."
                                        << "T.12 P.1/1";
        QTest::newRow("parcel act") << ".C2B7"
                                       "1."
                                    << "Titlu nr.55/04.03.2005";
        QTest::newRow("parcel ari") << ".C2BAI1."
                                    << "23.45";
        // Parcel row 2 has no parcel in the filled fixture, so its cells are blank rather than
        // missing.
        QTest::newRow("empty parcel row") << ".C2BA2."
                                          << " ";
        QTest::newRow("forest total") << ".C2CH31."
                                      << "3";
        QTest::newRow("forest 2011 ari") << ".C2CA51."
                                         << "50";
        QTest::newRow("mentions") << ".OBS1."
                                  << "vanzare parcela";
        QTest::newRow("no mentions") << ".OBS2."
                                     << " ";
        QTest::newRow("no continuation") << "#CAP1CONT#"
                                         << " ";
        // Cap. II c) rows 15 to 20 exist but are empty, so no continuation text is produced for
        // them.
        QTest::newRow("empty forest rows 15-20 not continued") << "#CAP2CCONT#"
                                                               << " ";
    }
    void values()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        fixture::DocumentFolder f;
        f.fill();
        // Position 7 is the fixture household's position (see findPosition).
        const DocumentKeys k = keysOf(f, requestFor(7));
        // Checking for the key first makes a missing key report its name instead of a comparison
        // against an empty value.
        QVERIFY2(k.contains(key), qPrintable(key));
        QCOMPARE(k.value(key), value);
    }

    // Every key in either model is one the generator fills, each once; a
    // full household's sheet keeps none of them.
    void everyKeyFilled_data()
    {
        QTest::addColumn<bool>("twoPages");
        QTest::newRow("full") << false;
        QTest::newRow("two pages") << true;
    }
    void everyKeyFilled()
    {
        QFETCH(bool, twoPages);
        fixture::DocumentFolder f;
        f.fill();
        const DocumentKeys k = keysOf(f, requestFor(7, 15, twoPages));
        QSet<QString> unique;
        for (const DocumentKey& key : k.list()) {
            // Keys are compared upper-cased, so two keys differing only in case count as a
            // duplicate.
            QVERIFY2(!unique.contains(key.key.toUpper()), qPrintable(key.key));
            unique.insert(key.key.toUpper());
        }
        const QByteArray model = RegisterModel(twoPages);
        const QByteArray filled = FillRegisterModel(model, k);
        // Matches both placeholder shapes: "#NAME#" (or "#NAME" without the closing hash) and "."
        // followed by letters and digits closed by "." or "]".
        static const QRegularExpression key(QStringLiteral("#[A-Z][A-Z0-9]*#?|\\.[A-Z0-9]+[.\\]]"));
        QRegularExpressionMatchIterator it = key.globalMatch(QString::fromLatin1(model));
        int keysInModel = 0;
        while (it.hasNext()) {
            const QString found = it.next().captured();
            // Skips one-letter tokens, ".F." and purely numeric tokens such as ".12.", which
            // belong to the model's printed text.
            if (found.contains(QRegularExpression("^\\.[A-Z]\\.$|^\\.F\\.$|^\\.\\d+\\.$"))) {
                continue; // "C.F./Nr." and decimals in the model's own text
            }
            ++keysInModel;
            QVERIFY2(unique.contains(found) || unique.contains(found.chopped(0)), qPrintable(found));
        }
        // The full model must hold more than a thousand keys; the two-page model is exempt from
        // the count.
        QVERIFY(keysInModel > 1000 || twoPages);
        // Sample keys from chapters I, II b), IV and VII must all be gone from the filled model.
        QVERIFY(!filled.contains("#CAP1"));
        QVERIFY(!filled.contains(".C2BA1."));
        QVERIFY(!filled.contains(".C4H11."));
        QCOMPARE(filled.contains(".C7S11."), false);
        QCOMPARE(filled.contains("CAPITOLUL XII") || filled.contains("Cap. 12"), !twoPages);
        // Filling must leave RTF groups balanced, which holds only if braces inside the data are
        // escaped.
        QCOMPARE(filled.count('{'), filled.count('}'));
        // the two-page model stops at row 17 of Cap. IV a)
        QCOMPARE(model.contains(".C4H118."), !twoPages);
        QVERIFY(model.contains(".C4H117."));
    }

    // Data prints as stored: Romanian letters as themselves, RTF's own
    // characters escaped.
    void textAsStored()
    {
        fixture::DocumentFolder f;
        DocumentKeys k;
        // Data mixes Romanian letters with RTF's special characters: braces, a backslash and a
        // control word.
        k.add("#N#", QStringLiteral("ŢĂRAN ştefăniţă {x} \\par ş ţ"));
        const QByteArray out = FillRegisterModel("{\\rtf1 a #N# b}", k);
        // Braces and backslashes get a preceding backslash, and the letters come out as the exact
        // bytes given here, so the comparison is byte for byte.
        QCOMPARE(out, QByteArray("{\\rtf1 a \\'de\xc3RAN \xba"
                                 "tef\xe3ni\xfe\xe3 \\{x\\} \\\\par \xba \xfe b}"));
        // Comma-below letters go through RtfText the same way common::rtfValue handles them.
        QCOMPARE(RtfText(QStringLiteral("Ș Ț ș ț")), common::rtfValue(QStringLiteral("Ș Ț ș ț")));
        // Plain ASCII, the slash included, passes through unchanged.
        QCOMPARE(RtfText(QStringLiteral("12/03")), QByteArray("12/03"));
    }

    // 20 parcels: with the continuation from row 15 the sheet holds 01..14
    // and the workbook 15..20; from row 10 the sheet's rows 10..14 stay blank;
    // a first row past the sheet still loses none.
    void continuation_data()
    {
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("lastOnSheet");
        QTest::addColumn<int>("firstContinued");
        // From row 15, the sheet holds parcels 01 to 14 and 15 to 20 (six parcels) are continued.
        // From row 10, the sheet stops at 09 and 10 to 20 (eleven) are continued. Row 20 lies past
        // the sheet and behaves like 15.
        QTest::newRow("15") << 15 << 14 << 15;
        QTest::newRow("10") << 10 << 9 << 10;
        QTest::newRow("20, past the sheet") << 20 << 14 << 15;
    }
    void continuation()
    {
        QFETCH(int, fromRow);
        QFETCH(int, lastOnSheet);
        QFETCH(int, firstContinued);
        fixture::DocumentFolder f;
        for (int i = 1; i <= 20; ++i) {
            // Parcel i gets an area of 10000 + i square metres, so parcel 20 holds 10020, expected
            // below as 1 ha and 0.20 ari.
            f.addParcel(i, QStringLiteral("T%1").arg(i), 0, 10000 + i, 2, "");
        }
        QList<ContinuedParcel> continued;
        const DocumentKeys k = keysOf(f, requestFor(7, fromRow), &continued);
        QCOMPARE(k.value(QStringLiteral(".C2BA%1.").arg(lastOnSheet)),
                 QStringLiteral("T%1").arg(lastOnSheet));
        if (lastOnSheet < 14) {
            // Only a first continued row before 15 leaves sheet rows blank, so only then is the
            // next row checked for a space.
            QCOMPARE(k.value(QStringLiteral(".C2BA%1.").arg(lastOnSheet + 1)), QStringLiteral(" "));
        }
        QCOMPARE(continued.size(), 20 - firstContinued + 1);
        // The continued row number is two-digit, zero-padded text.
        QCOMPARE(continued.first().row, QStringLiteral("%1").arg(firstContinued, 2, 10, QChar(u'0')));
        QCOMPARE(continued.last().tarla, QStringLiteral("T20"));
        QCOMPARE(continued.last().outHectares, qint64(1));
        QCOMPARE(continued.last().outAri, 0.20);
    }

    void printPosition()
    {
        fixture::DocumentFolder f;
        f.fill();
        // With the filled fixture's parcel and parcels 2 to 16, rows 15 and 16 do not fit the
        // sheet and must go to the workbook.
        for (int i = 2; i <= 16; ++i) {
            f.addParcel(i, QStringLiteral("T%1").arg(i), 0, 20000, 2, "");
        }
        // Reopens the database from the folder path that PrintPosition is also given.
        f.db.close();
        QVERIFY(f.db.open(f.dir.path()));
        const QString out = f.dir.filePath("out");
        QDir().mkpath(out);
        const PrintoutResult r = PrintPosition(f.db, {out, f.dir.path(), out}, requestFor(7));
        QVERIFY2(r.done(), qPrintable(r.notice.text));
        QCOMPARE(QFileInfo(r.document).fileName(), QStringLiteral("POZ0.rtf"));
        const QByteArray doc = testing::readFile(r.document);
        QVERIFY(doc.contains("POPESCU I. ION"));
        QVERIFY(!r.workbook.isEmpty());
        QString error;
        const auto book = sheets::openWorkbook(r.workbook, &error);
        QVERIFY2(book, qPrintable(error));
        // The workbook has a single sheet named "Alonja". Cells are addressed as sheet, row and
        // column, and continued parcels start on row 4.
        QCOMPARE(book->sheetNames(), QStringList{"Alonja"});
        QCOMPARE(book->cell(1, 4, 1).toText(), QStringLiteral("T15"));
        QCOMPARE(book->cell(1, 4, 2).toText(), QStringLiteral("15"));
        QCOMPARE(book->cell(1, 4, 5).toText(), QStringLiteral("2"));
        QCOMPARE(book->cell(1, 5, 1).toText(), QStringLiteral("T16"));
        // Only two parcels are continued, so row 6 stays empty.
        QVERIFY(book->cell(1, 6, 1).isEmpty());
        QVERIFY(book->cell(1, 4, 12).isEmpty()); // no "#DBF" left
    }

    void findPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("message");
        // Position 0 is refused with its own message; a position that is absent, or present only
        // in another locality, gets the not-found message.
        QTest::newRow("zero") << 0 << "Valea Mare"
                              << "Pozitia aleasa este aiurea!";
        QTest::newRow("missing") << 8 << "Valea Mare"
                                 << "Nu exista Pozitia aleasa!";
        QTest::newRow("other locality") << 7 << "Deal"
                                        << "Nu exista Pozitia aleasa!";
        QTest::newRow("found") << 7 << "Valea Mare"
                               << "";
    }
    void findPosition()
    {
        QFETCH(int, position);
        QFETCH(QString, locality);
        QFETCH(QString, message);
        fixture::DocumentFolder f;
        PrintoutRequest r = requestFor(position);
        r.locality = locality;
        qint64 idid = 0;
        const common::CommandResult result = FindPosition(f.db, r, &idid);
        QCOMPARE(result.notice.text, message);
        if (message.isEmpty()) {
            QCOMPARE(idid, f.idid);
        } else {
            // Every refusal points the user back at the "Pozitia0" control.
            QCOMPARE(result.notice.control, QStringLiteral("Pozitia0"));
        }
    }

    // Members past the sheet's 14 rows are continued under the table.
    void manyMembers()
    {
        fixture::DocumentFolder f;
        for (int i = 1; i <= 16; ++i) {
            // Sixteen members: 14 fit the sheet, and 15 and 16 go into the #CAP1CONT# text.
            f.addMember(i, QStringLiteral("NUME%1").arg(i), "", "ION", "", "fiu");
        }
        const DocumentKeys k = keysOf(f, requestFor(7));
        // Names print as the surname followed by the first name.
        QCOMPARE(k.value("#CAP1NUME14#"), QStringLiteral("NUME14 ION"));
        const QString more = k.value("#CAP1CONT#");
        QVERIFY2(more.startsWith("Continuare Cap. I (membrii de la randul 15): 15. NUME15 ION"),
                 qPrintable(more));
        QVERIFY(more.contains("16. NUME16 ION"));
    }

    // Cap. II c) has twenty rows and the sheet fourteen: a filled row past
    // them is continued under the table.
    void forestRowsPastTheSheet()
    {
        fixture::DocumentFolder f;
        // Fills only forest row 16: TOTAL 12500 becomes "1 ha 25 ari" and S5 2000 becomes "0 ha 20
        // ari", labelled 2014 in the continuation text.
        f.exec("UPDATE CAP2C SET PROPRIET = 'IONESCU', UA = '7B', TOTAL = 12500, S5 = 2000 WHERE IDID = ? "
               "AND RAND = 16",
               {f.idid});
        const DocumentKeys k = keysOf(f, requestFor(7));
        QCOMPARE(k.value("#CAP2CCONT#"),
                 QStringLiteral("Continuare Cap. II c) (de la randul 15): 16. IONESCU, UA 7B, total 1 ha 25 "
                                "ari, 2014 0 ha 20 ari."));
    }

    void continuationRowSetting()
    {
        fixture::DocumentFolder f;
        QCOMPARE(ContinuationRow(f.where), 15);
        QVERIFY(StoreContinuationRow(f.where, 10));
        QCOMPARE(ContinuationRow(f.where), 10);
        QVERIFY(StoreContinuationRow(f.where, 0));
        // A stored 0 reads back as 1, so the first continued row never falls below row 1.
        QCOMPARE(ContinuationRow(f.where), 1);
    }
};

ZAVOK_TEST(PrintoutTest)
#include "printout_test.moc"
