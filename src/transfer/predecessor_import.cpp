/*
 * Takes the old register's latest year into the new register and keeps the point it reached in
 * settings section IMPORT. ImportOldRegister finds the latest old year. It then starts fresh,
 * which refuses a register that already holds volumes and resets the IDVOL and IDID counters to 1,
 * or it resumes from the stored state. It loads every old position and cuts the list into volumes,
 * each built in one transaction through CreatePosition and ConvertOldPosition. The state is
 * rewritten after each volume, whether made now or found already committed. At the end a log line
 * is written, and only a Done run erases the section.
 */
#include "transfer/predecessor_import.h"

#include "common/text.h"
#include "dbase/database.h"
#include "register/positions.h"
#include "register/volumes.h"
#include "store/change_log.h"
#include "store/identifiers.h"
#include "transfer/predecessor_convert.h"

namespace transfer {

namespace {

const QString kSection = QStringLiteral("IMPORT");
// Settings numbers are fixed-point with four decimals.
constexpr qint64 kFixed = 10000;

// Integer division drops the fraction: a stored 30000 reads as 3, and 35000 also reads as 3.
qint64 readNumber(const store::SettingsLocation& where, const char* key)
{
    return store::ReadSettingNumber(where, kSection, QLatin1String(key)) / kFixed;
}

// Positions already in the volume: a volume committed by a run that was cut
// short before it could record it.
qint64 positionsIn(dbase::Database& db, const NewVolume& v)
{
    // A non-zero count means this volume was committed before its state could be written. The loop
    // then adds the count to `next` and skips those positions instead of making the volume again.
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE I, VOLUME V WHERE I.IDVOL = V.IDVOL "
                               "AND V.LOCALIT = ? AND V.TIPRA = ? AND V.VOLUM = ?"),
                {v.locality, v.type, v.volume})
        .toLongLong();
}

} // namespace

ImportState ReadImportState(const store::SettingsLocation& where)
{
    ImportState state;
    // The state counts as present if either key holds text; the other fields are read either way.
    state.present = !store::ReadSetting(where, kSection, QStringLiteral("CRITERIU")).isEmpty() ||
                    !store::ReadSetting(where, kSection, QStringLiteral("POZPRELUATE")).isEmpty();
    // Only a stored 1 gives ByStreet; any other number gives ByVolume.
    state.order = readNumber(where, "CRITERIU") == 1 ? OldOrder::ByStreet : OldOrder::ByVolume;
    state.locality = store::ReadSetting(where, kSection, QStringLiteral("LOCALIT"));
    state.type = int(readNumber(where, "TIPRA"));
    state.volume = readNumber(where, "VOL");
    state.taken = readNumber(where, "POZPRELUATE");
    return state;
}

bool WriteImportState(const store::SettingsLocation& where, const ImportState& state, QString* error)
{
    // Each number is scaled by kFixed to match readNumber. The && chain stops at the first failed
    // write, leaving its message in error while the keys already written stay.
    return store::WriteSettingNumber(where, kSection, QStringLiteral("CRITERIU"),
                                     qint64(state.order) * kFixed, error) &&
           store::WriteSetting(where, kSection, QStringLiteral("LOCALIT"), state.locality, error) &&
           store::WriteSettingNumber(where, kSection, QStringLiteral("TIPRA"), state.type * kFixed, error) &&
           store::WriteSettingNumber(where, kSection, QStringLiteral("VOL"), state.volume * kFixed, error) &&
           store::WriteSettingNumber(where, kSection, QStringLiteral("POZPRELUATE"), state.taken * kFixed,
                                     error);
}

bool EraseImportState(const store::SettingsLocation& where, QString* error)
{
    return store::EraseSettingSection(where, kSection, error);
}

QString NoDataMessage()
{
    return QStringLiteral("Baza de date nu contine nimic concret!");
}

