/*
 * Gives the command line three entry points: create a certificate type, issue a certificate and
 * print a register position. Each checks its arguments first and returns 2 through wrong() on bad
 * input. It then opens the database in the folder and calls the documents layer. A failure returns
 * 1 through failed() with the error text; success writes the new id or the document paths to out
 * and returns 0.
 */
#include "documents/document_cli.h"

#include "chapters/catalogue.h"
#include "common/text.h"
#include "dbase/database.h"
#include "documents/certificate_issue.h"
#include "documents/certificate_types.h"
#include "documents/printout.h"
#include "platform/clock.h"
#include "store/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace documents {

namespace {

int wrong(QTextStream& err, const QString& message)
{
    err << message << "\n";
    return 2;
}

int failed(QTextStream& err, const QString& message)
{
    // Messages may carry \r as a line break; these become newlines for the console.
    err << QString(message).replace(u'\r', u'\n') << "\n";
    return 1;
}

bool parseDate(const CliOptions& options, const QString& name, QDate* date)
{
    // An absent option leaves the caller's default date in place and counts as valid.
    if (!options.contains(name)) {
        return true;
    }
    *date = QDate::fromString(options.value(name), QStringLiteral("dd.MM.yyyy"));
    return date->isValid();
}

// Lei with at most four decimals, as the tax box takes them.
bool parseLei(const QString& text, qint64* value)
{
    bool ok = false;
    const double lei = text.trimmed().toDouble(&ok);
    // Negative values and values from 1e9 up are refused, which keeps the scaled value well inside
    // qint64.
    if (!ok || lei < 0 || lei >= 1e9) {
        return false;
    }
    *value = qint64(lei * 10000.0 + 0.5);
    return true;
}

} // namespace

int CertificateTypeCommand(const QString& folder, const QString& name, const CliOptions& options,
                           QTextStream& out, QTextStream& err)
{
    NewCertificateType type;
    type.name = name;
    type.purpose = options.value(QStringLiteral("purpose"));
    if (options.contains(QStringLiteral("tax")) &&
        !parseLei(options.value(QStringLiteral("tax")), &type.tax)) {
        return wrong(err,
                     QStringLiteral("bad tax %1: lei expected").arg(options.value(QStringLiteral("tax"))));
    }
    if (options.contains(QStringLiteral("chapters"))) {
        // "1, 3,,5" gives 1, 3 and 5: empty parts are skipped and each part is trimmed. Duplicates
        // pass here and are removed when the model is written.
        const QStringList parts = options.value(QStringLiteral("chapters")).split(u',', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            bool ok = false;
            const int n = part.trimmed().toInt(&ok);
            if (!ok || n < 1 || n > ChapterBoxes().size()) {
                return wrong(err, QStringLiteral("no chapter box %1: 1..%2 expected")
                                      .arg(part.trimmed())
                                      .arg(ChapterBoxes().size()));
            }
            type.boxes << n;
        }
    }
    dbase::Database db;
    if (!db.open(folder)) {
        return failed(err, db.lastError());
    }
    const TypeResult result = CreateCertificateType(db, {folder, {}}, type);
    if (!result.done()) {
        return failed(err, result.notice.text);
    }
    out << result.id << "\n";
    return 0;
}

int CertificateCommand(const QString& folder, const QString& idid, const QString& year,
                       const CliOptions& options, const QString& machineDir, const QString& userTag,
                       QTextStream& out, QTextStream& err)
{
    CertificateRequest r;
    bool ok = false;
    r.idid = idid.toLongLong(&ok);
    // Household ids must be positive.
    if (!ok || r.idid <= 0) {
        return wrong(err, QStringLiteral("unknown household %1").arg(idid));
    }
    r.year = year.toInt(&ok);
    if (!ok || r.year < chapters::FirstYear || r.year > chapters::LastYear) {
        return wrong(err, QStringLiteral("year %1 is outside %2-%3")
                              .arg(year)
                              .arg(chapters::FirstYear)
                              .arg(chapters::LastYear));
    }
    // Defaults come from today's date before the options are parsed, so a missing --date or
    // --receipt-date keeps today. The semester always follows today, even when --date is given.
    const QDate today = platform::now().date();
    r.date = today;
    r.receiptDate = today;
    r.semester = SemesterOf(today);
    if (!parseDate(options, QStringLiteral("date"), &r.date)) {
        return wrong(
            err,
            QStringLiteral("bad date %1: dd.mm.yyyy expected").arg(options.value(QStringLiteral("date"))));
    }
    if (!parseDate(options, QStringLiteral("receipt-date"), &r.receiptDate)) {
        return wrong(err, QStringLiteral("bad date %1: dd.mm.yyyy expected")
                              .arg(options.value(QStringLiteral("receipt-date"))));
    }
    if (options.contains(QStringLiteral("number"))) {
        const QString number = options.value(QStringLiteral("number")).trimmed();
        number.toLongLong(&ok);
        // toLongLong checks that the text is numeric; the length and sign checks then allow at
        // most 10 digits and no minus.
        if (!ok || number.size() > 10 || number.startsWith(u'-')) {
            return wrong(err, QStringLiteral("bad number %1: up to 10 digits expected").arg(number));
        }
        r.number = number;
    }
    if (options.contains(QStringLiteral("receipt"))) {
        r.receipt = options.value(QStringLiteral("receipt")).trimmed();
        // The receipt is kept as text and only checked to be numeric.
        r.receipt.toLongLong(&ok);
        if (!ok) {
            return wrong(err, QStringLiteral("bad receipt number %1").arg(r.receipt));
        }
    }

    const store::SettingsLocation where{folder, machineDir};
    dbase::Database db;
    if (!db.open(folder)) {
        return failed(err, db.lastError());
    }
    const QVariant exists =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE WHERE IDID = ?"), {r.idid});
    // A null count means the query failed; a count of 0 means the household does not exist.
    if (exists.isNull()) {
        return failed(err, db.lastError());
    }
    if (exists.toLongLong() == 0) {
        return wrong(err, QStringLiteral("unknown household %1").arg(r.idid));
    }
    QStringList members;
    QString error;
    if (!MemberChoices(db, r.idid, r.year, &members, &error)) {
        return failed(err, error);
    }
    r.typeName = options.value(QStringLiteral("type"));
    // Without --titular the first member choice is used, or an empty name when there are none.
    r.titular = options.contains(QStringLiteral("titular")) ? options.value(QStringLiteral("titular"))
                                                            : members.value(0);
    r.titular2 = options.value(QStringLiteral("titular2"));
    r.capacity = options.value(QStringLiteral("capacity"));
    r.other = options.value(QStringLiteral("other"));
    r.clerk = options.contains(QStringLiteral("clerk"))
                  ? options.value(QStringLiteral("clerk"))
                  : store::ReadMachineSetting(where, QStringLiteral("RAIntocmit"));
    if (options.contains(QStringLiteral("purpose"))) {
        r.purpose = options.value(QStringLiteral("purpose"));
    } else {
        // the type's own purpose, as choosing the type in the dialog fills it in
        QList<CertificateType> types;
        // Load errors are ignored here; the purpose stays empty when no type matches, and if
        // several match the last one wins.
        LoadCertificateTypes(db, &types);
        for (const CertificateType& t : std::as_const(types)) {
            if (t.name.compare(r.typeName.trimmed(), Qt::CaseInsensitive) == 0) {
                r.purpose = t.purpose;
            }
        }
    }
    if (r.number.isEmpty()) {
        // A proposed number is taken only when --number was not given.
        r.number = ProposedCertificateNumber(where);
    }
    const IssuePlaces places{where, QDir(machineDir).filePath(QStringLiteral("Temp")), userTag};
    const IssueResult result = IssueCertificate(db, places, r, options.value(QStringLiteral("out")));
    if (!result.done()) {
        return failed(err, result.notice.text);
    }
    // The clerk is saved only after a successful issue and becomes the default for the next one.
    store::WriteMachineSetting(where, QStringLiteral("RAIntocmit"), common::CleanText(r.clerk));
    out << QDir::toNativeSeparators(result.document) << "\n";
    return 0;
}

