#include "transfer/import_excel.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/cnp.h"
#include "register/positions.h"
#include "register/volumes.h"
#include "sheets/workbook_reader.h"
#include "store/change_log.h"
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
const QString kInterrupted = QStringLiteral("Problema de preluare!");

// A household named as the sheets name it.
QString householdKey(const QString& locality, qint64 type, qint64 volume, qint64 position = 0)
{
    return locality.toUpper() + u'\t' + QString::number(type) + u'\t' + QString::number(volume) + u'\t' +
           QString::number(position);
}

qint64 whole(const QString& number)
{
    return qint64(std::llround(number.toDouble()));
}

// Hectares as whole square metres.
qint64 squareMetres(const QString& hectares)
{
    return qint64(std::llround(hectares.toDouble() * 10000.0));
}

class ModelImport
{
public:
    ModelImport(const ModelImportOptions& options, const sheets::WorkbookReader& book, const QString& work)
        : m_options(options), m_book(book), m_where{work, options.machineDir}
    {
    }

    // The steps inside the work folder; false with m_error set.
    bool run();

    ModelImportResult result;
    QString m_error;

private:
    bool step(ImportStep step);
    bool volumes();
    bool identification();
    bool members();
    bool land();
    bool buildings();
    bool finish();
    // The IDID of the household a row names; 0 with the error set when there is none.
    qint64 household(const QStringList& values, int sheet, int row);
    bool engineFailed(const QString& message);
    void report(const QString& caption, int done, int total) const;

    const ModelImportOptions& m_options;
    const sheets::WorkbookReader& m_book;
    store::SettingsLocation m_where;
    dbase::Database m_db;
    QHash<QString, qint64> m_volumes;    // locality, type, volume -> IDVOL
    QHash<QString, qint64> m_households; // locality, type, volume, position -> IDID
    QHash<qint64, int> m_types;          // IDID -> register type
};

bool ModelImport::engineFailed(const QString& message)
{
    m_error = kInterrupted + (message.isEmpty() ? QString() : QStringLiteral("\r") + message);
    return false;
}

void ModelImport::report(const QString& caption, int done, int total) const
{
    if (m_options.progress) {
        m_options.progress(caption, done, total);
    }
}

bool ModelImport::step(ImportStep step)
{
    if (m_options.proceed && !m_options.proceed(step)) {
        m_error = kInterrupted;
        return false;
    }
    return true;
}

bool ModelImport::run()
{
    QStringList damaged;
    QString error;
    if (!m_db.open(m_where.dataDir) || !store::CreateDatabase(m_db, &damaged, &error)) {
        return engineFailed(error.isEmpty() ? m_db.lastError() : error);
    }
    // One transaction: the work folder holds either the whole register or nothing.
    dbase::Transaction tx(m_db);
    if (!tx.isActive()) {
        return engineFailed(m_db.lastError());
    }
    if (!step(ImportStep::Volumes) || !volumes() || !step(ImportStep::Identification) || !identification() ||
        !step(ImportStep::Members) || !members() || !step(ImportStep::Land) || !land() ||
        !step(ImportStep::Buildings) || !buildings() || !step(ImportStep::Finish) || !finish()) {
        return false;
    }
    if (!tx.commit()) {
        return engineFailed(m_db.lastError());
    }
    m_db.close();
    return true;
}

