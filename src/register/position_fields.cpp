/*
 * Runs the checks of saving a position before anything is written. It cleans ROL, the cancelled
 * flag and the locality in place, then refuses on a missing locality, volume or position number,
 * on a ROL another position already uses in the same locality, and on a target volume that does
 * not exist. It asks once before inserting at a taken number. Each failed query returns a failure
 * titled "Verificare Pozitie" with the engine's error, and a result with no refusal or question
 * leaves `target` filled.
 */
#include "register/position_fields.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"

namespace reg {

namespace {

const QString kTitle = QStringLiteral("Verificare Pozitie");

} // namespace

CommandResult CheckPositionFields(dbase::Database& db, PositionFields* fields, qint64 ownIdid,
                                  qint64 addingTo, const Answers& answers, PositionTarget* target)
{
    *target = {};
    // ROL "0" means no roll number, so a blank one becomes "0" and skips the uniqueness check
    // below.
    fields->rol = common::CleanText(fields->rol);
    if (fields->rol.isEmpty()) {
        fields->rol = QStringLiteral("0");
    }
    // Any cleaned value other than exactly "DA", including an empty one, is stored as "NU".
    fields->cancelled = common::CleanText(fields->cancelled) == QLatin1String("DA") ? QStringLiteral("DA")
                                                                                    : QStringLiteral("NU");
    fields->locality = common::CleanText(fields->locality);
    // Keys of no position: the checks below must not exclude a real one.
    const qint64 excluded = ownIdid != 0 ? ownIdid : -1;

    if (fields->locality.isEmpty()) {
        return refuse(
            Refusal::NoLocality,
            Notice::message(kTitle, QStringLiteral("Nu ati ales Localitatea!!"), ButtonOK, KindEroare));
    }
    if (fields->volume == 0) {
        return refuse(Refusal::NoVolume,
                      Notice::message(kTitle, QStringLiteral("Nu ati ales Volumul!!"), ButtonOK, KindEroare));
    }
    if (fields->position < 1) {
        return refuse(Refusal::NoPosition, Notice::balloon(QStringLiteral("PozitiaE"),
                                                           QStringLiteral("Nu ati scris nicio pozitie!")));
    }

    // The ROL search spans every type and volume of the locality; only the first match is
    // reported, with its volume, position and type.
    if (fields->rol != QLatin1String("0")) {
        dbase::Query same =
            db.query(QStringLiteral("SELECT I.POZ, V.TIPRA, V.VOLUM FROM IDENTIFICARE I, VOLUME V "
                                    "WHERE V.IDVOL = I.IDVOL AND I.ROL = ? AND V.LOCALIT = ? "
                                    "AND I.IDID <> ?"));
        same.bindAll({fields->rol, fields->locality, excluded});
        if (!same.exec()) {
            return failure(kTitle, same.lastError());
        }
        if (same.next()) {
            return refuse(
                Refusal::RolExists,
                Notice::balloon(QStringLiteral("ROLE"),
                                QStringLiteral("ROLUL %1 exista in %2 la Volumul %3\r pozitia %4 TIP %5!")
                                    .arg(fields->rol, fields->locality, same.value(2).toString(),
                                         same.value(0).toString(), same.value(1).toString())));
        }
        // No row can also mean reading stopped on an error; this tells that apart from a free ROL.
        if (!same.lastError().isEmpty()) {
            return failure(kTitle, same.lastError());
        }
    }

    // When adding, the target is the volume passed in, and the volume named by the fields is not
    // looked up.
    if (addingTo != 0) {
        target->idvol = addingTo;
    } else {
        dbase::Query volume = db.query(
            QStringLiteral("SELECT IDVOL FROM VOLUME WHERE LOCALIT = ? AND TIPRA = ? AND VOLUM = ?"));
        volume.bindAll({fields->locality, fields->type, fields->volume});
        if (!volume.exec()) {
            return failure(kTitle, volume.lastError());
        }
        if (!volume.next()) {
            if (!volume.lastError().isEmpty()) {
                return failure(kTitle, volume.lastError());
            }
            return refuse(Refusal::TargetVolumeMissing,
                          Notice::balloon(QStringLiteral("VolumC"),
                                          QStringLiteral("Volumul %1 loc.%2 TIP %3 nu exista!")
                                              .arg(QString::number(fields->volume), fields->locality,
                                                   QString::number(fields->type))));
        }
        target->idvol = volume.value(0).toLongLong();
    }

    // Counting without `excluded` lets a modified position keep its own number; when adding, -1
    // excludes nothing.
    dbase::Query taken = db.query(
        QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE WHERE IDVOL = ? AND POZ = ? AND IDID <> ?"));
    taken.bindAll({target->idvol, fields->position, excluded});
    if (!taken.exec() || !taken.next()) {
        return failure(kTitle, taken.lastError());
    }
    if (taken.value(0).toLongLong() > 0) {
        // The first call returns the question; the caller calls again with the answer, and every
        // check above runs again before reaching here.
        if (!answers.given(Question::InsertAtOccupied)) {
            return ask(Question::InsertAtOccupied, QStringLiteral("Verificare pozitie"),
                       QStringLiteral("Pozitia %1 exista deja!\rDoriti sa inseram pozitia in "
                                      "acel loc ?")
                           .arg(fields->position),
                       KindAtentie);
        }
        // A no cancels the whole save with no notice.
        if (!answers.yes(Question::InsertAtOccupied)) {
            return refuse(CommandStatus::Cancelled, {});
        }
        // Only the target is marked; these checks change no row.
        target->insertAtOccupied = true;
    }
    return {};
}

} // namespace reg
