/*
 * Issues one household certificate. It checks and cleans the clerk's request, matches the chosen
 * type to its RTF model and picks an output file. It then fills the file with every key from
 * CertificateKeys, writes a change-history line and advances the number counter. A read snapshot
 * is held from loading the types until the keys are collected, and it is released before the
 * document body is written and the history is logged. Each failure returns early with its
 * CommandResult inside the IssueResult, so only a fully written document gets a path and a number.
 */
#include "documents/certificate_issue.h"

#include "common/rtf_replace.h"
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/read_snapshot.h"
#include "documents/certificate_types.h"
#include "store/change_log.h"
#include "store/identifiers.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace documents {

namespace {

// Title of every failure message this file raises.
const QString kTitle = QStringLiteral("Listare Adeverinta");
// Settings counter that ProposedCertificateNumber only reads and that IssueCertificate moves
// forward after a successful issue.
const QString kCounter = QStringLiteral("NRADEV");

// A refusal shown as a balloon on the named control; the control name is passed through unchanged.
common::CommandResult balloon(const char* control, const char* text)
{
    return common::refuse(common::Notice::balloon(QLatin1String(control), QString::fromUtf8(text)));
}

// Called only after the output file is set up: once with an error text when writing fails and once
// with a success text when it works. Earlier refusals leave no history line.
void writeLog(dbase::Database& db, const IssuePlaces& places, const QString& action)
{
    // The history is a record of the attempt; a failure to write it does
    // not undo a certificate already in the clerk's hands.
    store::WriteLog(db, places.where, places.userTag, action);
}

} // namespace

int SemesterOf(const QDate& date)
{
    // Worked example: 30 June gives 1 and 1 July gives 2.
    return date.month() <= 6 ? 1 : 2;
}

// The checks stop at the first failure. Because the request is cleaned in place, the titulars are
// already cleaned by the time a later check refuses.
common::CommandResult CheckCertificate(CertificateRequest* r)
{
    if (r->typeName.trimmed().isEmpty()) {
        return balloon("TipAdev", "Alegeti mai intai un Tip de Adeverinta!");
    }
    r->titular = common::CleanText(r->titular);
    r->titular2 = common::CleanText(r->titular2);
    // The capacity is cleared before the titular checks, so it is gone even when a later check
    // refuses.
    if (r->titular2.isEmpty()) {
        r->capacity.clear();
    }
    if (r->titular.isEmpty()) {
        return balloon("Titular", "Lipseste Titularul Adeverintei!");
    }
    // Compared after both names are cleaned, so the same name typed with different spacing can
    // still match.
    if (r->titular == r->titular2) {
        return balloon("Titular2", "Individul asta apare si la Titular!");
    }
    r->purpose = common::CleanText(r->purpose);
    if (r->purpose.isEmpty()) {
        return balloon("Serveste", "Adeverinta asta nu serveste la nimic!");
    }
    r->clerk = common::CleanText(r->clerk);
    if (r->clerk.isEmpty()) {
        return balloon("Intocmit", "Cum va cheama?");
    }
    // A default result is the success case that IssueCertificate's done() check lets through.
    return {};
}

QString ProposedCertificateNumber(const store::SettingsLocation& where)
{
    // Peeks without taking. The counter moves only at the end of a successful IssueCertificate.
    return store::PeekIdText(where, kCounter);
}