bool ModelImport::volumes()
{
    const ModelSheet layout = VolumeSheet();
    const int last = m_book.lastRow(layout.sheet);
    QHash<QString, int> counts;
    QStringList order;
    QStringList values;
    for (int row = layout.firstRow; row <= last; ++row) {
        report(QStringLiteral("Preluare Volume..."), row - layout.firstRow + 1, last - layout.firstRow + 1);
        switch (ReadModelRow(m_book, layout, row, &values, &m_error)) {
        case RowRead::Blank:
            continue;
        case RowRead::Refused:
            return false;
        case RowRead::Read:
            break;
        }
        const QString locality = values.at(2).toUpper();
        const int type = int(whole(values.at(3)));
        const qint64 volume = whole(values.at(5));
        QString error;
        const qint64 idvol = reg::InsertVolumeRow(m_db, m_where, whole(values.at(6)), 1, locality, type,
                                                  values.at(4), volume, &error);
        if (idvol == 0) {
            return engineFailed(error);
        }
        const QString key = householdKey(locality, type, volume);
        if (!counts.contains(key)) {
            order << key;
            m_volumes.insert(key, idvol);
        }
        ++counts[key];
    }
    for (const QString& key : order) {
        if (counts.value(key) > 1) {
            const QStringList parts = key.split(u'\t');
            m_error = QStringLiteral("Loc. ") + parts.at(0) + QStringLiteral(", TIP ") + parts.at(1) +
                      QStringLiteral(", Volumul ") + parts.at(2) + QStringLiteral(" APARE DE ") +
                      QString::number(counts.value(key)) + QStringLiteral(" ori!");
            return false;
        }
    }
    return true;
}

bool ModelImport::identification()
{
    const ModelSheet layout = IdentificationSheet();
    const int last = m_book.lastRow(layout.sheet);
    const QStringList fields = IdentificationModelFields();
    QString sql = QStringLiteral("UPDATE IDENTIFICARE SET ");
    for (int i = 0; i < fields.size(); ++i) {
        sql += (i ? QStringLiteral(", ") : QString()) + fields.at(i) + QStringLiteral(" = ?");
    }
    dbase::Query update = m_db.query(sql + QStringLiteral(" WHERE IDID = ?"));
    if (!update.isValid()) {
        return engineFailed(update.lastError());
    }
    const int total = qMax(0, last - 2);
    QStringList values;
    for (int row = layout.firstRow; row <= last; ++row) {
        report(QStringLiteral("Preluare Identificare: %1 / %2").arg(row - 2).arg(total), row - 2, total);
        switch (ReadModelRow(m_book, layout, row, &values, &m_error)) {
        case RowRead::Blank:
            continue;
        case RowRead::Refused:
            return false;
        case RowRead::Read:
            break;
        }
        const int type = int(whole(values.at(1)));
        const qint64 volume = whole(values.at(2));
        const qint64 position = whole(values.at(3));
        const qint64 idvol = m_volumes.value(householdKey(values.at(0), type, volume));
        if (idvol == 0) {
            m_error = RowErrorPrefix(m_book, layout.sheet, row) +
                      QStringLiteral(": Volumul nu este declarat la Volume!");
            return false;
        }
        const QString key = householdKey(values.at(0), type, volume, position);
        if (m_households.contains(key)) {
            m_error =
                QStringLiteral("Eroare la Foaia de lucru ") + m_book.sheetNames().value(layout.sheet - 1) +
                QStringLiteral("!\r Aveti linii dublate, cu aceeasi localitate, tip, volum si pozitie!");
            return false;
        }
        QString error;
        const qint64 idid = reg::CreatePosition(m_db, m_where, idvol, position, QStringLiteral("NU"),
                                                values.at(4), 0, &error);
        if (idid == 0) {
            return engineFailed(error);
        }
        m_households.insert(key, idid);
        m_types.insert(idid, type);
        QVariantList params;
        for (int i = 0; i < fields.size(); ++i) {
            params << common::CleanText(values.at(5 + i));
        }
        params << idid;
        update.bindAll(params);
        if (!update.exec()) {
            return engineFailed(update.lastError());
        }
        ++result.positions;
    }
    return true;
}

qint64 ModelImport::household(const QStringList& values, int sheet, int row)
{
    const qint64 idid = m_households.value(
        householdKey(values.at(0), whole(values.at(1)), whole(values.at(2)), whole(values.at(3))));
    if (idid == 0) {
        m_error =
            RowErrorPrefix(m_book, sheet, row) + QStringLiteral(": Volumul nu este declarat la Volume!");
    }
    return idid;
}

