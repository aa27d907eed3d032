/*
 * Reads the locality list for the volume dialog and checks the dialog's fields before a volume is
 * stored. CheckVolumeFields cleans the locality and SIRUTA in place. It then runs its checks in a
 * fixed order and stops at the first one that refuses or asks a question. The caller answers and
 * calls again with the same fields and more Answers. The last check counts Volume rows that
 * already have the same locality, type and number.
 */
#include "register/volume_fields.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"

namespace reg {

bool ReadLocalityCodes(dbase::Database& db, LocalityCodes* codes, QString* error)
{
    *codes = {};
    // GROUP BY gives each distinct (LOCALIT, SIRUTA) pair once. A locality stored with two codes
    // appears twice, once per code, and the two lists stay aligned by index.
    dbase::Query query =
        db.query(QStringLiteral("SELECT LOCALIT, SIRUTA FROM VOLUME GROUP BY LOCALIT, SIRUTA "
                                "ORDER BY LOCALIT COLLATE ROMANIAN, SIRUTA"));
    if (!query.exec()) {
        if (error) {
            *error = query.lastError();
        }
        return false;
    }
    while (query.next()) {
        codes->localities << query.value(0).toString();
        codes->sirutas << query.value(1).toString();
    }
    // An error raised while stepping through the rows still makes the result false, but the rows
    // read before it stay in codes.
    if (!query.lastError().isEmpty() && error) {
        *error = query.lastError();
    }
    return query.lastError().isEmpty();
}

CommandResult CheckVolumeFields(dbase::Database& db, VolumeFields* fields, qint64 ownIdvol,
                                const Answers& answers)
{
    // Cleaning comes first and writes back through the pointer. The length and duplicate checks
    // see the cleaned text, and the caller keeps it even when a check refuses.
    fields->locality = common::CleanText(fields->locality);
    fields->siruta = common::CleanText(fields->siruta);

    if (fields->volume < 1) {
        return refuse(
            Refusal::NoVolumeNumber,
            Notice::balloon(QStringLiteral("VolumE"), QStringLiteral("Lipseste numarul volumului!")));
    }
    if (fields->positions < 1) {
        return refuse(
            Refusal::NoPositionCount,
            Notice::balloon(QStringLiteral("NrFileE"), QStringLiteral("Lipseste numarul de pozitii!")));
    }
    if (fields->firstPosition < 1) {
        return refuse(
            Refusal::NoFirstPosition,
            Notice::balloon(QStringLiteral("PozStartE"), QStringLiteral("Lipseste numarul primei pozitii!")));
    }
    if (fields->firstPosition > 1) {
        // The first call returns the question. Only once the caller supplies an answer does a no
        // cancel and a yes fall through to the later checks.
        if (!answers.given(Question::FirstPositionNotOne)) {
            return ask(Question::FirstPositionNotOne, QStringLiteral("Memorare Volum"),
                       QStringLiteral("Dupa lege, volumul se numeroteaza incepand cu pozitia "
                                      "001.\rContinuam asa cum ati ales?"),
                       KindAtentie);
        }
        if (!answers.yes(Question::FirstPositionNotOne)) {
            return refuse(CommandStatus::Cancelled, {});
        }
    }
    // The length is taken after cleaning, so text that cleans down to fewer than two characters is
    // refused here.
    if (fields->locality.size() < 2) {
        return refuse(Refusal::LocalityIncomplete,
                      Notice::balloon(QStringLiteral("LocalitC"),
                                      QStringLiteral("Numele localitatii este incomplet!")));
    }

    QString sql = QStringLiteral("SELECT COUNT(*) FROM VOLUME WHERE LOCALIT = ? AND TIPRA = ? AND VOLUM = ?");
    QVariantList params{fields->locality, fields->type, fields->volume};
    // When modifying, the volume's own row is left out of the count. Volume IDVOL 7 keeping number
    // 3 in its locality and type finds only itself, counts 0 and passes. SIRUTA is not part of the
    // key.
    if (ownIdvol != 0) {
        sql += QStringLiteral(" AND IDVOL <> ?");
        params << ownIdvol;
    }
    dbase::Query same = db.query(sql);
    same.bindAll(params);
    if (!same.exec() || !same.next()) {
        return failure(QStringLiteral("Memorare Volum"), same.lastError());
    }
    if (same.value(0).toLongLong() > 0) {
        return refuse(Refusal::VolumeExists,
                      Notice::balloon(QStringLiteral("VolumE"), QStringLiteral("Volumul exista deja !!")));
    }
    // The default result is what AddVolume and ModifyVolume take as done and go on to store.
    return {};
}

} // namespace reg
