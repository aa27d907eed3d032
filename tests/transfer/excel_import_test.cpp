/*
 * Tests transfer::ImportFromModel, which reads a filled model workbook into a new register that
 * takes the place of Data only when the whole import succeeds. makeRegister gives each case its
 * own program folder, with settings, a password, an id counter and a template that must outlive
 * the import. standardBook writes model::fillStandard's workbook beside it. The cases cover the
 * empty model's sheets, how each ColumnKind reads one cell, a full import and its derived values,
 * exact refusal messages, and imports stopped or killed at each ImportStep. After a stop or kill,
 * Data must be unchanged and no DataBAK or work folder may remain.
 */
#include "../dbase/fixture.h"
#include "model_book.h"
#include "sheets/workbook_reader.h"
#include "store/admin_password.h"
#include "store/identifiers.h"
#include "store/schema_setup.h"
#include "store/settings.h"
#include "test_registry.h"
#include "transfer/excel_model.h"
#include "transfer/folder_swap.h"
#include "transfer/import_excel.h"

#include <QCoreApplication>
#include <QProcess>
#include <csignal>

namespace {

// Only files are listed, hidden ones included, so a changed or leftover hidden file also shows as
// a difference. Subfolders are not compared.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        files.insert(name, fixture::readFile(QDir(folder).filePath(name)));
    }
    return files;
}

// A council's register before the import: one volume, an administrator
// password, a template of its own.
void makeRegister(const QString& data)
{
    QDir().mkpath(data);
    dbase::Database db;
    QStringList damaged;
    QVERIFY(db.open(data));
    QVERIFY(store::CreateDatabase(db, &damaged, nullptr));
    // The old register's single volume, IDVOL 9 in VECHI. After a successful import VOLUME holds
    // only the workbook's volume.
    QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) VALUES (9, 'VECHI', "
                    "1, 1, 5, 1)"));
    const store::SettingsLocation where{data, {}};
    QVERIFY(store::WriteSetting(where, "CONST", "COMUNA", "Arini"));
    QVERIFY(store::MemoPass(where, "parola"));
    // The next IDVOL is 10 before the import. Afterwards it must read 3, so the counters follow
    // the new register.
    QVERIFY(store::SetNextId(where, "IDVOL", 10));
    // The council's own template must still hold these exact bytes after an import.
    QVERIFY(fixture::writeFile(QDir(data).filePath("ModelOpis.xlsx"), "the council's own"));
}

// The data folder is always Data under the program folder. The year 2012 is the one whose CAP1
// rows carry the names.
transfer::ModelImportOptions optionsFor(const QString& program, const QString& workbook)
{
    transfer::ModelImportOptions options;
    options.workbook = workbook;
    options.dataDir = QDir(program).filePath("Data");
    options.programDir = program;
    options.userTag = "test - clerk";
    options.year = 2012;
    return options;
}

// Child: the import of a workbook, killed at one of its steps.
int killedImport(const QStringList& args)
{
    // The arguments are the program folder, the workbook and the ImportStep number at which to
    // die.
    transfer::ModelImportOptions options = optionsFor(args.at(0), args.at(1));
    const int killAt = args.at(2).toInt();
    // SIGKILL cannot be caught, so the process ends at that step without cleanup or destructors,
    // as a crash would. Every other step proceeds.
    options.proceed = [killAt](transfer::ImportStep step) {
        if (int(step) == killAt) {
            std::raise(SIGKILL);
        }
        return true;
    };
    return transfer::ImportFromModel(options).done ? 0 : 1;
}
// Registers the child under the name killedImport, which killedImportChangesNothing passes after
// --child.
ZAVOK_TEST_CHILD(killedImport, killedImport)

} // namespace