bool ModelImport::members()
{
    const ModelSheet layout = MembersSheet();
    const int last = m_book.lastRow(layout.sheet);
    dbase::Query head = m_db.query(QStringLiteral(
        "UPDATE CAP1 SET DECEDAT = ?, NUME = ?, INIT = ?, PRENUME = ?, CNP = ?, CODSEX = ?, DATAN = ?, "
        "MENTIUNI = ? WHERE IDID = ? AND ANUL = ? AND RAND = 1"));
    dbase::Query other = m_db.query(QStringLiteral(
        "INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, DATAN, "
        "MENTIUNI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    dbase::Query name = m_db.query(QStringLiteral("UPDATE IDENTIFICARE SET NUME1 = ? WHERE IDID = ?"));
    if (!head.isValid() || !other.isValid() || !name.isValid()) {
        return engineFailed(m_db.lastError());
    }
    // A row number twice in one household would make two members one.
    QHash<qint64, QList<qint64>> taken;
    QStringList values;
    for (int row = layout.firstRow; row <= last; ++row) {
        report(QStringLiteral("Preluare Cap.1..."), row - 1, last - 1);
        switch (ReadModelRow(m_book, layout, row, &values, &m_error)) {
        case RowRead::Blank:
            continue;
        case RowRead::Refused:
            return false;
        case RowRead::Read:
            break;
        }
        const qint64 idid = household(values, layout.sheet, row);
        if (idid == 0) {
            return false;
        }
        const QString cnp = values.at(8);
        const bool validCnp = reg::GetCorect(cnp);
        if (!cnp.isEmpty() && !validCnp) {
            result.observations << QStringLiteral("Cap.1 CNP incorect la linia %1!").arg(row);
        }
        // The code tells sex and birth date when it is right; else the sheet does.
        QString sex;
        const QString sheetSex = values.at(9).left(1);
        if (validCnp) {
            sex = reg::GetSex(cnp) == QLatin1String("masculin") ? QStringLiteral("1") : QStringLiteral("2");
        } else if (sheetSex == QLatin1String("1") || sheetSex == QLatin1String("2")) {
            sex = sheetSex;
        }
        QVariant born;
        if (validCnp) {
            born = reg::GetNascutLa(cnp);
        } else if (!values.at(12).isEmpty()) {
            born = QDate::fromString(values.at(12), QStringLiteral("dd.MM.yyyy"));
        }
        const QString dead = values.at(14).trimmed().toUpper() == QLatin1String("DA") ? QStringLiteral("DA")
                                                                                      : QStringLiteral("NU");
        const QString surname = common::CleanText(values.at(5)).toUpper();
        const QString initial = common::CleanText(values.at(6)).toUpper();
        const QString given = common::CapitalizeWords(values.at(7));
        const qint64 kinship = whole(values.at(10));
        const qint64 rand = kinship == 1 ? 1 : whole(values.at(4));
        if (taken.value(idid).contains(rand)) {
            m_error = RowErrorPrefix(m_book, layout.sheet, row) + QStringLiteral(", Coloana ") +
                      m_book.cell(layout.sheet, layout.headerRow, kinship == 1 ? 11 : 5).toText().trimmed() +
                      QStringLiteral(" !");
            return false;
        }
        taken[idid] << rand;
        const QString remarks = common::CleanText(values.at(13));
        if (kinship == 1) {
            head.bindAll({dead, surname, initial, given, cnp, sex, born, remarks, idid, m_options.year});
            if (!head.exec()) {
                return engineFailed(head.lastError());
            }
            const int type = m_types.value(idid);
            if (type == 1 || type == 2) {
                QString full = surname;
                if (!initial.isEmpty()) {
                    full += u' ' + initial + u'.';
                }
                name.bindAll({common::CleanText(full + u' ' + given), idid});
                if (!name.exec()) {
                    return engineFailed(name.lastError());
                }
            }
        } else {
            other.bindAll({idid, m_options.year, rand, dead, surname, initial, given, cnp, sex,
                           QString::number(kinship), common::CleanText(values.at(11)), born, remarks});
            if (!other.exec()) {
                return engineFailed(other.lastError());
            }
        }
        ++result.members;
    }
    const QStringList kinshipNames = store::kinshipNames();
    for (int code = 1; code <= 3; ++code) {
        if (!m_db.exec(QStringLiteral("UPDATE CAP1 SET DENUM = ? WHERE COD = ?"),
                       {kinshipNames.at(code - 1), QString::number(code)})) {
            return engineFailed(m_db.lastError());
        }
    }
    return true;
}

bool ModelImport::land()
{
    const ModelSheet layout = LandSheet();
    const int last = m_book.lastRow(layout.sheet);
    if (last < 3) {
        return true;
    }
    constexpr int Codes = 18;
    QString sql = QStringLiteral("UPDATE CAP2A SET ");
    for (int n = 1; n <= Codes; ++n) {
        sql += QStringLiteral("%1TOT%2 = ?, LOC%2 = ?, ALTE%2 = ?, INTRA%2 = ?, EXTRA%2 = ?")
                   .arg(n == 1 ? QString() : QStringLiteral(", "))
                   .arg(n);
    }
    dbase::Query update = m_db.query(sql + QStringLiteral(" WHERE IDID = ? AND ANUL = ?"));
    dbase::Query use =
        m_db.query(QStringLiteral("UPDATE CAP3 SET S1 = ?, S17 = ? WHERE IDID = ? AND ANUL = ?"));
    if (!update.isValid() || !use.isValid()) {
        return engineFailed(m_db.lastError());
    }
    QStringList values;
    for (int row = layout.firstRow; row <= last; ++row) {
        report(QStringLiteral("Preluare Cap.2a)..."), row - 2, last - 2);
        switch (ReadModelRow(m_book, layout, row, &values, &m_error)) {
        case RowRead::Blank:
            continue;
        case RowRead::Refused:
            return false;
        case RowRead::Read:
            break;
        }
        const qint64 idid = household(values, layout.sheet, row);
        if (idid == 0) {
            return false;
        }
        // Per code: TOT, LOC, ALTE, INTRA, EXTRA.
        std::array<std::array<qint64, 5>, Codes + 1> area{};
        const QString prefix = RowErrorPrefix(m_book, layout.sheet, row);
        for (int n = 1; n <= Codes; ++n) {
            const int column = 5 + (n - 1) * 3;
            const qint64 total = squareMetres(values.at(column));
            const qint64 here = squareMetres(values.at(column + 1));
            const qint64 elsewhere = squareMetres(values.at(column + 2));
            if (total != here + elsewhere) {
                m_error = prefix + QStringLiteral(", Totalul la Cod Rand %1 !").arg(n);
                return false;
            }
            const bool inside = n == 9 || n == 14;
            area[n] = {total, here, elsewhere, inside ? here : 0, inside ? 0 : here};
        }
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
        for (int c = 0; c < 5; ++c) {
            area[10][c] = area[1][c] + area[2][c] + area[3][c] + area[4][c] + area[7][c] + area[9][c];
            area[17][c] = area[11][c] + area[13][c] + area[14][c] + area[15][c] + area[16][c];
            area[18][c] = area[10][c] + area[17][c];
        }
        QVariantList params;
        for (int n = 1; n <= Codes; ++n) {
            for (const qint64 value : area[n]) {
                params << value;
            }
        }
        const int year = int(whole(values.at(4)));
        params << idid << year;
        update.bindAll(params);
        use.bindAll({area[10][1], area[10][1], idid, year});
        if (!update.exec() || !use.exec()) {
            return engineFailed(update.lastError().isEmpty() ? use.lastError() : update.lastError());
        }
    }
    return true;
}

bool ModelImport::buildings()
{
    const ModelSheet layout = BuildingsSheet();
    const int last = m_book.lastRow(layout.sheet);
    if (last < 2) {
        return true;
    }
    constexpr int Rows = 19;
    QString sql = QStringLiteral("UPDATE CAP11 SET ");
    for (int n = 1; n <= Rows; ++n) {
        sql += QStringLiteral("%1S%2 = ?").arg(n == 1 ? QString() : QStringLiteral(", ")).arg(n);
    }
    dbase::Query update = m_db.query(sql + QStringLiteral(" WHERE IDID = ? AND ANUL = ?"));
    if (!update.isValid()) {
        return engineFailed(update.lastError());
    }
    const int lastYear = reg::RegisterYears().last();
    QStringList values;
    for (int row = layout.firstRow; row <= last; ++row) {
        report(QStringLiteral("Preluare Cap.11..."), row - 1, last - 1);
        switch (ReadModelRow(m_book, layout, row, &values, &m_error)) {
        case RowRead::Blank:
            continue;
        case RowRead::Refused:
            return false;
        case RowRead::Read:
            break;
        }
        const qint64 idid = household(values, layout.sheet, row);
        if (idid == 0) {
            return false;
        }
        std::array<qint64, Rows + 1> value{};
        for (int n = 1; n <= Rows; ++n) {
            const double number = values.at(4 + n).toDouble();
            // Material codes and years are whole; areas keep two decimals.
            const bool codeOrYear = n <= 12 && n % 3 != 1;
            value[n] = codeOrYear ? qint64(std::llround(number)) : qint64(std::llround(number * 100.0));
        }
        const QString prefix = RowErrorPrefix(m_book, layout.sheet, row);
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
        for (int n = 1; n <= Rows; ++n) {
            params << value[n];
        }
        params << idid << whole(values.at(4));
        update.bindAll(params);
        if (!update.exec()) {
            return engineFailed(update.lastError());
        }
    }
    return true;
}

bool ModelImport::finish()
{
    if (!m_db.exec(
            QStringLiteral("DELETE FROM VOLUME WHERE IDVOL NOT IN (SELECT IDVOL FROM IDENTIFICARE)"))) {
        return engineFailed(m_db.lastError());
    }
    const QVariant count = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM VOLUME"));
    result.volumes = count.toInt();
    QString error;
    if (!store::WriteLog(m_db, m_where, m_options.userTag, QStringLiteral("Preluare date din Excel!"),
                         &error)) {
        return engineFailed(error);
    }
    return true;
}

} // namespace

ModelImportResult ImportFromModel(const ModelImportOptions& options)
{
    ModelImportResult result;
    result.title = QStringLiteral("Import din Excel");
    QString error;
    const std::unique_ptr<sheets::WorkbookReader> book = sheets::openWorkbook(options.workbook, &error);
    if (!book) {
        result.message = QStringLiteral("Fisierul indicat este deschis deja!");
        return result;
    }
    if (book->sheetCount() != ModelSheetCount) {
        result.message = QStringLiteral("Fisierul indicat nu contine 23 de pagini!");
        return result;
    }
    result.title = kTitle;
    FolderSwap swap(options.dataDir, options.programDir);
    if (!swap.begin(&error) || !PrepareImportFolder(options.dataDir, swap.staging(), &error)) {
        result.message = error;
        return result;
    }
    bool done = false;
    {
        ModelImport import(options, *book, swap.staging());
        done = import.run();
        result = import.result;
        result.title = kTitle;
        result.message = import.m_error;
    }
    if (done) {
        if (options.proceed && !options.proceed(ImportStep::Swap)) {
            done = false;
            result.message = kInterrupted;
        } else if (!swap.commit(&error)) {
            done = false;
            result.message = kInterrupted + QStringLiteral("\r") + error;
        }
    }
    result.done = done;
    if (done) {
        result.message = QStringLiteral("Importul s-a efectuat cu succes!");
    }
    return result;
}

} // namespace transfer
