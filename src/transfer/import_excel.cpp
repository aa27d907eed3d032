/*
 * Imports the model workbook into a new database built inside FolderSwap's staging folder, then
 * swaps that folder into the data folder's place. ModelImport walks kSheets in a fixed order: each
 * SheetReader's begin prepares statements, readSheet checks every row with ReadModelRow and hands
 * it to take, and end runs checks over the whole sheet. The sheets share state: volumes found on
 * VOLUME let IDENTIFICARE rows be placed, and households made there let CAP1, CAP2A and CAP11 rows
 * find their IDID. All writes run in one transaction, and the proceed callback can stop the run
 * before each step and before the swap.
 */
#include "transfer/import_excel.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/cnp.h"
#include "register/positions.h"
#include "register/volumes.h"
#include "sheets/workbook_reader.h"
#include "store/change_log.h"
#include "store/identifiers.h"
#include "store/schema.h"
#include "store/schema_setup.h"
#include "transfer/backup.h"
#include "transfer/excel_model.h"
#include "transfer/folder_swap.h"
#include "transfer/import_excel_folder.h"

#include <QDate>
#include <QHash>
#include <array>
#include <cmath>
#include <memory>

namespace transfer {

namespace {

const QString kTitle = QStringLiteral("Import Baza din Excel");
// The start of every failure from the engine, and the whole message when the proceed callback
// stops the run.
const QString kInterrupted = QStringLiteral("Problema de preluare!");

// A household named as the sheets name it.
QString householdKey(const QString& locality, qint64 type, qint64 volume, qint64 position = 0)
{
    // Tab-separated, locality upper-cased, so "abc" and "ABC" name one household; a volume's key
    // has position 0, such as "ABC\t1\t3\t0".
    return locality.toUpper() + u'\t' + QString::number(type) + u'\t' + QString::number(volume) + u'\t' +
           QString::number(position);
}

qint64 whole(const QString& number)
{
    // Rounds to the nearest whole, halves away from zero: "12.5" gives 13.
    return qint64(std::llround(number.toDouble()));
}

// Hectares as whole square metres.
qint64 squareMetres(const QString& hectares)
{
    // "1.2345" gives 12345; values stay below kNumberLimit, so the product fits in 64 bits.
    return qint64(std::llround(hectares.toDouble() * 10000.0));
}

// Declared ahead so SheetReader can hold pointers to its members.
class ModelImport;

// How one sheet of the model is read: the step it is, its layout, the
// caption of its progress ("%1 / %2" filled with the rows done and the
// rows in all when it shows them), and the import's members that prepare
// its statements, take each row and close the sheet.
struct SheetReader
{
    ImportStep step;
    // Called anew by readSheet for each run of the sheet.
    ModelSheet (*layout)();
    const char* caption;
    bool (ModelImport::*begin)();
    bool (ModelImport::*take)(const ModelSheet& layout, int row, const QStringList& values);
    bool (ModelImport::*end)();
};

class ModelImport
{
public:
    // m_where points the store's calls at the work folder, so volumes, counters and the log are
    // written there and not in the live data folder.
    ModelImport(const ModelImportOptions& options, const sheets::WorkbookReader& book, const QString& work)
        : m_options(options), m_book(book), m_where{work, options.machineDir}
    {
    }

    // The steps inside the work folder; false with m_error set.
    bool run();

    // Counts grow as rows are taken; ImportFromModel copies this after run.
    ModelImportResult result;
    QString m_error;

private:
    // The order matters: VOLUME fills m_volumes before IDENTIFICARE needs it, and IDENTIFICARE
    // fills m_households before the chapter sheets look households up.
    static const std::array<SheetReader, 5> kSheets;

    bool step(ImportStep step);
    bool readSheet(const SheetReader& reader);
    // Stands in for a begin or end that a sheet does not need.
    bool none() { return true; }

