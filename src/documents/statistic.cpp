/*
 * Counts the figures of the statistical form and writes the form as an RTF document.
 * CountStatistic works under one read snapshot: it counts the positions that are not cancelled for
 * each holder column, then sums the Cap.9 machine rows and Cap.11 building rows of the year
 * through accumulate. StatisticColumn maps each register type to its column. MakeStatisticalForm
 * writes the generated model to a temporary file, runs the counts, fills the keys through
 * TRTFReplace into a free RapStat name, and hands the result to open. Progress advances five
 * times: once for each of the three counts, once after the machine keys and once after the
 * document.
 */
#include "documents/statistic.h"

#include "common/files.h"
#include "common/rtf_replace.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"
#include "store/admin_settings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace documents {

namespace {

const QString kTitle = QStringLiteral("Raport Statistic");

// The households of the year's records that count: not cancelled, each
// with the register type of its volume.
const QString kHolders = QStringLiteral("JOIN IDENTIFICARE I ON I.IDID = C.IDID "
                                        "JOIN VOLUME V ON V.IDVOL = I.IDVOL "
                                        "WHERE C.ANUL = ? AND COALESCE(I.ANULAT, '') <> 'DA' "
                                        "GROUP BY V.TIPRA");

// Runs `sql` and adds each row's sums (columns 1..) to the holder column of
// its type (column 0).
template <std::size_t N>
bool accumulate(dbase::Database& db, const QString& sql, const QVariantList& params,
                std::array<std::array<qint64, N>, 3>* sums, QString* error)
{
    dbase::Query q = db.query(sql);
    q.bindAll(params);
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        // Rows whose type maps to no column (a type below 1) are skipped.
        const int column = StatisticColumn(q.value(0).toInt());
        if (column < 0) {
            continue;
        }
        // Result column i+1 adds to slot i, so the query must select exactly N sums after the
        // type.
        for (std::size_t i = 0; i < N; ++i) {
            (*sums)[column][i] += q.value(int(i) + 1).toLongLong();
        }
    }
    // An error met while stepping through rows is checked here, so that a partial sum is not
    // reported as success.
    if (!q.lastError().isEmpty()) {
        *error = q.lastError();
        return false;
    }
    return true;
}

// Hundredths as a number with two decimals: 12345 -> "123.45".
QString hundredths(qint64 value)
{
    // Division and remainder truncate toward zero, so the sign is carried by whole unless whole is
    // 0. For example, -105 gives -1 and 5, written "-1.05"; -5 gives 0 and 5, and the added minus
    // makes "-0.05".
    const qint64 whole = value / 100;
    const qint64 part = qAbs(value % 100);
    return (value < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + u'.' +
           QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
}

} // namespace

int StatisticColumn(int type)
{
    if (type < 1) {
        return -1;
    }
    // For example, type 1 gives 0, type 2 gives 1, types 3 and 4 give 2, and type 0 gives -1.
    return type >= 3 ? 2 : type - 1;
}

bool CountStatistic(dbase::Database& db, int year, StatisticCounts* counts, QString* error,
                    const std::function<void()>& counted)
{
    *counts = {};
    // The positions, machines and buildings of one state of the register.
    const dbase::ReadSnapshot snapshot(db);
    if (!snapshot.isHeld()) {
        *error = snapshot.error();
        return false;
    }
    // step returns true so it can sit inside the && chain below, where each count runs only if the
    // one before it succeeded.
    const auto step = [&counted] {
        if (counted) {
            counted();
        }
        return true;
    };
    // The positions of every volume, whatever the year.
    dbase::Query positions = db.query(
        QStringLiteral("SELECT V.TIPRA, COUNT(I.IDID) FROM VOLUME V JOIN IDENTIFICARE I "
                       "ON I.IDVOL = V.IDVOL WHERE COALESCE(I.ANULAT, '') <> 'DA' GROUP BY V.TIPRA"));
    if (!positions.exec()) {
        *error = positions.lastError();
        return false;
    }
    while (positions.next()) {
        const int column = StatisticColumn(positions.value(0).toInt());
        if (column >= 0) {
            counts->positions[column] += positions.value(1).toLongLong();
        }
    }
    step();
    QStringList machines;
    // The machine sums are SUM(C.N1) to SUM(C.N61), in the order of machines[c][0..60].
    for (int r = 1; r <= kStatisticMachineRows; ++r) {
        machines << QStringLiteral("SUM(C.N%1)").arg(r);
    }
    QStringList buildings;
    for (int r = 0; r < kStatisticBuildingRows; ++r) {
        // The building sums are SUM(C.S13) to SUM(C.S17), stored in buildings[c][0..4].
        buildings << QStringLiteral("SUM(C.S%1)").arg(kStatisticFirstBuildingRow + r);
    }
    // year is bound as the only parameter, the C.ANUL = ? of kHolders.
    const QVariantList params{year};
    return accumulate(
               db,
               QStringLiteral("SELECT V.TIPRA, %1 FROM CAP9 C ").arg(machines.join(QStringLiteral(", "))) +
                   kHolders,
               params, &counts->machines, error) &&
           step() &&
           accumulate(
               db,
               QStringLiteral("SELECT V.TIPRA, %1 FROM CAP11 C ").arg(buildings.join(QStringLiteral(", "))) +
                   kHolders,
               params, &counts->buildings, error) &&
           step();
}