ImportOutcome ImportOldRegister(dbase::Database& db, const store::SettingsLocation& where,
                                const ImportOptions& options, ImportDriver& driver)
{
    ImportOutcome out;
    auto failed = [&out](const QString& error) {
        out.status = ImportStatus::Failed;
        out.error = error;
        return out;
    };
    QString error;
    // LatestOldYear signals failure through error, not through its return value, so error is what
    // gets checked.
    const int year = LatestOldYear(options.oldDataFolder, &error);
    if (!error.isEmpty()) {
        return failed(error);
    }
    // An IDENTIFICARE table with no rows gives year 0, which also lands here.
    if (year <= 2006) {
        out.status = ImportStatus::NoData;
        out.error = NoDataMessage();
        return out;
    }
    ImportState state = options.resume ? ReadImportState(where) : ImportState{};
    // Resuming needs both the option and a stored section; otherwise the run starts fresh with the
    // order from options.
    const bool resume = options.resume && state.present;
    if (!resume) {
        // The keys start again from 1: only an empty register may take it.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM VOLUME")).toLongLong() > 0) {
            out.status = ImportStatus::NotEmpty;
            out.error = QStringLiteral("Registrul contine deja volume.");
            return out;
        }
        // The fresh state is stored at once, so a crash before the first volume resumes as this
        // import with nothing taken.
        state = ImportState{true, options.order, {}, 0, 0, 0};
        if (!store::SetNextId(where, QStringLiteral("IDVOL"), 1, &error) ||
            !store::SetNextId(where, QStringLiteral("IDID"), 1, &error) ||
            !WriteImportState(where, state, &error)) {
            return failed(error);
        }
    }

    OldRegister old;
    if (!old.load(options.oldDataFolder, year, state.order, &error,
                  [&driver](int step) { driver.loading(step); })) {
        return failed(error);
    }
    const QList<OldPosition>& positions = old.positions();
    const qint64 total = positions.size();
    // The clamp keeps a stored count larger than the list from indexing past its end; the loop
    // then simply does not run.
    qint64 next = qBound<qint64>(0, state.taken, total);
    // A fresh state has an empty locality, so its first volume is numbered 1.
    bool haveVolume = resume && !state.locality.isEmpty() && state.volume > 0;
    NewVolume current{state.locality, state.type, state.volume};
    out.total = total;
    out.taken = next;
    out.status = ImportStatus::Done;

    while (next < total) {
        const OldPosition& first = positions.at(next);
        NewVolume volume{first.locality, first.type, 1};
        // Volumes are numbered on within one locality and type. After locality A, type 2, volume
        // 3, a position of A/2 opens volume 4, while a position of locality B opens volume 1.
        if (haveVolume && first.locality == current.locality && first.type == current.type) {
            volume.volume = current.volume + 1;
        }
        qint64 count = positionsIn(db, volume);
        if (count == 0) {
            // A size of 0 or less ends the run as Stopped with the state of the last whole volume
            // kept. A positive size below MinimumVolumeSize fails the run.
            const int size = driver.volumeSize(volume);
            if (size <= 0) {
                out.status = ImportStatus::Stopped;
                break;
            }
            if (size < MinimumVolumeSize) {
                failed(QStringLiteral("Sunt prea putine pozitii intr-un registru!"));
                break;
            }
            driver.volumeStarted(volume, size);
            // Every break before commit leaves this volume's rows uncommitted.
            dbase::Transaction tx(db);
            if (!tx.isActive()) {
                failed(db.lastError());
                break;
            }
            const qint64 idvol = reg::InsertVolumeRow(db, where, size, 1, volume.locality, volume.type,
                                                      first.siruta, volume.volume, &error);
            bool ok = idvol > 0;
            // Filling stops at `size`, at the end of the list, or at the first position of another
            // locality or type. A volume can therefore hold fewer positions than asked for.
            while (ok && count < size && next + count < total) {
                const OldPosition& p = positions.at(next + count);
                if (p.locality != volume.locality || p.type != volume.type) {
                    break;
                }
                const qint64 idid = reg::CreatePosition(db, where, idvol, count + 1, QStringLiteral("NU"),
                                                        QStringLiteral("0"), 0, &error);
                ok = idid > 0 && ConvertOldPosition(db, old, p, idid, options.membersYear, &error);
                ++count;
                // The driver gets the running total: with next at 50, the third position of the
                // volume reports 53.
                if (ok && !driver.positionTaken(volume, next + count, total)) {
                    ok = false;
                    error = QStringLiteral("Preluarea a fost intrerupta.");
                }
            }
            if (!ok || !tx.commit()) {
                // A message set by the conversion is preferred; a refused commit reports the
                // database's own error.
                failed(error.isEmpty() ? db.lastError() : error);
                break;
            }
            ++out.volumes;
        }
        // This is reached both for a new volume and for one found already committed, so both
        // become the last volume made.
        next += count;
        out.taken = next;
        current = volume;
        haveVolume = true;
        state.locality = volume.locality;
        state.type = volume.type;
        state.volume = volume.volume;
        state.taken = next;
        if (!WriteImportState(where, state, &error)) {
            failed(error);
            break;
        }
        // Nothing is asked after the last volume, so a run that takes every position ends as Done.
        if (next < total && driver.stopRequested()) {
            out.status = ImportStatus::Stopped;
            break;
        }
    }

    QString logError;
    const QString line = QStringLiteral("S-au importat date din 2009. Pozitii importate: %1/%2.")
                             .arg(out.taken)
                             .arg(out.total);
    // The log is written whatever the loop's outcome. A log error is reported only when the run
    // has not already failed, so it never hides the failure's message.
    if (!store::WriteLog(db, where, options.userTag, line, &logError) && out.status != ImportStatus::Failed) {
        out.error = logError;
    }
    // Only a Done run erases the section; Stopped and Failed keep it for a resumed run.
    if (out.status == ImportStatus::Done && !EraseImportState(where, &error)) {
        return failed(error);
    }
    return out;
}

} // namespace transfer