    bool volume(const ModelSheet& layout, int row, const QStringList& values);
    bool volumesRead();
    bool identificationBegin();
    bool identification(const ModelSheet& layout, int row, const QStringList& values);
    bool membersBegin();
    bool member(const ModelSheet& layout, int row, const QStringList& values);
    bool membersEnd();
    bool landBegin();
    bool land(const ModelSheet& layout, int row, const QStringList& values);
    bool buildingsBegin();
    bool building(const ModelSheet& layout, int row, const QStringList& values);
    bool finish();
    // The IDID of the household a row names; 0 with the error set when there is none.
    qint64 household(const QStringList& values, int sheet, int row);
    bool engineFailed(const QString& message);
    bool prepared(std::initializer_list<const dbase::Query*> queries);
    void report(const QString& caption, int done, int total) const;

    // Held by reference: ImportFromModel keeps options and the workbook alive for the import's
    // whole life.
    const ModelImportOptions& m_options;
    const sheets::WorkbookReader& m_book;
    store::SettingsLocation m_where;
    dbase::Database m_db;                // before the statements, so that they go first
    QHash<QString, qint64> m_volumes;    // locality, type, volume -> IDVOL
    // A count above 1 is refused by volumesRead once the whole sheet is read.
    QHash<QString, int> m_volumeRows;    // locality, type, volume -> rows naming it
    QStringList m_volumeOrder;           // the volumes in the order of their first row
    QHash<QString, qint64> m_households; // locality, type, volume, position -> IDID
    QHash<qint64, int> m_types;          // IDID -> register type
    QHash<qint64, QList<qint64>>
        m_taken;           // IDID -> member rows given: a number twice would make two members one
    qint64 m_nextIdid = 0; // the counter, taken once per run and written back at the end
    // Made in identificationBegin and released in run before the database closes.
    std::unique_ptr<reg::PositionWriter> m_positions;
    // Shared by IDENTIFICARE, CAP2A and CAP11: each begin prepares it anew, replacing the previous
    // sheet's statement.
    dbase::Query m_update;
    dbase::Query m_head;
    dbase::Query m_other;
    dbase::Query m_name;
    dbase::Query m_use;
};

// Only the identification caption holds "%1 / %2" and so shows the rows done and the rows in all.
const std::array<SheetReader, 5> ModelImport::kSheets{{
    {ImportStep::Volumes, VolumeSheet, "Preluare Volume...", &ModelImport::none, &ModelImport::volume,
     &ModelImport::volumesRead},
    {ImportStep::Identification, IdentificationSheet, "Preluare Identificare: %1 / %2",
     &ModelImport::identificationBegin, &ModelImport::identification, &ModelImport::none},
    {ImportStep::Members, MembersSheet, "Preluare Cap.1...", &ModelImport::membersBegin, &ModelImport::member,
     &ModelImport::membersEnd},
    {ImportStep::Land, LandSheet, "Preluare Cap.2a)...", &ModelImport::landBegin, &ModelImport::land,
     &ModelImport::none},
    {ImportStep::Buildings, BuildingsSheet, "Preluare Cap.11...", &ModelImport::buildingsBegin,
     &ModelImport::building, &ModelImport::none},
}};

// The engine's text follows on a new line; an empty text leaves only kInterrupted.
bool ModelImport::engineFailed(const QString& message)
{
    m_error = kInterrupted + (message.isEmpty() ? QString() : QStringLiteral("\r") + message);
    return false;
}

// Stops at the first statement that failed to prepare, preferring its own error text and falling
// back to the database's.
bool ModelImport::prepared(std::initializer_list<const dbase::Query*> queries)
{
    for (const dbase::Query* query : queries) {
        if (!query->isValid()) {
            return engineFailed(query->lastError().isEmpty() ? m_db.lastError() : query->lastError());
        }
    }
    return true;
}

void ModelImport::report(const QString& caption, int done, int total) const
{
    if (m_options.progress) {
        m_options.progress(caption, done, total);
    }
}

bool ModelImport::step(ImportStep step)
{
    // Without a callback every step goes on.
    if (m_options.proceed && !m_options.proceed(step)) {
        m_error = kInterrupted;
        return false;
    }
    return true;
}

bool ModelImport::readSheet(const SheetReader& reader)
{
    const ModelSheet layout = reader.layout();
    const int last = m_book.lastRow(layout.sheet);
    // With last row 10 and data from row 3, total is 8; a sheet ending above its first data row
    // gives 0 and the loop does not run.
    const int total = qMax(0, last - layout.firstRow + 1);
    const QString caption = QString::fromLatin1(reader.caption);
    const bool counted = caption.contains(QLatin1String("%1"));
    QStringList values;
    for (int row = layout.firstRow; row <= last; ++row) {
        const int done = row - layout.firstRow + 1;
        // Reported for every row, blank ones too, before the row is read.
        report(counted ? caption.arg(done).arg(total) : caption, done, total);
        // A refusal's message is written straight into m_error.
        switch (ReadModelRow(m_book, layout, row, &values, &m_error)) {
        case RowRead::Blank:
            continue;
        case RowRead::Refused:
            return false;
        case RowRead::Read:
            break;
        }
        // The sheet's own handler through the member pointer; a false return ends the sheet and
        // the run.
        if (!(this->*reader.take)(layout, row, values)) {
            return false;
        }
    }
    return true;
}

bool ModelImport::run()
{
    QStringList damaged;
    QString error;
    // The schema is created in the work folder just opened; CreateDatabase's own error text is
    // preferred over the database's.
    if (!m_db.open(m_where.dataDir) || !store::CreateDatabase(m_db, &damaged, &error)) {
        return engineFailed(error.isEmpty() ? m_db.lastError() : error);
    }
    // One transaction: the work folder holds either the whole register or nothing.
    dbase::Transaction tx(m_db);
    if (!tx.isActive()) {
        return engineFailed(m_db.lastError());
    }
    // Each sheet in turn: the proceed check, its begin, its rows, its end; the first failure
    // leaves the transaction uncommitted and run returns false.
    for (const SheetReader& reader : kSheets) {
        if (!step(reader.step) || !(this->*reader.begin)() || !readSheet(reader) || !(this->*reader.end)()) {
            return false;
        }
    }
    if (!step(ImportStep::Finish) || !finish()) {
        return false;
    }
    if (!tx.commit()) {
        return engineFailed(m_db.lastError());
    }
    // The statements go before the folder is closed.
    m_positions.reset();
    // Each statement is replaced by an empty query, so none still holds the database when it
    // closes.
    for (dbase::Query* query : {&m_update, &m_head, &m_other, &m_name, &m_use}) {
        *query = dbase::Query();
    }
    m_db.close();
    return true;
}

bool ModelImport::volume(const ModelSheet&, int, const QStringList& values)
{
    const QString locality = values.at(2).toUpper();
    const int type = int(whole(values.at(3)));
    const qint64 volume = whole(values.at(5));
    QString error;
    // Column indices: 2 locality, 3 type, 4 the text passed on, 5 the volume number, 6 the first
    // number passed to InsertVolumeRow. A row is inserted even when its key repeats; the repeat is
    // refused later by volumesRead.
    const qint64 idvol = reg::InsertVolumeRow(m_db, m_where, whole(values.at(6)), 1, locality, type,
                                              values.at(4), volume, &error);
    if (idvol == 0) {
        return engineFailed(error);
    }
    const QString key = householdKey(locality, type, volume);
    // Only the first row's IDVOL is kept for a key, but every row adds to its count.
    if (!m_volumeRows.contains(key)) {
        m_volumeOrder << key;
        m_volumes.insert(key, idvol);
    }
    ++m_volumeRows[key];
    return true;
}

bool ModelImport::volumesRead()
{
    // Keys in the order of their first row, so the first repeated volume is the one reported;
    // three rows give "APARE DE 3 ori!".
    for (const QString& key : std::as_const(m_volumeOrder)) {
        if (m_volumeRows.value(key) > 1) {
            const QStringList parts = key.split(u'\t');
            m_error = QStringLiteral("Loc. ") + parts.at(0) + QStringLiteral(", TIP ") + parts.at(1) +
                      QStringLiteral(", Volumul ") + parts.at(2) + QStringLiteral(" APARE DE ") +
                      QString::number(m_volumeRows.value(key)) + QStringLiteral(" ori!");
            return false;
        }
    }
    return true;
}

bool ModelImport::identificationBegin()
{
    const QStringList fields = IdentificationModelFields();
    // Builds "UPDATE IDENTIFICARE SET STRADA1 = ?, NR1 = ?, ..." with one placeholder per field
    // and the IDID last.
    QString sql = QStringLiteral("UPDATE IDENTIFICARE SET ");
    for (int i = 0; i < fields.size(); ++i) {
        sql += (i ? QStringLiteral(", ") : QString()) + fields.at(i) + QStringLiteral(" = ?");
    }
    m_update = m_db.query(sql + QStringLiteral(" WHERE IDID = ?"));
    m_positions = std::make_unique<reg::PositionWriter>(m_db);
    // The work folder is this run's own: no other machine takes its numbers.
    m_nextIdid = store::PeekId(m_where, QStringLiteral("IDID"));
    return prepared({&m_update});
}

bool ModelImport::identification(const ModelSheet& layout, int row, const QStringList& values)
{
    // Column indices: 0 locality, 1 type, 2 volume, 3 position, 4 the number passed to the
    // position writer, 5 onward the identification fields.
    const int type = int(whole(values.at(1)));
    const qint64 volume = whole(values.at(2));
    const qint64 position = whole(values.at(3));
    // The volume must have been declared on VOLUME; its key carries position 0.
    const qint64 idvol = m_volumes.value(householdKey(values.at(0), type, volume));
    if (idvol == 0) {
        m_error = RowErrorPrefix(m_book, layout.sheet, row) +
                  QStringLiteral(": Volumul nu este declarat la Volume!");
        return false;
    }
    const QString key = householdKey(values.at(0), type, volume, position);
    // Locality in any case, type, volume and position together name one household; a second row
    // with the same four is refused.
    if (m_households.contains(key)) {
        m_error = QStringLiteral("Eroare la Foaia de lucru ") + m_book.sheetNames().value(layout.sheet - 1) +
                  QStringLiteral("!\r Aveti linii dublate, cu aceeasi localitate, tip, volum si pozitie!");
        return false;
    }
    QString error;
    // IDIDs follow the counter PeekId read, which is not advanced while rows are taken. With a
    // counter of 500 the first household gets 500 and the next 501. The counter moves only after
    // the position is written, and finish stores it back.
    const qint64 idid = m_nextIdid;
    if (!m_positions->write(idid, idvol, position, QStringLiteral("NU"), values.at(4), 0, &error)) {
        return engineFailed(error);
    }
    ++m_nextIdid;
    m_households.insert(key, idid);
    m_types.insert(idid, type);
    QVariantList params;
    // 54 values less the 5 before the fields leave 49 parameters, one per placeholder, then the
    // IDID for WHERE.
    const int fields = int(values.size()) - 5;
    for (int i = 0; i < fields; ++i) {
        params << common::CleanText(values.at(5 + i));
    }
    params << idid;
    m_update.bindAll(params);
    if (!m_update.exec()) {
        return engineFailed(m_update.lastError());
    }
    ++result.positions;
    return true;
}

qint64 ModelImport::household(const QStringList& values, int sheet, int row)
{
    // A row whose position was never given on IDENTIFICARE also gets 0 and this same message.
    const qint64 idid = m_households.value(
        householdKey(values.at(0), whole(values.at(1)), whole(values.at(2)), whole(values.at(3))));
    if (idid == 0) {
        m_error =
            RowErrorPrefix(m_book, sheet, row) + QStringLiteral(": Volumul nu este declarat la Volume!");
    }
    return idid;
}

bool ModelImport::membersBegin()
{
    // The head of the household updates the existing row 1 for the year rather than inserting one.
    m_head = m_db.query(QStringLiteral(
        "UPDATE CAP1 SET DECEDAT = ?, NUME = ?, INIT = ?, PRENUME = ?, CNP = ?, CODSEX = ?, DATAN = ?, "
        "MENTIUNI = ? WHERE IDID = ? AND ANUL = ? AND RAND = 1"));
    // Every other member is inserted with its own row number.
    m_other = m_db.query(QStringLiteral(
        "INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, DATAN, "
        "MENTIUNI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Used only for households of type 1 or 2.
    m_name = m_db.query(QStringLiteral("UPDATE IDENTIFICARE SET NUME1 = ? WHERE IDID = ?"));
    return prepared({&m_head, &m_other, &m_name});
}

bool ModelImport::member(const ModelSheet& layout, int row, const QStringList& values)
{
    const qint64 idid = household(values, layout.sheet, row);
    if (idid == 0) {
        return false;
    }
    // An empty CNP passes silently; a wrong one adds an observation, but the row is still taken.
    const QString cnp = values.at(8);
    const bool validCnp = reg::GetCorect(cnp);
    if (!cnp.isEmpty() && !validCnp) {
        result.observations << QStringLiteral("Cap.1 CNP incorect la linia %1!").arg(row);
    }
    // The code tells sex and birth date when it is right; else the sheet does.
    QString sex;
    // Column J holds a Number, so an unreadable value arrives as "0" and leaves sex empty when the
    // CNP cannot tell it.
    const QString sheetSex = values.at(9).left(1);
    if (validCnp) {
        sex = reg::GetSex(cnp) == QLatin1String("masculin") ? QStringLiteral("1") : QStringLiteral("2");
    } else if (sheetSex == QLatin1String("1") || sheetSex == QLatin1String("2")) {
        sex = sheetSex;
    }
    QVariant born;
    // The sheet's date is the dd.MM.yyyy text readCell made; an empty one leaves born null.
    if (validCnp) {
        born = reg::GetNascutLa(cnp);
    } else if (!values.at(12).isEmpty()) {
        born = QDate::fromString(values.at(12), QStringLiteral("dd.MM.yyyy"));
    }
    // Only "DA", in any case, marks a deceased member; anything else, empty included, is "NU".
    const QString dead = values.at(14).trimmed().toUpper() == QLatin1String("DA") ? QStringLiteral("DA")
                                                                                  : QStringLiteral("NU");
    const QString surname = common::CleanText(values.at(5)).toUpper();
    const QString initial = common::CleanText(values.at(6)).toUpper();
    const QString given = common::CapitalizeWords(values.at(7));
    const qint64 kinship = whole(values.at(10));
    // The head (kinship 1) always takes row 1, whatever column E says. A second head in a
    // household, or a member given row 1 after the head, collides with row 1: the message names
    // column K for a head and column E for another member.
    const qint64 rand = kinship == 1 ? 1 : whole(values.at(4));
    QList<qint64>& taken = m_taken[idid];
    if (taken.contains(rand)) {
        m_error = RowErrorPrefix(m_book, layout.sheet, row) + QStringLiteral(", Coloana ") +
                  m_book.cell(layout.sheet, layout.headerRow, kinship == 1 ? 11 : 5).toText().trimmed() +
                  QStringLiteral(" !");
        return false;
    }
    taken << rand;
    const QString remarks = common::CleanText(values.at(13));
    if (kinship == 1) {
        m_head.bindAll({dead, surname, initial, given, cnp, sex, born, remarks, idid, m_options.year});
        if (!m_head.exec()) {
            return engineFailed(m_head.lastError());
        }
        const int type = m_types.value(idid);
        // Types 1 and 2 get the head's name on IDENTIFICARE: surname, then the initial followed by
        // a point when given, then the given names, cleaned.
        if (type == 1 || type == 2) {
            QString full = surname;
            if (!initial.isEmpty()) {
                full += u' ' + initial + u'.';
            }
            m_name.bindAll({common::CleanText(full + u' ' + given), idid});
            if (!m_name.exec()) {
                return engineFailed(m_name.lastError());
            }
        }
    } else {
        // Thirteen values in the order of the insert's column list; COD is the kinship code as
        // text, and DENUM from column L is replaced for codes 1 ... 3 by membersEnd.
        m_other.bindAll({idid, m_options.year, rand, dead, surname, initial, given, cnp, sex,
                         QString::number(kinship), common::CleanText(values.at(11)), born, remarks});
        if (!m_other.exec()) {
            return engineFailed(m_other.lastError());
        }
    }
    ++result.members;
    return true;
}

bool ModelImport::membersEnd()
{
    // Runs over the whole CAP1 table of the work folder, so every row just inserted with code 1, 2
    // or 3 gets the store's name for it; kinshipNames needs at least three entries.
    const QStringList kinshipNames = store::kinshipNames();
    for (int code = 1; code <= 3; ++code) {
        if (!m_db.exec(QStringLiteral("UPDATE CAP1 SET DENUM = ? WHERE COD = ?"),
                       {kinshipNames.at(code - 1), QString::number(code)})) {
            return engineFailed(m_db.lastError());
        }
    }
    return true;
}

constexpr int kLandCodes = 18;
constexpr int kBuildingRows = 19;

bool ModelImport::landBegin()
{
    QString sql = QStringLiteral("UPDATE CAP2A SET ");
    for (int n = 1; n <= kLandCodes; ++n) {
        // Builds "TOT1 = ?, LOC1 = ?, ALTE1 = ?, INTRA1 = ?, EXTRA1 = ?, TOT2 = ?, ..." with five
        // placeholders per code, 90 in all, before IDID and ANUL.
        sql += QStringLiteral("%1TOT%2 = ?, LOC%2 = ?, ALTE%2 = ?, INTRA%2 = ?, EXTRA%2 = ?")
                   .arg(n == 1 ? QString() : QStringLiteral(", "))
                   .arg(n);
    }
    m_update = m_db.query(sql + QStringLiteral(" WHERE IDID = ? AND ANUL = ?"));
    // S1 and S17 both take code 10's LOC, bound in land.
    m_use = m_db.query(QStringLiteral("UPDATE CAP3 SET S1 = ?, S17 = ? WHERE IDID = ? AND ANUL = ?"));
    return prepared({&m_update, &m_use});
}

bool ModelImport::land(const ModelSheet& layout, int row, const QStringList& values)
{
    const qint64 idid = household(values, layout.sheet, row);
    if (idid == 0) {
        return false;
    }
    // Per code: TOT, LOC, ALTE, INTRA, EXTRA.
    std::array<std::array<qint64, 5>, kLandCodes + 1> area{};
    const QString prefix = RowErrorPrefix(m_book, layout.sheet, row);
    for (int n = 1; n <= kLandCodes; ++n) {
        // Code 1 reads indices 5, 6 and 7 (columns F ... H) and code 18 reads indices 56, 57 and
        // 58. The area array keeps index 0 unused so each code indexes it directly.
        const int column = 5 + (n - 1) * 3;
        const qint64 total = squareMetres(values.at(column));
        const qint64 here = squareMetres(values.at(column + 1));
        const qint64 elsewhere = squareMetres(values.at(column + 2));
        // Compared in whole square metres: a total of 1.5 ha split as 1 and 0.5 gives 15000 =
        // 10000 + 5000 and passes.
        if (total != here + elsewhere) {
            m_error = prefix + QStringLiteral(", Totalul la Cod Rand %1 !").arg(n);
            return false;
        }
        // Codes 9 and 14 count the local area as INTRA, every other code as EXTRA.
        const bool inside = n == 9 || n == 14;
        area[n] = {total, here, elsewhere, inside ? here : 0, inside ? 0 : here};
    }
    // These checks use the totals as typed, before codes 10, 17 and 18 are summed below.
    if (area[4][0] < area[5][0] + area[6][0]) {
        m_error = prefix + QStringLiteral(", Cod Rand 4 mai mic decat Rand 5 + 6 !");
        return false;
    }
    if (area[7][0] < area[8][0]) {
        m_error = prefix + QStringLiteral(", Cod Rand 7 mai mic decat Rand 8 !");
        return false;
    }
    if (area[11][0] < area[12][0]) {
        m_error = prefix + QStringLiteral(", Cod Rand 11 mai mic decat Rand 12 !");
        return false;
    }
    // Codes 10, 17 and 18 are sums whatever the sheet held for them, though their typed totals
    // still had to split into here and elsewhere: 10 adds codes 1, 2, 3, 4, 7 and 9, 17 adds 11,
    // 13, 14, 15 and 16, and 18 adds 10 and 17, column by column.
    for (int c = 0; c < 5; ++c) {
        area[10][c] = area[1][c] + area[2][c] + area[3][c] + area[4][c] + area[7][c] + area[9][c];
        area[17][c] = area[11][c] + area[13][c] + area[14][c] + area[15][c] + area[16][c];
        area[18][c] = area[10][c] + area[17][c];
    }
    QVariantList params;
    // Five values per code in the SET order (TOT, LOC, ALTE, INTRA, EXTRA), then IDID and the
    // year.
    for (int n = 1; n <= kLandCodes; ++n) {
        for (const qint64 value : area[n]) {
            params << value;
        }
    }
    // The row's own year from column E, not the import's year.
    const int year = int(whole(values.at(4)));
    params << idid << year;
    m_update.bindAll(params);
    m_use.bindAll({area[10][1], area[10][1], idid, year});
    // When the CAP2A update fails the CAP3 one is not run, and the message prefers the CAP2A
    // error.
    if (!m_update.exec() || !m_use.exec()) {
        return engineFailed(m_update.lastError().isEmpty() ? m_use.lastError() : m_update.lastError());
    }
    return true;
}

bool ModelImport::buildingsBegin()
{
    QString sql = QStringLiteral("UPDATE CAP11 SET ");
    // Builds "S1 = ?, S2 = ?, ..., S19 = ?" in order.
    for (int n = 1; n <= kBuildingRows; ++n) {
        sql += QStringLiteral("%1S%2 = ?").arg(n == 1 ? QString() : QStringLiteral(", ")).arg(n);
    }
    m_update = m_db.query(sql + QStringLiteral(" WHERE IDID = ? AND ANUL = ?"));
    return prepared({&m_update});
}

bool ModelImport::building(const ModelSheet& layout, int row, const QStringList& values)
{
    const qint64 idid = household(values, layout.sheet, row);
    if (idid == 0) {
        return false;
    }
    // The last entry of RegisterYears bounds the construction years checked below.
    const int lastYear = reg::RegisterYears().last();
    std::array<qint64, kBuildingRows + 1> value{};
    for (int n = 1; n <= kBuildingRows; ++n) {
        const double number = values.at(4 + n).toDouble();
        // Material codes and years are whole; areas keep two decimals.
        const bool codeOrYear = n <= 12 && n % 3 != 1;
        // Columns 2, 3, 5, 6, 8, 9, 11 and 12 are rounded to whole numbers. The rest, 1, 4, 7, 10
        // and 13 ... 19, are stored in hundredths: "12.345" gives 1234.5, rounded to 1235.
        value[n] = codeOrYear ? qint64(std::llround(number)) : qint64(std::llround(number * 100.0));
    }
    const QString prefix = RowErrorPrefix(m_book, layout.sheet, row);
    // Four groups of three: group g has its material code at 3g − 1 and its year at 3g, so group 1
    // checks S2 and S3 and group 4 checks S11 and S12. The material code must lie in 0 ... 5, and
    // the year may not pass the last register year.
    for (int g = 1; g <= 4; ++g) {
        if (value[3 * g - 1] < 0 || value[3 * g - 1] > 5) {
            m_error = prefix + QStringLiteral(", Cod Rand %1, Cod material incorect !").arg(g);
            return false;
        }
        if (value[3 * g] > lastYear) {
            m_error = prefix + QStringLiteral(", Cod Rand %1, Anul constructiei !").arg(g);
            return false;
        }
    }
    QVariantList params;
    for (int n = 1; n <= kBuildingRows; ++n) {
        params << value[n];
    }
    // The year from column E, rounded to a whole.
    params << idid << whole(values.at(4));
    m_update.bindAll(params);
    if (!m_update.exec()) {
        return engineFailed(m_update.lastError());
    }
    return true;
}

bool ModelImport::finish()
{
    // Volumes that no household took are dropped before they are counted.
    if (!m_db.exec(
            QStringLiteral("DELETE FROM VOLUME WHERE IDVOL NOT IN (SELECT IDVOL FROM IDENTIFICARE)"))) {
        return engineFailed(m_db.lastError());
    }
    const QVariant count = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM VOLUME"));
    result.volumes = count.toInt();
    QString error;
    // The counter is written back whenever it is above 0, also when no row took a number.
    if (m_nextIdid > 0 && !store::SetNextId(m_where, QStringLiteral("IDID"), m_nextIdid, &error)) {
        return engineFailed(error);
    }
    // The change log of the work folder records the import under the user's tag.
    if (!store::WriteLog(m_db, m_where, m_options.userTag, QStringLiteral("Preluare date din Excel!"),
                         &error)) {
        return engineFailed(error);
    }
    return true;
}

} // namespace

// Checks the workbook first, then builds the new database in the swap's staging folder. The swap
// is committed only when the whole run succeeded and proceed allows it. Every failure before the
// commit leaves the data folder as it was.
ModelImportResult ImportFromModel(const ModelImportOptions& options)
{
    ModelImportResult result;
    result.title = QStringLiteral("Import din Excel");
    QString error;
    const std::unique_ptr<sheets::WorkbookReader> book = sheets::openWorkbook(options.workbook, &error);
    // Every failure to open the workbook is reported with this one message.
    if (!book) {
        result.message = QStringLiteral("Fisierul indicat este deschis deja!");
        return result;
    }
    // The page count is checked before any folder is made.
    if (book->sheetCount() != ModelSheetCount) {
        result.message = QStringLiteral("Fisierul indicat nu contine 23 de pagini!");
        return result;
    }
    result.title = kTitle;
    FolderSwap swap(options.dataDir, options.programDir);
    // begin also finishes or removes what an earlier swap left behind.
    if (!swap.begin(&error) || !PrepareImportFolder(options.dataDir, swap.staging(), &error)) {
        result.message = error;
        return result;
    }
    bool done = false;
    {
        ModelImport import(options, *book, swap.staging());
        done = import.run();
        // The whole result is copied, then the title and the run's message are set again.
        result = import.result;
        result.title = kTitle;
        result.message = import.m_error;
    }
    if (done) {
        // The last point where the callback can stop; refusing leaves the data folder as it was,
        // and the swap's destructor removes the staging folder.
        if (options.proceed && !options.proceed(ImportStep::Swap)) {
            done = false;
            result.message = kInterrupted;
        } else if (!swap.commit(&error)) {
            done = false;
            result.message = kInterrupted + QStringLiteral("\r") + error;
        }
    }
    result.done = done;
    // On success the message is replaced, so no text left by a step shows.
    if (done) {
        result.message = QStringLiteral("Importul s-a efectuat cu succes!");
    }
    return result;
}

} // namespace transfer