ReportResult MakeStatisticalForm(dbase::Database& db, const store::SettingsLocation& where,
                                 const StatisticPlaces& places, int year, ReportProgress* progress,
                                 const std::function<void(const QString&)>& open)
{
    // The model's work copy, removed whatever happens.
    const QString model =
        common::NewTempFileName(places.tempFolder, QStringLiteral("Statistic"), QStringLiteral(".rtf"));
    if (model.isEmpty()) {
        return nothingToList(kTitle, QStringLiteral("Nu am voie sa scriu in ") +
                                         QDir::toNativeSeparators(places.tempFolder) + QStringLiteral(" !"));
    }
    // The destructor removes the work copy on every return from here on, whether the form succeeds
    // or fails.
    struct Remove
    {
        QString path;
        ~Remove() { QFile::remove(path); }
    } removeModel{model};
    {
        // QSaveFile writes to a temporary file that commit renames into place; the inner scope
        // closes the file before TRTFReplace reads it.
        QSaveFile file(model);
        const QByteArray bytes = StatisticModel();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            return nothingToList(kTitle, QStringLiteral("Nu am voie sa scriu in ") +
                                             QDir::toNativeSeparators(places.tempFolder) +
                                             QStringLiteral(" !"));
        }
    }

    // A step after each of the three counts, the keys and the document.
    ProgressStage steps(progress, QStringLiteral("Calculez raportul ..."), 5);
    StatisticCounts counts;
    QString error;
    // Each of the three counts advances the progress once.
    if (!CountStatistic(db, year, &counts, &error, [&steps] { steps.step(); })) {
        return reportFailure(kTitle, error);
    }

    common::TRTFReplace rtf;
    rtf.setRTFSursa(model);
    // The document folder is created if missing, and ChooseDest then looks for a free name built
    // on RapStat.
    QDir().mkpath(places.documentFolder);
    if (!rtf.ChooseDest(QDir(places.documentFolder).filePath(QStringLiteral("RapStat")))) {
        return reportFailure(kTitle, QStringLiteral("Nu gasesc un nume liber pentru raport in ") +
                                         QDir::toNativeSeparators(places.documentFolder) + u'!');
    }
    if (!rtf.BeginDoc(&error)) {
        return reportFailure(kTitle, error);
    }
    const QString county = store::CouncilCounty(where);
    rtf.AddKey(QStringLiteral("[AN]"), QString::number(year));
    rtf.AddKey(QStringLiteral("[UAT]"),
               store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("COMUNA")));
    rtf.AddKey(QStringLiteral("[CF]"),
               store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("CFE")));
    rtf.AddKey(QStringLiteral("[JUDET]"), county);
    // [CS] is the county's position in CountyNames plus one, padded to two digits: the fifth name
    // gives "05", and a county not in the list gives -1 + 1, which is "00".
    rtf.AddKey(QStringLiteral("[CS]"),
               QStringLiteral("%1").arg(store::CountyNames().indexOf(county) + 1, 2, 10, QLatin1Char('0')));
    // The position keys are [001], [002] and [003], one for each holder column.
    for (int c = 0; c < 3; ++c) {
        rtf.AddKey(QStringLiteral("[%1]").arg(c + 1, 3, 10, QLatin1Char('0')),
                   QString::number(counts.positions[c]));
    }
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < kStatisticMachineRows; ++r) {
            // The machine keys run from [C1L1] to [C3L61], the same names keyRow writes into the
            // model.
            rtf.AddKey(QStringLiteral("[C%1L%2]").arg(c + 1).arg(r + 1),
                       QString::number(counts.machines[c][r]));
        }
    }
    steps.step();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < kStatisticBuildingRows; ++r) {
            // Building areas are kept in hundredths of m², so 12345 is written as 123.45.
            rtf.AddKey(QStringLiteral("[C%1R%2]").arg(c + 1).arg(r + 1), hundredths(counts.buildings[c][r]));
        }
    }
    if (!rtf.AppendBody(1, &error) || !rtf.EndDoc(&error)) {
        // A document that was not completely written is deleted before the failure is reported.
        QFile::remove(rtf.RTFDest());
        return reportFailure(kTitle, error);
    }
    steps.step();
    ReportResult result;
    result.file = rtf.RTFDest();
    // open is told only after the document is complete and the last progress step is sent.
    if (open) {
        open(result.file);
    }
    return result;
}

} // namespace documents
