/*
 * Times B14 and B15 on our engine only. A household with members, parcels and animals in one year
 * is looked up, and a certificate type with every chapter box is added. A certificate for that
 * household is then issued repeatedly into one file in scratch. After that the register sheet of
 * its position is printed repeatedly into another file. Each measure reports the median of five
 * runs after a warm-up, or a failure line carrying the last notice text.
 */
#include "document_measures.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "documents/certificate_issue.h"
#include "documents/certificate_types.h"
#include "documents/printout.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

namespace {

constexpr int Samples = 5;

// The median of Samples timed runs after one that warms the engine; a
// negative value when a run failed.
double median(const std::function<bool()>& run)
{
    QList<double> times;
    // Six runs for Samples = 5, of which run 0 warms up and is not kept.
    for (int i = 0; i <= Samples; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The first failing run ends the measure at once with -1, dropping any times already
        // taken.
        if (!run()) {
            return -1;
        }
        if (i > 0) {
            times << double(timer.nsecsElapsed()) / 1e6;
        }
    }
    std::sort(times.begin(), times.end());
    // With five sorted times the index is 5 / 2 = 2, the third value.
    return times.at(times.size() / 2);
}

void report(const char* name, double ms, const QString& error)
{
    if (ms < 0) {
        std::printf("%s: failed; %s\n", name, qPrintable(error));
    } else {
        std::printf("%s: ours %.2f ms\n", name, ms);
    }
    std::fflush(stdout);
}

} // namespace

void runDocumentMeasures(dbase::Database& ours, const QString& scratch)
{
    QDir().mkpath(scratch);
    // A household with members, parcels and animals in one year.
    dbase::Query q = ours.query(QStringLiteral(
        "SELECT B.IDID, B.ANUL FROM CAP2B B WHERE EXISTS (SELECT 1 FROM CAP1 M WHERE M.IDID = B.IDID AND "
        "M.ANUL = B.ANUL) AND EXISTS (SELECT 1 FROM CAP7 A WHERE A.IDID = B.IDID AND A.ANUL = B.ANUL AND "
        "(A.SEMI1 > 0 OR A.SEMI62 > 0 OR A.SEMI37 > 0)) LIMIT 1"));
    qint64 idid = 0;
    int year = 0;
    // The query needs a CAP2B row, at least one CAP1 row of the same year, and a CAP7 row of that
    // year with SEMI1, SEMI62 or SEMI37 above zero; only the first such pair is taken.
    if (q.exec() && q.next()) {
        idid = q.value(0).toLongLong();
        year = q.value(1).toInt();
    }
    // IDID 0 means no household was found, whether the query failed or matched nothing, and both
    // measures then report failure.
    if (idid == 0) {
        report("B14 certificate", -1, QStringLiteral("no household with members, parcels and animals"));
        report("B15 printout", -1, QStringLiteral("no household with members, parcels and animals"));
        return;
    }
    const store::SettingsLocation where{ours.folder(), scratch};
    QList<int> boxes;
    // Box numbers run from 1 to the count of ChapterBoxes, so every chapter box is ticked.
    for (int b = 1; b <= documents::ChapterBoxes().size(); ++b) {
        boxes << b;
    }
    // The type's name carries the current milliseconds since the epoch, so each run adds a type
    // under a new name.
    const documents::TypeResult type =
        documents::CreateCertificateType(ours, where,
                                         {QStringLiteral("BENCH %1").arg(QDateTime::currentMSecsSinceEpoch()),
                                          QStringLiteral("bench"), 20000, boxes});
    // The error starts as the type's notice text, so a failed creation is what B14 reports.
    QString error = type.notice.text;
    documents::CertificateRequest r;
    QStringList members;
    documents::MemberChoices(ours, idid, year, &members);
    r.idid = idid;
    r.year = year;
    r.number = QStringLiteral("1");
    r.date = r.receiptDate = QDate::currentDate();
    // The first member offered for the household, or TITULAR when none is.
    r.titular = members.value(0, QStringLiteral("TITULAR"));
    r.purpose = QStringLiteral("bench");
    r.clerk = QStringLiteral("bench");
    QList<documents::CertificateType> types;
    documents::LoadCertificateTypes(ours, &types);
    // The request names its type by name, which is taken from the freshly loaded list by matching
    // the new type's id; with no match it stays empty.
    for (const documents::CertificateType& t : std::as_const(types)) {
        if (t.id == type.id) {
            r.typeName = t.name;
        }
    }
    const documents::IssuePlaces places{where, scratch, QStringLiteral("bench")};
    const QString certificate = QDir(scratch).filePath(QStringLiteral("Adev.rtf"));
    // B14 is timed only when the type was created; each run overwrites the same certificate file
    // and leaves its notice in error.
    const double b14 = type.done() ? median([&] {
        const documents::IssueResult result = documents::IssueCertificate(ours, places, r, certificate);
        error = result.notice.text;
        return result.done();
    })
                                   : -1;
    report("B14 certificate", b14, error);

    documents::PrintoutRequest p;
    dbase::Query position =
        ours.query(QStringLiteral("SELECT I.POZ, V.LOCALIT, V.TIPRA, V.VOLUM FROM IDENTIFICARE I, VOLUME V "
                                  "WHERE I.IDVOL = V.IDVOL AND I.IDID = ?"));
    position.bindAll({idid});
    // With no row, the printout request keeps its default position, locality, type and volume.
    if (position.exec() && position.next()) {
        p.position = position.value(0).toInt();
        p.locality = position.value(1).toString();
        p.type = position.value(2).toInt();
        p.volume = position.value(3).toInt();
    }
    p.year = year;
    const QString sheet = QDir(scratch).filePath(QStringLiteral("POZ.rtf"));
    // B15 runs even when B14 failed, and error then holds the notice of B15's last run.
    const double b15 = median([&] {
        const documents::PrintoutResult result =
            documents::PrintPosition(ours, {scratch, ours.folder(), scratch}, p, sheet);
        error = result.notice.text;
        return result.done();
    });
    report("B15 printout", b15, error);
    QDir(scratch).removeRecursively();
}

} // namespace bench
