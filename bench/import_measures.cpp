/*
 * Times B19. Our register's volumes and positions, and the year-2010 members, land and buildings,
 * are written into the empty import model workbook. An empty data folder is then created, and the
 * program's model import is run on it. The workbook writing is timed but reported apart from the
 * import. The import's clock and processor times are printed with the counts it returns and
 * checked against a 60 second target. The scratch folder is cleared before the run and again after
 * the result line.
 */
#include "import_measures.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "sheets/xlsx_workbook.h"
#include "store/schema_setup.h"
#include "transfer/excel_model.h"
#include "transfer/import_excel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <array>
#include <cstdio>
#include <ctime>

namespace bench {

namespace {

class ModelWriter
{
public:
    // Writes cells through the workbook it holds by reference, so the workbook must outlive the
    // writer.
    explicit ModelWriter(sheets::XlsxWorkbook& book) : m_book(book) {}

    void text(int sheet, int row, int column, const QVariant& value)
    {
        // Text is trimmed, and a blank value leaves the cell untouched, so empty dBase fields give
        // empty cells; numbers are always written, zero included.
        const QString text = value.toString().trimmed();
        if (!text.isEmpty()) {
            m_book.setText(sheet, row, column, text);
        }
    }
    void number(int sheet, int row, int column, double value) { m_book.setNumber(sheet, row, column, value); }

private:
    sheets::XlsxWorkbook& m_book;
};

// The register of year 2010 written into the empty model, as a council
// would fill it. Land is written consistent (totals, and the sub-rows left
// at 0) so that every row passes the checks.
bool writeModel(dbase::Database& db, const QString& path, int* households, QString* error)
{
    // Any earlier workbook is removed so that the empty model is written afresh.
    QFile::remove(path);
    if (!transfer::WriteEmptyModel(path, error)) {
        return false;
    }
    sheets::XlsxWorkbook book;
    if (!book.open(path, error)) {
        return false;
    }
    ModelWriter w(book);
    // Volumes start at row 2 of sheet 1, one row per volume; columns 1 and 2 get fixed text and
    // the rest get the volume's fields.
    int row = 2;
    dbase::Query volumes =
        db.query(QStringLiteral("SELECT LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE FROM VOLUME"));
    if (!volumes.exec()) {
        *error = volumes.lastError();
        return false;
    }
    while (volumes.next()) {
        w.text(1, row, 1, QStringLiteral("Comuna"));
        w.text(1, row, 2, QStringLiteral("123"));
        w.text(1, row, 3, volumes.value(0));
        w.number(1, row, 4, volumes.value(1).toDouble());
        w.text(1, row, 5, volumes.value(2));
        w.number(1, row, 6, volumes.value(3).toDouble());
        w.number(1, row, 7, volumes.value(4).toDouble());
        ++row;
    }
    // These four key columns head every later query, so value(0) to value(3) are always LOCALIT,
    // TIPRA, VOLUM and POZ.
    const QString key = QStringLiteral("V.LOCALIT, V.TIPRA, V.VOLUM, I.POZ");
    const QString from = QStringLiteral(" FROM VOLUME V, IDENTIFICARE I WHERE V.IDVOL = I.IDVOL");
    const QStringList fields = transfer::IdentificationModelFields();
    // Selects the key, then ROL, then the model's identification fields in the order
    // IdentificationModelFields gives, each prefixed with I.
    dbase::Query positions = db.query(QStringLiteral("SELECT ") + key + QStringLiteral(", I.ROL, I.") +
                                      fields.join(QStringLiteral(", I.")) + from);
    if (!positions.exec()) {
        *error = positions.lastError();
        return false;
    }
    // Column 1 takes the locality as text, and columns 2 to 4 take the type, volume and position
    // as numbers.
    const auto keys = [&w](int sheet, int row, dbase::Query& q) {
        w.text(sheet, row, 1, q.value(0));
        for (int column = 1; column < 4; ++column) {
            w.number(sheet, row, column + 1, q.value(column).toDouble());
        }
    };
    // Positions start at row 3 of sheet 2; ROL goes in column 5 and the identification fields from
    // column 6 on, with field i in column 6 + i.
    row = 3;
    while (positions.next()) {
        keys(2, row, positions);
        w.text(2, row, 5, positions.value(4));
        for (int i = 0; i < fields.size(); ++i) {
            w.text(2, row, 6 + i, positions.value(5 + i));
        }
        ++row;
    }
    *households = row - 3;
    // Members of 2010 joined to their household.
    dbase::Query members =
        db.query(QStringLiteral("SELECT ") + key +
                 QStringLiteral(", C.RAND, C.NUME, C.INIT, C.PRENUME, C.CNP, C.CODSEX, C.COD, C.DENUM, "
                                "C.DATAN, C.MENTIUNI, C.DECEDAT FROM VOLUME V, IDENTIFICARE I, CAP1 C "
                                "WHERE V.IDVOL = I.IDVOL AND C.IDID = I.IDID AND C.ANUL = 2010"));
    if (!members.exec()) {
        *error = members.lastError();
        return false;
    }
    // Members start at row 2 of sheet 3. RAND goes as a number in column 5, and NUME, INIT,
    // PRENUME and CNP as text in columns 6 to 9. CODSEX goes in 10, COD as a number in 11 and
    // DENUM in 12. The birth date goes in 13, MENTIUNI in 14 and DECEDAT in 15.
    row = 2;
    while (members.next()) {
        keys(3, row, members);
        w.number(3, row, 5, members.value(4).toDouble());
        for (int column = 6; column <= 9; ++column) {
            w.text(3, row, column, members.value(column - 1));
        }
        w.text(3, row, 10, members.value(9));
        w.number(3, row, 11, members.value(10).toDouble());
        // A blank DENUM is written as a dash rather than left empty.
        w.text(3, row, 12,
               members.value(11).toString().trimmed().isEmpty() ? QStringLiteral("-") : members.value(11));
        const QDate born = members.value(12).toDate();
        // A missing or invalid birth date leaves column 13 empty; a valid one is written as
        // dd.MM.yyyy, so the 3rd of March 1975 becomes 03.03.1975.
        if (born.isValid()) {
            w.text(3, row, 13, born.toString(QStringLiteral("dd.MM.yyyy")));
        }
        w.text(3, row, 14, members.value(13));
        w.text(3, row, 15, members.value(14));
        ++row;
    }
    dbase::Query land =
        db.query(QStringLiteral("SELECT ") + key +
                 QStringLiteral(", A.LOC1, A.ALTE1, A.LOC2, A.LOC3, A.LOC4, A.LOC7, A.LOC9, A.LOC11, "
                                "A.LOC13 FROM VOLUME V, IDENTIFICARE I, CAP2A A WHERE V.IDVOL = "
                                "I.IDVOL AND A.IDID = I.IDID AND A.ANUL = 2010"));
    if (!land.exec()) {
        *error = land.lastError();
        return false;
    }
    // Land starts at row 3 of sheet 4, with the year 2010 in column 5.
    row = 3;
    while (land.next()) {
        keys(4, row, land);
        w.number(4, row, 5, 2010);
        // LOC and ALTE per code, in square metres.
        std::array<std::array<qint64, 2>, 19> area{};
        // Index 0 and the codes not read stay 0; only code 1 gets both LOC and ALTE, while the
        // seven other codes read take LOC alone.
        area[1] = {land.value(4).toLongLong(), land.value(5).toLongLong()};
        const std::array<int, 7> codes{2, 3, 4, 7, 9, 11, 13};
        for (size_t i = 0; i < codes.size(); ++i) {
            area[size_t(codes[i])][0] = land.value(6 + int(i)).toLongLong();
        }
        for (int c = 0; c < 2; ++c) {
            // Code 10 sums codes 1, 2, 3, 4, 7 and 9, code 17 sums 11 and 13, and code 18 adds 10
            // and 17, separately for LOC and ALTE, so each total equals its parts.
            area[10][size_t(c)] = area[1][size_t(c)] + area[2][size_t(c)] + area[3][size_t(c)] +
                                  area[4][size_t(c)] + area[7][size_t(c)] + area[9][size_t(c)];
            area[17][size_t(c)] = area[11][size_t(c)] + area[13][size_t(c)];
            area[18][size_t(c)] = area[10][size_t(c)] + area[17][size_t(c)];
        }
        for (int code = 1; code <= 18; ++code) {
            const auto& a = area[size_t(code)];
            // Each code takes three columns starting at 6 + (code - 1) * 3: the LOC plus ALTE
            // total, then LOC, then ALTE, in hectares. Code 1 with LOC1 25000 and ALTE1 5000
            // writes 3.0, 2.5 and 0.5 to columns 6 to 8, and code 18 ends at column 59.
            const int column = 6 + (code - 1) * 3;
            w.number(4, row, column, double(a[0] + a[1]) / 10000.0);
            w.number(4, row, column + 1, double(a[0]) / 10000.0);
            w.number(4, row, column + 2, double(a[1]) / 10000.0);
        }
        ++row;
    }
    dbase::Query buildings =
        db.query(QStringLiteral("SELECT ") + key +
                 QStringLiteral(", B.S1, B.S13 FROM VOLUME V, IDENTIFICARE I, CAP11 B WHERE "
                                "V.IDVOL = I.IDVOL AND B.IDID = I.IDID AND B.ANUL = 2010"));
    if (!buildings.exec()) {
        *error = buildings.lastError();
        return false;
    }
    // Buildings go on sheet 21 from row 2: the year in column 5, S1 and S13 divided by 100 in
    // columns 6 and 18, and the fixed values 2 and 1980 in columns 7 and 8.
    row = 2;
    while (buildings.next()) {
        keys(21, row, buildings);
        w.number(21, row, 5, 2010);
        w.number(21, row, 6, buildings.value(4).toDouble() / 100.0);
        w.number(21, row, 7, 2);
        w.number(21, row, 8, 1980);
        w.number(21, row, 18, buildings.value(5).toDouble() / 100.0);
        ++row;
    }
    // Nothing written above reaches the file until this save, so any earlier failure leaves only
    // the empty model on disk.
    return book.save(path, error);
}

} // namespace

void runImportMeasures(dbase::Database& ours, const QString& scratch)
{
    // Clearing scratch first means the data folder starts empty even when an earlier run left
    // files behind.
    QDir(scratch).removeRecursively();
    const QString program = QDir(scratch).filePath(QStringLiteral("program"));
    const QString data = QDir(program).filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    const QString workbook = QDir(scratch).filePath(QStringLiteral("model.xlsx"));
    QString error;
    int households = 0;
    QElapsedTimer timer;
    timer.start();
    if (!writeModel(ours, workbook, &households, &error)) {
        std::printf("B19 import-excel: failed; the model could not be written: %s\n", qPrintable(error));
        return;
    }
    // Seconds spent writing the workbook; they are reported but not counted in the import time.
    const double writing = double(timer.nsecsElapsed()) / 1e9;
    {
        // The Database exists only in this block, so it is gone before the import opens the data
        // folder itself.
        dbase::Database db;
        QStringList damaged;
        if (!db.open(data) || !store::CreateDatabase(db, &damaged, &error)) {
            std::printf("B19 import-excel: failed; %s\n", qPrintable(error));
            return;
        }
    }
    transfer::ModelImportOptions options;
    options.workbook = workbook;
    options.dataDir = data;
    options.programDir = program;
    options.machineDir = scratch;
    options.userTag = QStringLiteral("bench");
    timer.restart();
    // The processor time too: on a machine shared with other work the
    // clock time says more about the others than about the import.
    const std::clock_t cpuStart = std::clock();
    const transfer::ModelImportResult result = transfer::ImportFromModel(options);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // std::clock counts this process's processor time, which dividing by CLOCKS_PER_SEC turns into
    // seconds.
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (!result.done) {
        // Carriage returns in the import's message become spaces, so the report stays on one line.
        std::printf("B19 import-excel: failed; %s\n",
                    qPrintable(QString(result.message).replace(u'\r', u' ')));
    } else {
        // The 60 second target is judged on clock time, not processor time, and the workbook size
        // is given in units of 1024 × 1024 bytes.
        std::printf(
            "B19 import-excel: ours %.2f s (processor %.2f s) for %d households (%d positions, %d members; "
            "model of %.1f MB written in %.1f s), target < 60 s: %s\n",
            seconds, cpu, households, result.positions, result.members,
            double(QFileInfo(workbook).size()) / (1024.0 * 1024.0), writing, seconds < 60 ? "met" : "MISSED");
    }
    std::fflush(stdout);
    QDir(scratch).removeRecursively();
}

} // namespace bench