int PrintoutCommand(const QString& folder, const QString& year, const CliOptions& options,
                    const QString& tempFolder, QTextStream& out, QTextStream& err)
{
    PrintoutRequest r;
    bool ok = false;
    r.year = year.toInt(&ok);
    if (!ok || r.year < chapters::FirstYear || r.year > chapters::LastYear) {
        return wrong(err, QStringLiteral("year %1 is outside %2-%3")
                              .arg(year)
                              .arg(chapters::FirstYear)
                              .arg(chapters::LastYear));
    }
    // All four options are required before any value is parsed.
    for (const char* name : {"locality", "type", "volume", "position"}) {
        if (!options.contains(QLatin1String(name))) {
            return wrong(err, QStringLiteral("--%1 is missing").arg(QLatin1String(name)));
        }
    }
    auto number = [&](const char* name, int least, int most, int* value) {
        bool good = false;
        *value = options.value(QLatin1String(name)).trimmed().toInt(&good);
        return good && *value >= least && *value <= most;
    };
    r.locality = options.value(QStringLiteral("locality"));
    // Type must be 1..4 and volume 0..999999; position may also be negative, down to -999999.
    if (!number("type", 1, 4, &r.type)) {
        return wrong(err,
                     QStringLiteral("bad type %1: 1..4 expected").arg(options.value(QStringLiteral("type"))));
    }
    if (!number("volume", 0, 999999, &r.volume)) {
        return wrong(err, QStringLiteral("bad volume %1").arg(options.value(QStringLiteral("volume"))));
    }
    if (!number("position", -999999, 999999, &r.position)) {
        return wrong(err, QStringLiteral("bad position %1").arg(options.value(QStringLiteral("position"))));
    }
    r.twoPages = options.contains(QStringLiteral("two-pages"));
    dbase::Database db;
    if (!db.open(folder)) {
        return failed(err, db.lastError());
    }
    const store::SettingsLocation where{folder, {}};
    // The stored continuation row is the default. A given --from-row is raised to at least 1, so 0
    // becomes 1, and is stored back before printing.
    r.fromRow = ContinuationRow(where);
    if (options.contains(QStringLiteral("from-row"))) {
        if (!number("from-row", 0, 999999, &r.fromRow)) {
            return wrong(err, QStringLiteral("bad row %1").arg(options.value(QStringLiteral("from-row"))));
        }
        r.fromRow = qMax(1, r.fromRow);
        StoreContinuationRow(where, r.fromRow);
    }
    const QString outFile = options.value(QStringLiteral("out"));
    // Files go beside --out when it is given, otherwise into tempFolder; the folder is created if
    // needed.
    const QString places = outFile.isEmpty() ? tempFolder : QFileInfo(outFile).absolutePath();
    QDir().mkpath(places);
    const PrintoutResult result = PrintPosition(db, {places, folder, places}, r, outFile);
    // Paths already produced are printed even when the printout then reports a failure.
    if (!result.document.isEmpty()) {
        out << QDir::toNativeSeparators(result.document) << "\n";
    }
    if (!result.workbook.isEmpty()) {
        out << QDir::toNativeSeparators(result.workbook) << "\n";
    }
    if (!result.done()) {
        return failed(err, result.notice.text);
    }
    return 0;
}

} // namespace documents