IssueResult IssueCertificate(dbase::Database& db, const IssuePlaces& places, CertificateRequest request,
                             const QString& outFile, const std::function<void()>& progress)
{
    IssueResult result;
    // Assigns only the CommandResult base, so document and number keep their defaults until the
    // very end.
    auto setResult = [&](const common::CommandResult& r) { static_cast<common::CommandResult&>(result) = r; };
    // The request is a by-value copy, so the cleaning done by the checks does not reach the
    // caller.
    setResult(CheckCertificate(&request));
    if (!result.done()) {
        return result;
    }
    // The type and every key of the household as one state; released before
    // the change history is written.
    std::optional<dbase::ReadSnapshot> snapshot(std::in_place, db);
    // When the snapshot cannot be held, the attempt fails before any file is chosen.
    if (!snapshot->isHeld()) {
        setResult(common::failure(kTitle, snapshot->error()));
        return result;
    }
    QList<CertificateType> types;
    QString error;
    if (!LoadCertificateTypes(db, &types, &error)) {
        setResult(common::failure(kTitle, error));
        return result;
    }
    const CertificateType* type = nullptr;
    for (const CertificateType& t : std::as_const(types)) {
        // The match is case-insensitive on the trimmed name. The loop does not stop early, so if
        // several types share a name the last one wins.
        if (t.name.compare(request.typeName.trimmed(), Qt::CaseInsensitive) == 0) {
            type = &t;
        }
    }
    // An unknown type name gets the same balloon as an empty one.
    if (!type) {
        setResult(balloon("TipAdev", "Alegeti mai intai un Tip de Adeverinta!"));
        return result;
    }
    const QString model = TypeModelFile(places.where.dataDir, type->id);
    // The model is looked up by type id under the data folder. Nothing has been created yet, so no
    // cleanup is needed.
    if (!QFile::exists(model)) {
        setResult(
            common::refuse(common::CommandStatus::Failed,
                           common::Notice::message(
                               kTitle,
                               QStringLiteral("Modelul ") + QDir::toNativeSeparators(model) +
                                   QStringLiteral(" nu exista!\rStergeti Adeverinta si creati-o din nou!"),
                               common::ButtonOK, common::KindEroare)));
        return result;
    }

    common::TRTFReplace rtf;
    rtf.setRTFSursa(model);
    // An explicit outFile is used as given. Otherwise the Temp folder is created if needed and
    // ChooseDest looks for a free name based on "Adev".
    if (!outFile.isEmpty()) {
        rtf.setRTFDest(outFile);
    } else {
        QDir().mkpath(places.tempFolder);
        if (!rtf.ChooseDest(QDir(places.tempFolder).filePath(QStringLiteral("Adev")))) {
            setResult(common::refuse(
                common::CommandStatus::Failed,
                common::Notice::message(
                    kTitle,
                    QStringLiteral("Nu gasesc un nume liber pentru adeverinta in ") +
                        QDir::toNativeSeparators(places.tempFolder) +
                        QStringLiteral("!\rInchideti adeverintele deschise si incercati din nou!"),
                    common::ButtonOK, common::KindEroare)));
            return result;
        }
    }

    DocumentKeys keys;
    // The keys are read while the snapshot is still held. The snapshot is dropped right after, so
    // writing the RTF and the history does not run under it.
    bool written = CertificateKeys(db, places.where, request, &keys, &error, progress);
    snapshot.reset();
    // BeginDoc runs only when the keys succeeded, so `error` keeps the text of the first failure.
    written = written && rtf.BeginDoc(&error);
    if (written) {
        for (const DocumentKey& k : keys.list()) {
            rtf.AddKey(k.key, k.value);
        }
        written = rtf.AppendBody(1, &error) && rtf.EndDoc(&error);
    }
    if (!written) {
        // A partly written file is removed, so a failed attempt leaves no document and takes no
        // number.
        QFile::remove(rtf.RTFDest());
        writeLog(db, places, QStringLiteral("Eroare la eliberare Adeverinta ") + request.titular + u'.');
        setResult(common::failure(kTitle, error));
        return result;
    }
    writeLog(db, places, QStringLiteral("Eliberare Adeverinta ") + request.titular + u'.');
    bool numeric = false;
    // Only a non-negative whole number moves the counter. For example, "125" sets the next number
    // to 126 and returns 125, while "12/A" leaves the counter alone and result.number at 0.
    const qint64 number = request.number.trimmed().toLongLong(&numeric);
    if (numeric && number >= 0) {
        result.number = number;
        store::SetNextId(places.where, kCounter, number + 1);
    }
    result.document = rtf.RTFDest();
    return result;
}

} // namespace documents
