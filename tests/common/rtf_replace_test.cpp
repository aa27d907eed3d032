/*
 * Drives the RTF template filler through its call order: set the source and destination, call
 * BeginDoc, call AddKey for each key and value, call AppendBody with a copy count, then call
 * EndDoc. The tests write small templates, fill them and compare the output bytes. They pin down
 * how keys match regardless of case, how consecutive entries for one key repeat a line, which
 * entry wins when entries for a key are added apart, and how braces and backslashes in values are
 * written. Other cases cover page breaks between copies, failures that must leave no destination
 * file, the free-name numbering of ChooseDest, and OpenDoc on existing documents.
 */
#include "common/rtf_replace.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using Pairs = QList<std::pair<QString, QString>>;
// Registering the list type lets QTest carry it as a data column and lets QFETCH read it.
Q_DECLARE_METATYPE(Pairs)

namespace {

using testing::readFile;
using testing::writeFile;

// Every template in fillsKeys starts with this line, and the output must begin with it unchanged.
const QByteArray header =
    QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Times New Roman;}}");

// A certificate model laid out as a word processor saves one: a page header
// holding keys, Romanian letters as escapes, a table, a repeated key.
const char* const certificateModel =
    R"rtf({\rtf1\ansi\ansicpg1250\deff0\deflang1048{\fonttbl{\f0\froman\fcharset238 Times New Roman;}}
{\colortbl;\red0\green0\blue0;}
\paperw11906\paperh16838\margl1134\margr1134\margt1134\margb1134
\sectd {\header \pard\plain \qr\f0\fs16 Nr. [Nr] din [DataAdev]\par}
\pard\plain \qr\f0\fs18 [TaxaT] [Chitanta]\par
\pard \qc\b\fs24 R O M \'c2 N I A\par
JUDE\'deUL [JUDET]\par
[TIPLOC] [LOCALITATEA]\par
\pard \sb240\sa240\qc\fs28 A D E V E R I N \'de \'c3\par
\pard \qj\b0\fs24\fi720 Prim\'e3ria [LocArt] [Localitatea], jude\'feul [Judet], adevere\'bate prin prezenta c\'e3 [Titular][Titular2], cu domiciliul \'een [Adresa], figureaz\'e3 \'een eviden\'fea noastr\'e3, respectiv \'een Registrul agricol, \'een volumul [Vol], pozi\'feia [Poz], tip [Tip], av\'e2nd:
\par [Continut]
\par [AlteMentiuni]\par
\pard \sb240\fi720 Eliber\'e3m prezenta pentru a-i servi la [Serveste].\par
\pard\sb480 \trowd\trgaph108\cellx4819\cellx9638
\pard\intbl\qc {\b PRIMAR,}\par [PRIMAR]\cell \pard\intbl\qc {\b SECRETAR,}\par [Secretar]\cell\row
\pard\sb480\ql \'centocmit,\par [Intocmit]\par
}
)rtf";

} // namespace

class RtfReplaceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.emplace().isValid());
        // Assigning a new filler drops keys and paths left by the previous test; sources are
        // Model.rtf and outputs Doc.rtf inside the fresh folder.
        m_rtf = common::TRTFReplace();
        m_rtf.setRTFSursa(m_dir->filePath(QStringLiteral("Model.rtf")));
        m_rtf.setRTFDest(m_dir->filePath(QStringLiteral("Doc.rtf")));
    }

    void fillsKeys_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Pairs>("keys");
        QTest::addColumn<QByteArray>("filled");

        using P = std::pair<QString, QString>;
        const auto s = [](const char* text) { return QString::fromUtf8(text); };
        // Keys match whatever capitals the template uses, while the value is written exactly as it
        // was added.
        QTest::newRow("any capitals in the template, the value as added")
            << QByteArray("\\pard [judet] [Judet]\\par") << Pairs{P(s("[JUDET]"), s("Cluj"))}
            << QByteArray("\\pard Cluj Cluj\\par");
        QTest::newRow("every line") << QByteArray("\\pard [A]\\par|[A] [B]\\par")
                                    << Pairs{P(s("[A]"), s("1")), P(s("[B]"), s("2"))}
                                    << QByteArray("\\pard 1\\par|1 2\\par");
        // An empty value is written as ten dots.
        QTest::newRow("empty value") << QByteArray("\\pard [A]\\par") << Pairs{P(s("[A]"), QString())}
                                     << QByteArray("\\pard ..........\\par");
        // A key broken by a group or by a line end is not recognised and stays as it is.
        QTest::newRow("missing or split keys stay")
            << QByteArray("\\pard [NIMIC] [A{\\b ]}\\par|[A") << Pairs{P(s("[A]"), s("1"))}
            << QByteArray("\\pard [NIMIC] [A{\\b ]}\\par|[A");
        // When entries for one key are separated by other keys, only the first counts: [A] becomes
        // 1 everywhere, lowercase [a] included.
        QTest::newRow("same key apart: the first wins")
            << QByteArray("\\pard [A] [B] [C]\\par|[a]")
            << Pairs{P(s("[A]"), s("1")), P(s("[B]"), s("b")), P(s("[A]"), s("2")), P(s("[C]"), s("c")),
                     P(s("[A]"), s("3"))}
            << QByteArray("\\pard 1 b c\\par|1");
        // Consecutive entries for one key repeat the line that holds it once per value, in order,
        // and copy the line's other text too.
        QTest::newRow("repeated key: one line per value")
            << QByteArray("\\pard Avere:|\\par [Continut]|Sfarsit\\par")
            << Pairs{P(s("[CONTINUT]"), s("unu")), P(s("[CONTINUT]"), s("doi")),
                     P(s("[CONTINUT]"), s("trei"))}
            << QByteArray("\\pard Avere:|\\par unu|\\par doi|\\par trei|Sfarsit\\par");
        // Occurrences in a line take the next values in order; when a copy runs short of values,
        // the last value fills the rest, so three values give 1-2 and then 3-3.
        QTest::newRow("repeated key twice in a line")
            << QByteArray("\\pard [R]-[R]\\par")
            << Pairs{P(s("[R]"), s("1")), P(s("[R]"), s("2")), P(s("[R]"), s("3"))}
            << QByteArray("\\pard 1-2\\par|\\pard 3-3\\par");
        // Each line holding the key is repeated on its own, so the two lines are expanded one
        // after the other.
        QTest::newRow("repeated key on two lines")
            << QByteArray("\\pard [R]|[R]\\par") << Pairs{P(s("[R]"), s("1")), P(s("[R]"), s("2"))}
            << QByteArray("\\pard 1|\\pard 2|1\\par|2\\par");
        // Only the run of adjacent [R] entries counts; the [R] after [X] adds no third line.
        QTest::newRow("repeated key with a later entry")
            << QByteArray("\\pard [R]")
            << Pairs{P(s("[R]"), s("1")), P(s("[R]"), s("2")), P(s("[X]"), s("x")), P(s("[R]"), s("3"))}
            << QByteArray("\\pard 1|\\pard 2");
        // With runs of two and three values, the line repeats for the longer run and the shorter
        // run repeats its last value: 1a, 2b, 2c.
        QTest::newRow("two repeated keys in a line")
            << QByteArray("\\pard [R][S]")
            << Pairs{P(s("[R]"), s("1")), P(s("[R]"), s("2")), P(s("[S]"), s("a")), P(s("[S]"), s("b")),
                     P(s("[S]"), s("c"))}
            << QByteArray("\\pard 1a|\\pard 2b|\\pard 2c");
        // A value is not searched again for its own key, so x[A] stays in the output.
        QTest::newRow("value holding its own key")
            << QByteArray("\\pard [A] [A]") << Pairs{P(s("[A]"), s("x[A]"))}
            << QByteArray("\\pard x[A] x[A]");
        // A key added later is replaced inside text that an earlier value put there, so [CHITNR]
        // in the first value becomes 12.
        QTest::newRow("later key inside an earlier value")
            << QByteArray("\\pard [CHITANTA]")
            << Pairs{P(s("[CHITANTA]"), s("cu chitanta nr. [CHITNR]")), P(s("[CHITNR]"), s("12"))}
            << QByteArray("\\pard cu chitanta nr. 12");
        // Keys need not be bracketed; any added text is matched.
        QTest::newRow("dotted keys") << QByteArray("\\pard .H1.|.TOTAL.")
                                     << Pairs{P(s(".H1."), s("2")), P(s(".TOTAL."), s("2.35"))}
                                     << QByteArray("\\pard 2|2.35");
        // A \par in a value passes through as markup, braces become parentheses, and the trailing
        // lone backslash comes out doubled.
        QTest::newRow("markup and braces in values")
            << QByteArray("\\pard [CAP2B] [T]\\par")
            << Pairs{P(s("[CAP2B]"), s("Tarlaua 3 \\par Tarlaua 4")), P(s("[T]"), s("{x}\\"))}
            << QByteArray("\\pard Tarlaua 3 \\par Tarlaua 4 (x)\\\\\\par");
        // The values are read from UTF-8 text; in the expected output some letters appear as RTF
        // hex escapes and others as single raw bytes.
        QTest::newRow("romanian letters")
            << QByteArray("\\pard [Titular], [Adresa]\\par")
            << Pairs{P(s("[TITULAR]"), s("Ştefan Ţurcanu")), P(s("[ADRESA]"), s("Brăila, str. Şcolii"))}
            << QByteArray("\\pard \\'aatefan \\'deurcanu, Br\xe3ila, str. \\'aacolii\\par");
    }

    void fillsKeys()
    {
        QFETCH(QByteArray, body);
        QFETCH(Pairs, keys);
        // The template is the header line, then the body with each | turned into CRLF, then a
        // closing brace on its own line.
        QVERIFY(writeFile(m_rtf.RTFSursa(), header + "\r\n" + body.replace('|', "\r\n") + "\r\n}\r\n"));
        QVERIFY(m_rtf.BeginDoc());
        for (const auto& [key, value] : keys) {
            m_rtf.AddKey(key, value);
        }
        // Keys added so far are used by this AppendBody, which then clears them, so all AddKey
        // calls must come first.
        QVERIFY(m_rtf.AppendBody(1));
        QVERIFY(m_rtf.EndDoc());

        // Splitting on LF leaves a CR on each line and an empty last item after the final line
        // end. The header and the closing brace are checked and removed; the middle lines are then
        // rejoined with | and stripped of CR before the comparison.
        QList<QByteArray> lines = readFile(m_rtf.RTFDest()).split('\n');
        QCOMPARE(lines.takeFirst(), header + '\r');
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.takeLast(), QByteArray("}\r"));
        QTEST(lines.join('|').replace('\r', ""), "filled");
    }

    void copiesAreSeparatedByPageBreaks()
    {
        // The template uses LF line ends, puts the header and the first paragraph on one line, and
        // has text after the closing brace.
        QVERIFY(writeFile(m_rtf.RTFSursa(), header + "\\f0\\pard [A]\\par\n}\ncomentariu"));
        QVERIFY(m_rtf.BeginDoc());
        m_rtf.AddKey(QStringLiteral("[A]"), QStringLiteral("1"));
        QVERIFY(m_rtf.AppendBody(2));
        // The keys are gone: the body appended again keeps its key.
        QVERIFY(m_rtf.keys().isEmpty());
        QVERIFY(m_rtf.AppendBody(1));
        QVERIFY(m_rtf.EndDoc());
        // The header line ends before \pard and every line ends in CRLF. The two copies from
        // AppendBody(2) are separated by \page, the second AppendBody adds its copy without a page
        // break, and the text after the closing brace is dropped.
        QCOMPARE(readFile(m_rtf.RTFDest()),
                 header + "\\f0\r\n\\pard 1\\par\r\n\\page\r\n\\pard 1\\par\r\n\\pard [A]\\par\r\n}\r\n");
    }

    void fillsCertificate()
    {
        QVERIFY(writeFile(m_rtf.RTFSursa(), certificateModel));
        // ChooseDest picks the first free name from the prefix, here Adev0.rtf, which is checked
        // after EndDoc.
        QVERIFY(m_rtf.ChooseDest(m_dir->filePath(QStringLiteral("Adev"))));
        QVERIFY(m_rtf.BeginDoc());
        const QList<std::pair<QString, QString>> keys = {
            {QStringLiteral("[NR]"), QStringLiteral("127")},
            {QStringLiteral("[DATAADEV]"), QStringLiteral("03.05.2012")},
            {QStringLiteral("[TAXAT]"), QStringLiteral("Încasat taxa de timbru 2,00 lei")},
            {QStringLiteral("[CHITANTA]"), QStringLiteral("cu chitanța nr. 15 / 03.05.2012")},
            {QStringLiteral("[JUDET]"), QStringLiteral("BRĂILA")},
            {QStringLiteral("[TIPLOC]"), QStringLiteral("COMUNA")},
            {QStringLiteral("[LOCALITATEA]"), QStringLiteral("Șuțești")},
            {QStringLiteral("[LOCART]"), QStringLiteral("comunei")},
            {QStringLiteral("[TITULAR]"), QStringLiteral("ȚĂRANU ȘTEFAN CNP 1560312090017")},
            {QStringLiteral("[TITULAR2]"), QStringLiteral(" ")},
            {QStringLiteral("[ADRESA]"), QStringLiteral("satul Șuțești, str. Școlii nr. 4 {bloc A}")},
            {QStringLiteral("[VOL]"), QStringLiteral("3")},
            {QStringLiteral("[POZ]"), QStringLiteral("41")},
            {QStringLiteral("[TIP]"), QStringLiteral("1")},
            {QStringLiteral("[CONTINUT]"),
             QStringLiteral(
                 "Terenuri aflate în proprietate: arabil: 1 ha 23.45 ari, din care: intravilan 0 ha "
                 "50.00 ari si extravilan 0 ha 73.45 ari;")},
            {QStringLiteral("[CONTINUT]"),
             QStringLiteral("Identificarea pe parcele: Tarlaua 12 nr.3 Parcela nr.7 Categoria: arabil "
                            "extravilan: 0 ha 73.45 ari; \\par Tarlaua 1 nr.1 Parcela nr.2 Categoria: curti "
                            "constructii intravilan: 0 ha 50.00 ari;")},
            {QStringLiteral("[CONTINUT]"),
             QStringLiteral("Animale: Vaci: 2 capete; Familii de albine: 1 familie;")},
            {QStringLiteral("[ALTEMENTIUNI]"), QStringLiteral(" ")},
            {QStringLiteral("[SERVESTE]"), QStringLiteral("APIA, subvenție")},
            {QStringLiteral("[PRIMAR]"), QStringLiteral("Ion Mureșan")},
            {QStringLiteral("[SECRETAR]"), QStringLiteral("Maria Ţepeş")},
            {QStringLiteral("[INTOCMIT]"), QStringLiteral("A. Popa\\Ionescu")},
        };
        for (const auto& [key, value] : keys) {
            m_rtf.AddKey(key, value);
        }
        QVERIFY(m_rtf.AppendBody(1));
        QVERIFY(m_rtf.EndDoc());
        QCOMPARE(m_rtf.RTFDest(), m_dir->filePath(QStringLiteral("Adev0.rtf")));

        const QByteArray document = readFile(m_rtf.RTFDest());
        // No bracket is left, so every key in the model was replaced, including the one inside the
        // page header group.
        QVERIFY2(!document.contains('['), document.constData());
        QVERIFY(document.contains("{\\header \\pard\\plain \\qr\\f0\\fs16 Nr. 127 din 03.05.2012\\par}"));
        // The blank value of [TITULAR2] leaves a space before the comma, and the capitals come out
        // partly as hex escapes and partly as raw bytes.
        QVERIFY(document.contains("c\\'e3 \\'de\xc3RANU \\'aaTEFAN CNP 1560312090017 , cu domiciliul"));
        // The braces in the address value became parentheses.
        QVERIFY(document.contains("str. \\'aacolii nr. 4 (bloc A), figureaz"));
        // Each of the three [CONTINUT] values produces its own \par line.
        QVERIFY(document.contains("\\par Terenuri aflate \xeen proprietate"));
        QVERIFY(document.contains("\\par Identificarea pe parcele"));
        QVERIFY(document.contains("\\par Animale: Vaci"));
        // The backslash inside this value is written doubled.
        QVERIFY(document.contains("A. Popa\\\\Ionescu\\par"));

        // Every group the template opens is closed, once, at the very end.
        int depth = 0;
        // The loop counts group depth and skips the byte after each backslash, so escaped
        // characters are not counted as braces.
        for (qsizetype i = 0; i < document.size(); ++i) {
            if (document.at(i) == '\\') {
                ++i;
            } else if (document.at(i) == '{') {
                ++depth;
            } else if (document.at(i) == '}') {
                // A closing brace may bring the depth to zero only if nothing but whitespace
                // follows it.
                QVERIFY2(--depth > 0 || document.mid(i).trimmed() == "}", qPrintable(QString::number(i)));
            }
        }
        QCOMPARE(depth, 0);
    }

    void beginDocClearsKeys()
    {
        QVERIFY(writeFile(m_rtf.RTFSursa(), header + "\n\\pard [A]}"));
        m_rtf.AddKey(QStringLiteral("[A]"), QStringLiteral("1"));
        // Keys added before BeginDoc are discarded by it.
        QVERIFY(m_rtf.BeginDoc());
        QVERIFY(m_rtf.keys().isEmpty());
    }

    void failedDocumentLeavesNothing_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("modelExists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        // A template with no \pard is refused, just like a missing or empty one.
        QTest::newRow("no paragraph") << QByteArray("{\\rtf1 [A]}") << true;
    }

    void failedDocumentLeavesNothing()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, modelExists);
        if (modelExists) {
            QVERIFY(writeFile(m_rtf.RTFSursa(), model));
        }
        // An older destination exists so that the test can check that a failed BeginDoc removes
        // it.
        QVERIFY(writeFile(m_rtf.RTFDest(), "an older document"));
        QString error;
        QVERIFY(!m_rtf.BeginDoc(&error));
        // The error text names the source path.
        QVERIFY(error.contains(m_rtf.RTFSursa()));
        QVERIFY(!QFile::exists(m_rtf.RTFDest()));
        // Callers that go on regardless learn of it and get no document.
        QVERIFY(!m_rtf.AppendBody(1));
        QVERIFY(!m_rtf.EndDoc());
        QVERIFY(!QFile::exists(m_rtf.RTFDest()));
    }

    void chooseDestSkipsNamesInUse()
    {
        const QString prefix = m_dir->filePath(QStringLiteral("Adev"));
        const auto name = [&](int n) { return QStringLiteral("%1%2.rtf").arg(prefix).arg(n); };
        // With no files present, the counter starts at 0.
        QVERIFY(m_rtf.ChooseDest(prefix));
        QCOMPARE(m_rtf.RTFDest(), name(0));

        // A left-over document is deleted and its name reused.
        QVERIFY(writeFile(name(0), "old"));
        QVERIFY(m_rtf.ChooseDest(prefix));
        QCOMPARE(m_rtf.RTFDest(), name(0));
        QVERIFY(!QFile::exists(name(0)));

        // One open in the word processor is kept, one that cannot be deleted
        // (here a folder) is passed over.
        QVERIFY(writeFile(name(0), "open"));
        // Counter 0 is skipped because of its lock file and counter 1 because of the folder, so
        // Adev2.rtf is chosen.
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral(".~lock.Adev0.rtf#")), "lock"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Adev1.rtf")));
        QVERIFY(m_rtf.ChooseDest(prefix));
        QCOMPARE(m_rtf.RTFDest(), name(2));
        QCOMPARE(readFile(name(0)), QByteArray("open"));

        // With folders at 2 through 99, every number from 0 to 99 is taken, and ChooseDest fails
        // without touching the destination.
        for (int n = 2; n <= 99; ++n) {
            QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Adev%1.rtf").arg(n)));
        }
        m_rtf.setRTFDest(QStringLiteral("/unchanged"));
        QVERIFY(!m_rtf.ChooseDest(prefix));
        QCOMPARE(m_rtf.RTFDest(), QStringLiteral("/unchanged"));
    }

    void openDocOpensExistingDocuments()
    {
        const QString log = m_dir->filePath(QStringLiteral("opened.log"));
        // OpenDoc records each document it opens in the file named by ZAVOK_OPEN_LOG; the previous
        // value is saved so it can be restored.
        const QByteArray savedLog = qgetenv("ZAVOK_OPEN_LOG");
        qputenv("ZAVOK_OPEN_LOG", log.toLocal8Bit());

        // Doc.rtf does not exist yet, so OpenDoc returns false.
        QVERIFY(!m_rtf.OpenDoc());
        QVERIFY(writeFile(m_rtf.RTFDest(), "{\\rtf1 }"));
        QVERIFY(m_rtf.OpenDoc());
        // A relative name is not found and fails; the log must then hold only the one successful
        // open, written as an absolute path.
        m_rtf.setRTFDest(QStringLiteral("Doc.rtf"));
        QVERIFY(!m_rtf.OpenDoc());

        qputenv("ZAVOK_OPEN_LOG", savedLog);
        QCOMPARE(readFile(log), m_dir->filePath(QStringLiteral("Doc.rtf")).toUtf8() + '\n');
    }

private:
    std::optional<QTemporaryDir> m_dir;
    // Reassigned in init, so each test starts with no keys and the paths set there.
    common::TRTFReplace m_rtf;
};

ZAVOK_TEST(RtfReplaceTest)
#include "rtf_replace_test.moc"