// The import of a filled model workbook: every column kind, every message,
// and a data folder that is replaced whole or not at all.
class ExcelImportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Numbers the program folders under m_root, so no two cases share a register.
    int m_next = 0;

    // A program folder with a register in Data/.
    QString newProgram()
    {
        const QString program = m_root.filePath(QString::number(++m_next));
        makeRegister(QDir(program).filePath("Data"));
        return program;
    }

    // Returns an empty path when the workbook cannot be saved, and callers check for that before
    // importing.
    QString standardBook(const QString& program)
    {
        model::Book book(QDir(program).filePath("model.xlsx"));
        model::fillStandard(book);
        if (!book.save()) {
            return {};
        }
        return book.path();
    }

private Q_SLOTS:
    // WriteEmptyModel must produce the sheets ImportFromModel expects. Each layout's columns must
    // match the workbook's header cells, with no data rows.
    void emptyModelHasTheSheetsAndColumnsRead()
    {
        const QString path = m_root.filePath("empty.xlsx");
        QVERIFY(transfer::WriteEmptyModel(path, nullptr));
        QString error;
        const auto book = sheets::openWorkbook(path, &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->sheetNames(), transfer::ModelSheetNames());
        // Every column read has a name its messages can give, and none more.
        for (const transfer::ModelSheet& layout :
             {transfer::VolumeSheet(), transfer::IdentificationSheet(), transfer::MembersSheet(),
              transfer::LandSheet(), transfer::BuildingsSheet()}) {
            // The last column equals the number of kinds, and the last row is the one just before
            // the first data row.
            QCOMPARE(book->lastColumn(layout.sheet), layout.kinds.size());
            QCOMPARE(book->lastRow(layout.sheet), layout.firstRow - 1);
            for (int column = 1; column <= layout.kinds.size(); ++column) {
                QVERIFY2(!book->cell(layout.sheet, layout.headerRow, column).isEmpty(),
                         qPrintable(QString("sheet %1 column %2").arg(layout.sheet).arg(column)));
            }
        }
        // Collects the header texts of one row, from column 1 to the sheet's last column.
        const auto header = [&](int sheet, int row) {
            QStringList names;
            for (int column = 1; column <= book->lastColumn(sheet); ++column) {
                names << book->cell(sheet, row, column).toText();
            }
            return names;
        };
        QCOMPARE(header(1, 1), QStringList({"UAT/Comuna", "Cod fiscal", "Localitate componenta", "TIP",
                                            "SIRUTA", "Volumul", "Nr.Pozitii"}));
        QCOMPARE(header(3, 1), QStringList({"LOCALITATEA", "TIP", "VOLUMUL", "POZITIA", "Cod rand", "Nume",
                                            "Initaiala", "Prenume", "CNP", "Cod sex", "Cod", "Denumire",
                                            "Data nasterii", "MENTIUNI", "DECEDAT"}));
        // IDENTIFICARE has its header in row 2, unlike the other sheets checked here.
        QCOMPARE(header(2, 2).mid(0, 5),
                 QStringList({"LOCALITATEA", "TIP", "VOLUMUL", "POZITIA", "ROL unic"}));
        QCOMPARE(header(4, 1).mid(4, 4), QStringList({"ANUL", "01 TOTAL", "01 Localitate", "01 Alte loc."}));
    }

    void columnKinds_data()
    {
        // kind is the ColumnKind as an int. kept is the text ReadModelRow must store when the cell
        // is accepted.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("kept");
        using K = transfer::ColumnKind;
        QTest::newRow("C number as text") << int(K::Text) << QVariant(1234) << true << "1234";
        QTest::newRow("C trimmed") << int(K::Text) << QVariant("  Ulmilor ") << true << "Ulmilor";
        QTest::newRow("CO empty") << int(K::TextRequired) << QVariant("   ") << false << "";
        QTest::newRow("A a year of the list") << int(K::Year) << QVariant(2014) << true << "2014";
        QTest::newRow("A a year as text") << int(K::Year) << QVariant("2011") << true << "2011";
        QTest::newRow("A before the list") << int(K::Year) << QVariant(2009) << false << "";
        QTest::newRow("A empty") << int(K::Year) << QVariant("") << false << "";
        QTest::newRow("D text") << int(K::Date) << QVariant("03.04.1982") << true << "03.04.1982";
        // Read as a spreadsheet day serial, 30000 days after 30.12.1899 is 18.02.1982.
        QTest::newRow("D serial") << int(K::Date) << QVariant(30000) << true << "18.02.1982";
        // An unreadable date is accepted and stored empty, while an unreadable or negative plain
        // number is stored as 0.
        QTest::newRow("D unreadable") << int(K::Date) << QVariant("ieri") << true << "";
        QTest::newRow("N decimal comma") << int(K::Number) << QVariant("1,25") << true << "1.25";
        QTest::newRow("N negative") << int(K::Number) << QVariant(-3) << true << "0";
        QTest::newRow("N unreadable") << int(K::Number) << QVariant("mult") << true << "0";
        // The widest numeric column holds 12 digits: a larger number is refused, never kept as 0.
        QTest::newRow("N largest kept")
            << int(K::Number) << QVariant(999999999999.0) << true << "999999999999";
        // 1e12 is 1000000000000, one digit more than the 12 the widest column holds.
        QTest::newRow("N 13 digits") << int(K::Number) << QVariant(1e12) << false << "";
        QTest::newRow("N 13 digits as text") << int(K::Number) << QVariant("1000000000000") << false << "";
        QTest::newRow("NO far too large") << int(K::NumberRequired) << QVariant(1e300) << false << "";
        // A required number accepts 0 but refuses negatives, unlike a plain Number, which turns -3
        // into 0.
        QTest::newRow("NO zero") << int(K::NumberRequired) << QVariant(0) << true << "0";
        QTest::newRow("NO negative") << int(K::NumberRequired) << QVariant(-1) << false << "";
        QTest::newRow("NO text") << int(K::NumberRequired) << QVariant("unu") << false << "";
        QTest::newRow("NO empty") << int(K::NumberRequired) << QVariant("") << false << "";
        // A register type must be a whole number, and 4 is accepted while 5 is refused.
        QTest::newRow("T 4") << int(K::RegisterType) << QVariant(4) << true << "4";
        QTest::newRow("T 5") << int(K::RegisterType) << QVariant(5) << false << "";
        QTest::newRow("T not whole") << int(K::RegisterType) << QVariant(1.5) << false << "";
    }

    void columnKinds()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, cell);
        QFETCH(bool, accepted);
        QFETCH(QString, kept);
        // The cell in column B of VOLUME, a text beside it so the row is not blank.
        model::Book book(m_root.filePath("kinds.xlsx"));
        // Writes "x" in column A and the cell under test in column B of row 2 on sheet 1.
        book.put(1, 2, {"x", cell});
        QVERIFY(book.save());
        const auto reader = sheets::openWorkbook(book.path(), nullptr);
        QVERIFY(reader);
        // A two-column layout on the VOLUME sheet, whose second column has the kind under test. A
        // refusal names that column by its header text, Cod fiscal.
        const transfer::ModelSheet layout{1, 1, 2, {transfer::ColumnKind::Text, transfer::ColumnKind(kind)}};
        QStringList values;
        QString error;
        // Row 2 is read, and values receives one text per column, so the kept value is at index 1.
        const transfer::RowRead read = transfer::ReadModelRow(*reader, layout, 2, &values, &error);
        QCOMPARE(read == transfer::RowRead::Read, accepted);
        if (accepted) {
            QCOMPARE(values.value(1), kept);
        } else {
            QCOMPARE(error, QString("Eroare la Foaia de lucru VOLUME Linia 2, Coloana Cod fiscal !"));
        }
    }

    // A full import of the standard workbook into a register that already has data. It checks the
    // counts, the observations, the copied and derived values, the old folder kept as DataBAK, and
    // what the council's folder must keep.
    void importsTheRegister()
    {
        const QString program = newProgram();
        const QString data = QDir(program).filePath("Data");
        const QMap<QString, QByteArray> before = folderContents(data);
        const QString workbook = standardBook(program);
        QVERIFY(!workbook.isEmpty());

        const transfer::ModelImportResult result = transfer::ImportFromModel(optionsFor(program, workbook));
        QVERIFY2(result.done, qPrintable(result.message));
        QCOMPARE(result.message, QString("Importul s-a efectuat cu succes!"));
        QCOMPARE(result.volumes, 1);
        QCOMPARE(result.positions, 2);
        QCOMPARE(result.members, 3);
        // A malformed CNP is only reported, and its member is still imported with CNP 123.
        QCOMPARE(result.observations, QStringList{"Cap.1 CNP incorect la linia 5!"});
        // The previous register is DataBAK, as it was.
        QCOMPARE(folderContents(QDir(program).filePath("DataBAK")), before);

        dbase::Database db;
        QVERIFY(db.open(data));
        QCOMPARE(
            fixture::rows(db, "SELECT IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART FROM VOLUME"),
            QStringList{"1|ARINI|1|12345|1|100|1"});
        // NUME1 is built from surname, initial with a dot and given names, as in "POPESCU I. Ion
        // Vasile". Position 2 keeps its address fields.
        QCOMPARE(fixture::rows(db, "SELECT IDID, POZ, ROL, PAG, ANULAT, NUME1, STRADA1, NR1, CODEXPL1, CNP1, "
                                   "JUD2, LOC2 FROM IDENTIFICARE ORDER BY IDID"),
                 QStringList({"1|1|55|0|NU|POPESCU I. Ion Vasile|Ulmilor|12|AB12|1800101221144|~|~",
                              "2|2|0|0|NU|~|Teilor|~|~|~|Brasov|Codlea"}));
        // The code's sex and birth date win over the sheet's; the standard
        // kinship texts replace those of codes 1 to 3.
        QCOMPARE(
            fixture::rows(db, "SELECT IDID, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, "
                              "DATAN, MENTIUNI FROM CAP1 WHERE ANUL = 2012 ORDER BY IDID, RAND"),
            QStringList({"1|1|NU|POPESCU|I|Ion Vasile|1800101221144|1|1|cap de gospodarie|1980-01-01|primar",
                         "1|2|NU|POPESCU|~|Maria|~|2|2|sot/sotie|1982-04-03|~",
                         "1|3|DA|POPESCU|~|Dan|123|1|4|nepot|~|~",
                         "2|1|NU|~|~|~|~|1|1|cap de gospodarie|~|~"}));
        // Rows of other years may exist, but only the 2012 rows carry names.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM CAP1 WHERE ANUL <> 2012 AND NUME <> ''"),
                 QStringList{"0"});
        // Code 9 inside the built-up area, the others outside; totals summed again.
        QCOMPARE(fixture::rows(db,
                               "SELECT TOT1, LOC1, EXTRA1, INTRA1, TOT9, LOC9, ALTE9, INTRA9, EXTRA9, TOT10, "
                               "LOC10, INTRA10, EXTRA10, TOT18 FROM CAP2A WHERE IDID = 1 AND ANUL = 2011"),
                 QStringList{"15000|15000|15000|0|2500|2000|500|2000|0|17500|17000|2000|15000|17500"});
        QCOMPARE(fixture::rows(db, "SELECT ANUL, S1, S17 FROM CAP3 WHERE IDID = 1 AND S1 <> 0"),
                 QStringList{"2011|17000|17000"});
        QCOMPARE(fixture::rows(db, "SELECT S1, S2, S3 FROM CAP11 WHERE IDID = 1 AND ANUL = 2010"),
                 QStringList{"8550|2|1975"});
        // The import writes one log row with the user tag from the options.
        QCOMPARE(fixture::rows(db, "SELECT IDLOG, ACTIUNE, UTILIZATOR FROM LOG"),
                 QStringList{"1|Preluare date din Excel!|test - clerk"});

        // The settings and files of the council stay; the counters follow the new register.
        const store::SettingsLocation where{data, {}};
        QCOMPARE(store::ReadSetting(where, "CONST", "COMUNA"), QString("Arini"));
        QVERIFY(store::CheckAdminPassword(where, "parola"));
        QVERIFY(!store::CheckAdminPassword(where, ""));
        // Both counters read 3 after the import, no longer the old IDVOL 10.
        QCOMPARE(store::PeekId(where, "IDVOL"), 3);
        QCOMPARE(store::PeekId(where, "IDID"), 3);
        // The template written by makeRegister must come through the import byte for byte.
        QCOMPARE(fixture::readFile(QDir(data).filePath("ModelOpis.xlsx")), QByteArray("the council's own"));
        // No work folder is left behind.
        QCOMPARE(QDir(QDir(program).filePath("Temp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A legacy .xls workbook from the fixtures must import the same way. Its positions are 7 and
    // 8, and the second has no birth date.
    void xlsWrittenByAnotherProgram()
    {
        const QString program = newProgram();
        const transfer::ModelImportResult result = transfer::ImportFromModel(
            optionsFor(program, QStringLiteral(ZAVOK_FIXTURES "/transfer/model_filled.xls")));
        QVERIFY2(result.done, qPrintable(result.message));
        QCOMPARE(result.positions, 2);
        QCOMPARE(result.members, 3);
        dbase::Database db;
        QVERIFY(db.open(QDir(program).filePath("Data")));
        QCOMPARE(fixture::rows(db,
                               "SELECT I.POZ, I.ROL, I.NUME1, C.CODSEX, C.DATAN FROM IDENTIFICARE I, CAP1 C "
                               "WHERE C.IDID = I.IDID AND C.ANUL = 2012 AND C.RAND = 1 ORDER BY I.POZ"),
                 QStringList({"7|101|IONESCU Ana Maria|2|1985-03-15", "8|102|POP D. Ion|1|~"}));
        // TOT1 12500 is LOC1 10000 plus ALTE1 2500.
        QCOMPARE(fixture::rows(db, "SELECT TOT1, LOC1, ALTE1 FROM CAP2A WHERE TOT1 <> 0"),
                 QStringList{"12500|10000|2500"});
        QCOMPARE(fixture::rows(db, "SELECT ANUL, S1, S2, S3 FROM CAP11 WHERE S1 <> 0"),
                 QStringList{"2011|9550|2|1978"});
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("workbook");
        // An empty workbook path means the standard book is built with this single edit applied.
        QTest::addColumn<QVariantList>("edits"); // sheet, row, first column, values
        QTest::addColumn<QString>("message");
        const QString standard;
        QTest::newRow("22 sheets") << QStringLiteral(ZAVOK_FIXTURES "/transfer/model_22_sheets.xlsx")
                                   << QVariantList{} << "Fisierul indicat nu contine 23 de pagini!";
        // A file that is not a workbook at all is refused with this fixed message.
        QTest::newRow("not a workbook") << QStringLiteral(ZAVOK_FIXTURES "/transfer/make_model_fixtures.py")
                                        << QVariantList{} << "Fisierul indicat este deschis deja!";
        // Row 3 holds only TIP 5 in column D, and the row is refused at that column rather than
        // skipped as blank.
        QTest::newRow("a row with only TIP 5") << standard << QVariantList{1, 3, 4, QVariantList{5}}
                                               << "Eroare la Foaia de lucru VOLUME Linia 3, Coloana TIP !";
        // Row 6 repeats volume 1 of the locality in lower case. The message shows ARINI, so
        // locality names are compared in upper case.
        QTest::newRow("volume twice")
            << standard << QVariantList{1, 6, 1, QVariantList{"C", "1", "arini", 1, "", 1, 3}}
            << "Loc. ARINI, TIP 1, Volumul 1 APARE DE 2 ori!";
        QTest::newRow("identification names its header in row 2")
            << standard << QVariantList{2, 5, 4, QVariantList{-2}}
            << "Eroare la Foaia de lucru IDENTIFICARE Linia 5, Coloana POZITIA !";
        QTest::newRow("volume not declared")
            << standard << QVariantList{2, 5, 3, QVariantList{7}}
            << "Eroare la Foaia de lucru IDENTIFICARE Linia 5: Volumul nu este declarat la Volume!";
        // Setting position 1 on row 5 repeats the first position of the same locality, type and
        // volume.
        QTest::newRow("position twice") << standard << QVariantList{2, 5, 4, QVariantList{1}}
                                        << "Eroare la Foaia de lucru IDENTIFICARE!\r Aveti linii dublate, cu "
                                           "aceeasi localitate, tip, volum "
                                           "si pozitie!";
        QTest::newRow("member of no household")
            << standard << QVariantList{3, 3, 4, QVariantList{3}}
            << "Eroare la Foaia de lucru CAP1 Linia 3: Volumul nu este declarat la Volume!";
        QTest::newRow("member without kinship text")
            << standard << QVariantList{3, 3, 12, QVariantList{""}}
            << "Eroare la Foaia de lucru CAP1 Linia 3, Coloana Denumire !";
        QTest::newRow("member row number twice")
            << standard << QVariantList{3, 5, 5, QVariantList{2}}
            << "Eroare la Foaia de lucru CAP1 Linia 5, Coloana Cod rand !";
        QTest::newRow("land of a year outside the list")
            << standard << QVariantList{4, 3, 5, QVariantList{2015}}
            << "Eroare la Foaia de lucru CAP2A Linia 3, Coloana ANUL !";
        // A value 0.0001 away from the other figures in the row is refused. The total is checked
        // to that precision.
        QTest::newRow("land total one square metre off")
            << standard << QVariantList{4, 3, 6, QVariantList{1.5001}}
            << "Eroare la Foaia de lucru CAP2A Linia 3, Totalul la Cod Rand 1 !";
        QTest::newRow("land code 4 below 5 + 6")
            << standard << QVariantList{4, 3, 15, QVariantList{1, 1, 0, 0.6, 0.6, 0, 0.5, 0.5}}
            << "Eroare la Foaia de lucru CAP2A Linia 3, Cod Rand 4 mai mic decat Rand 5 + 6 !";
        QTest::newRow("land code 7 below 8")
            << standard << QVariantList{4, 3, 24, QVariantList{0, 0, 0, 0.1, 0.1}}
            << "Eroare la Foaia de lucru CAP2A Linia 3, Cod Rand 7 mai mic decat Rand 8 !";
        QTest::newRow("land code 11 below 12")
            << standard << QVariantList{4, 3, 36, QVariantList{0, 0, 0, 0.1, 0.1}}
            << "Eroare la Foaia de lucru CAP2A Linia 3, Cod Rand 11 mai mic decat Rand 12 !";
        // Beyond any column: refused at the cell, before areas of that size are added up.
        QTest::newRow("land area beyond any column")
            << standard << QVariantList{4, 3, 6, QVariantList{1e300, 1e300, 1e300}}
            << "Eroare la Foaia de lucru CAP2A Linia 3, Coloana 01 TOTAL !";
        QTest::newRow("building area beyond any column")
            << standard << QVariantList{21, 2, 6, QVariantList{1e300}}
            << "Eroare la Foaia de lucru CAP11 Linia 2, Coloana 01 a) Suprafata construita (m.p.) !";
        QTest::newRow("wall material")
            << standard << QVariantList{21, 2, 10, QVariantList{6}}
            << "Eroare la Foaia de lucru CAP11 Linia 2, Cod Rand 2, Cod material incorect !";
        QTest::newRow("year of construction")
            << standard << QVariantList{21, 2, 14, QVariantList{2015}}
            << "Eroare la Foaia de lucru CAP11 Linia 2, Cod Rand 3, Anul constructiei !";
    }

    // Builds the workbook for the row if needed, then requires a refusal with the exact message,
    // an unchanged Data folder and no DataBAK.
    void refusals()
    {
        QFETCH(QString, workbook);
        QFETCH(QVariantList, edits);
        QFETCH(QString, message);
        const QString program = newProgram();
        const QString data = QDir(program).filePath("Data");
        const QMap<QString, QByteArray> before = folderContents(data);
        if (workbook.isEmpty()) {
            model::Book book(QDir(program).filePath("model.xlsx"));
            model::fillStandard(book);
            // put takes the values before the first column, unlike the order of the edits list.
            book.put(edits.at(0).toInt(), edits.at(1).toInt(), edits.at(3).toList(), edits.at(2).toInt());
            QVERIFY(book.save());
            workbook = book.path();
        }
        const transfer::ModelImportResult result = transfer::ImportFromModel(optionsFor(program, workbook));
        QVERIFY(!result.done);
        QCOMPARE(result.message, message);
        QCOMPARE(folderContents(data), before);
        QVERIFY(!QFileInfo::exists(QDir(program).filePath("DataBAK")));
    }

    void failureHalfWayChangesNothing_data()
    {
        // Each ImportStep at which the import is stopped, from before any data up to after the new
        // register is complete.
        QTest::addColumn<int>("step");
        using S = transfer::ImportStep;
        QTest::newRow("before the volumes") << int(S::Volumes);
        QTest::newRow("after the volumes and positions") << int(S::Members);
        QTest::newRow("after the land") << int(S::Buildings);
        QTest::newRow("all imported, not committed") << int(S::Finish);
        QTest::newRow("committed, not in place") << int(S::Swap);
    }

    void failureHalfWayChangesNothing()
    {
        QFETCH(int, step);
        const QString program = newProgram();
        const QString data = QDir(program).filePath("Data");
        const QMap<QString, QByteArray> before = folderContents(data);
        transfer::ModelImportOptions options = optionsFor(program, standardBook(program));
        // proceed returns false only at the chosen step. The import must then give up with a
        // generic message and leave no trace.
        options.proceed = [step](transfer::ImportStep at) { return int(at) != step; };
        const transfer::ModelImportResult result = transfer::ImportFromModel(options);
        QVERIFY(!result.done);
        QCOMPARE(result.message, QString("Problema de preluare!"));
        QCOMPARE(folderContents(data), before);
        QVERIFY(!QFileInfo::exists(QDir(program).filePath("DataBAK")));
        QCOMPARE(QDir(QDir(program).filePath("Temp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The kill cases use the same steps as the stopped ones.
    void killedImportChangesNothing_data() { failureHalfWayChangesNothing_data(); }

    // The import runs in a child process killed at the step. Data must be unchanged even before
    // any recovery, RecoverFolderSwap must clear what was left beside it, and a new import must
    // then succeed with the original register as DataBAK.
    void killedImportChangesNothing()
    {
        QFETCH(int, step);
        const QString program = newProgram();
        const QString data = QDir(program).filePath("Data");
        const QMap<QString, QByteArray> before = folderContents(data);
        const QString workbook = standardBook(program);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "killedImport", program, workbook, QString::number(step)});
        // Waits up to 60 seconds for the child. A SIGKILL death shows up as a crash exit.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(folderContents(data), before);
        // Opened again, the folder has nothing of the killed import beside it.
        transfer::RecoverFolderSwap(data, program);
        QStringList beside = QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Temp is left out of the comparison, so only Data and the workbook may remain in the
        // program folder.
        beside.removeAll("Temp");
        QCOMPARE(beside, QStringList({"Data", "model.xlsx"}));
        // The next import is not hindered by what the killed one left.
        const transfer::ModelImportResult result = transfer::ImportFromModel(optionsFor(program, workbook));
        QVERIFY2(result.done, qPrintable(result.message));
        QCOMPARE(folderContents(QDir(program).filePath("DataBAK")), before);
    }
};

ZAVOK_TEST(ExcelImportTest)

#include "excel_import_test.moc"
