/*
 * Builds every placeholder key of a certificate, in document order. It starts with the council
 * identity from settings and the household's register row, then adds the household's members for
 * the year, the land and herd chapters through the detail helpers, and finally the income.
 * CertificateKeys drives this order. A ChapterReading carries the database, household, year,
 * semester, tariffs, the keys and an income total that starts at zero, and the land helpers add to
 * that total. MemberChoices builds member names the same way CertificateKeys does, so a titular
 * picked from those lists matches a member by exact text.
 */
#include "documents/certificate_keys.h"

#include "common/formatting.h"
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "documents/chapter_text.h"
#include "register/position_list.h"
#include "store/admin_settings.h"

#include <cmath>

namespace documents {

using detail::text;

namespace {

// Settings section that holds the council's locality, locality kind, mayor and secretary.
const QString kConst = QStringLiteral("CONST");

// One CAP1 row of the household for the year.
struct Member
{
    // Trimmed display form offered in the titular lists; titulars are found by exact match on it.
    QString name;
    QString cnp;
    QString kinship;
    bool deceased = false;
    // Same pieces as name but untrimmed, with the initial always followed by ". ".
    QString fullText; // as [CAP1] lists it
};

// Rows come in RAND order. On a query failure the query's error is returned before any member is
// added.
bool readMembers(dbase::Database& db, qint64 idid, int year, QList<Member>* members, QString* error)
{
    dbase::Query q = db.query(QStringLiteral("SELECT * FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND"));
    q.bindAll({idid, year});
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        const QString nume = q.value(QStringLiteral("NUME")).toString().trimmed();
        const QString init = q.value(QStringLiteral("INIT")).toString().trimmed();
        const QString prenume = q.value(QStringLiteral("PRENUME")).toString().trimmed();
        Member m;
        // For example, NUME "Pop", INIT "I", PRENUME "Ana" gives "Pop I. Ana", and an empty INIT
        // gives "Pop Ana".
        m.name =
            QString(nume + (init.isEmpty() ? QString() : QStringLiteral(" ") + init + u'.') + u' ' + prenume)
                .trimmed();
        m.cnp = q.value(QStringLiteral("CNP")).toString().trimmed();
        m.kinship = q.value(QStringLiteral("DENUM")).toString().trimmed();
        // Only a DECEDAT of "DA", in any case and spacing, counts as deceased.
        m.deceased = q.value(QStringLiteral("DECEDAT")).toString().trimmed().toUpper() == QLatin1String("DA");
        m.fullText = nume + u' ' + (init.isEmpty() ? QString() : init + QStringLiteral(". ")) + prenume;
        members->append(m);
    }
    return true;
}

QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Register types 1 and 3 get a locality prefix chosen by kind, and an out-of-range kind falls back
// to "satul ". For example, kind 0, type 1, locality "Deal", address "Nr. 5" gives "satul Deal,
// Nr. 5", and type 2 gives just "Nr. 5".
QString addressText(int kind, int registerType, const QString& locality, const QString& address)
{
    static const QStringList prefixes{QStringLiteral("satul "), QStringLiteral("orasul "),
                                      QStringLiteral("municipiul ")};
    QString prefix;
    if (registerType == 1 || registerType == 3) {
        prefix = prefixes.value(kind, prefixes.first()) + locality.trimmed();
    }
    const QString a = address.trimmed();
    const QString value =
        !prefix.isEmpty() && !a.isEmpty() ? QString(prefix + QStringLiteral(", ") + a) : QString(prefix + a);
    // An empty result becomes a single space, as with the other optional keys in this file.
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

bool addIdentification(dbase::Database& db, const CouncilIdentity& council, const CertificateRequest& r,
                       DocumentKeys* keys, QString* error)
{
    reg::PositionRows rows;
    // The household's position row is required: a missing row is an error, and when there are
    // several rows only the first is used.
    if (!reg::ReadPositionRow(db, r.idid, &rows, error)) {
        return false;
    }
    if (rows.rows.isEmpty()) {
        *error = QStringLiteral("Gospodaria %1 nu exista!").arg(r.idid);
        return false;
    }
    const QVariantList& row = rows.rows.first();
    // A column name not found gives index -1, and QList::value then returns an empty QVariant, so
    // the key comes out empty or 0.
    auto column = [&](const char* name) { return row.value(int(rows.columns.indexOf(QLatin1String(name)))); };
    static const QStringList articles{QStringLiteral("comunei"), QStringLiteral("orasului"),
                                      QStringLiteral("municipiului")};
    bool receiptOk = false;
    const qint64 receipt = r.receipt.trimmed().toLongLong(&receiptOk);
    const QString other = common::MemoText(r.other);

    // The receipt number is printed only when it is a positive integer; otherwise twelve
    // underscores are printed.
    keys->add(QStringLiteral("[CHITNR]"), receiptOk && receipt > 0 ? r.receipt.trimmed() : QString(12, u'_'));
    keys->add(QStringLiteral("[CHITDATA]"), shortDate(r.receiptDate));
    keys->add(QStringLiteral("[NR]"), r.number);
    keys->add(QStringLiteral("[DATAADEV]"), shortDate(r.date));
    keys->add(QStringLiteral("[JUDET]"), council.county);
    keys->add(QStringLiteral("[LOCALITATEA]"), council.locality);
    keys->add(QStringLiteral("[ROL]"), column("ROL").toString().trimmed());
    // localityKind is already limited to 0..2 by ReadCouncilIdentity, so the fallback to the first
    // article is only a guard.
    keys->add(QStringLiteral("[LOCART]"), articles.value(council.localityKind, articles.first()));
    keys->add(QStringLiteral("[ALTEMENTIUNI]"), other.isEmpty() ? QStringLiteral(" ") : other);
    keys->add(QStringLiteral("[SERVESTE]"), r.purpose);
    keys->add(QStringLiteral("[INTOCMIT]"), r.clerk);
    keys->add(QStringLiteral("[PRIMAR]"), council.mayor);
    keys->add(QStringLiteral("[SECRETAR]"), council.secretary);
    // TIPRA is used twice: it is printed as [TIP] and it decides the address prefix.
    const int type = column("TIPRA").toInt();
    keys->add(
        QStringLiteral("[ADRESA]"),
        addressText(council.localityKind, type, column("LOCALIT").toString(), column("ADRESAAF").toString()));
    keys->add(QStringLiteral("[POZ]"), column("POZ").toString());
    keys->add(QStringLiteral("[TIP]"), QString::number(type));
    keys->add(QStringLiteral("[VOL]"), column("VOLUM").toString());
    keys->add(QStringLiteral("[SAT]"), column("LOCALIT").toString().trimmed());
    keys->add(QStringLiteral("[ANUL]"), QString::number(r.year));
    return true;
}

void addMemberKeys(const QList<Member>& members, const QStringList& names, const CertificateRequest& r,
                   DocumentKeys* keys)
{
    // names and members come from the same rows in the same order, so an index into one is valid
    // in the other. A titular not found among them gets no CNP.
    const qsizetype first = r.titular.isEmpty() ? -1 : names.indexOf(r.titular);
    const qsizetype second = r.titular2.isEmpty() ? -1 : names.indexOf(r.titular2);
    const Member* titular = first >= 0 && first < members.size() ? &members.at(first) : nullptr;
    const Member* titular2 = second >= 0 && second < members.size() ? &members.at(second) : nullptr;

    keys->add(QStringLiteral("[NUMECAP]"), r.titular);
    // For example, three members give "3 (" followed by the words for 3 and ")".
    keys->add(QStringLiteral("[NRPERS]"),
              QStringLiteral("%1 (%2)").arg(members.size()).arg(common::NumberToWords(int(members.size()))));
    // [CNP] is added only when the titular is a member, so otherwise the key is absent rather than
    // blank.
    if (titular) {
        keys->add(QStringLiteral("[CNP]"), titular->cnp);
    }
    keys->add(QStringLiteral("[TITULAR]"),
              r.titular +
                  (titular && !titular->cnp.isEmpty() ? QStringLiteral(" CNP ") + titular->cnp : QString()));
    // [TITULAR2] begins with " si " so it can follow [TITULAR] directly. The capacity is added
    // only when the second titular is found among the members.
    if (!r.titular2.isEmpty()) {
        keys->add(QStringLiteral("[TITULAR2FARACNP]"), r.titular2);
        QString second2 = QStringLiteral(" si ") + r.titular2;
        if (titular2 && !titular2->cnp.isEmpty()) {
            second2 += QStringLiteral(" CNP ") + titular2->cnp;
        }
        if (titular2 && !r.capacity.isEmpty()) {
            second2 += QStringLiteral(" in calitate de ") + r.capacity;
        }
        keys->add(QStringLiteral("[TITULAR2]"), second2);
    } else {
        keys->add(QStringLiteral("[TITULAR2]"), QStringLiteral(" "));
    }
    // Every member ends with a comma, and after joining the last comma becomes a semicolon. For
    // example, two members give "A ..., B ...;".
    QStringList parts;
    for (const Member& m : members) {
        parts << m.fullText + (m.cnp.isEmpty() ? QString() : QStringLiteral(" CNP ") + m.cnp) +
                     QStringLiteral(" in calitate de ") + m.kinship +
                     (m.deceased ? QStringLiteral(" decedat") : QString()) + u',';
    }
    QString cap1 = parts.join(u' ');
    if (cap1.isEmpty()) {
        cap1 = QStringLiteral(" gospodarie fara membri;");
    } else {
        cap1.chop(1);
        cap1 += u';';
    }
    keys->add(QStringLiteral("[CAP1]"), cap1);
}

} // namespace

CouncilIdentity ReadCouncilIdentity(const store::SettingsLocation& where)
{
    CouncilIdentity c;
    c.county = store::CouncilCounty(where);
    c.locality = store::ReadSetting(where, kConst, QStringLiteral("COMUNA")).trimmed();
    // TIPLOC is divided by 10000 and truncated. For example, 20000 gives 2 and 15000 gives 1, and
    // anything outside 0..2 becomes 0.
    c.localityKind = int(store::ReadSettingNumber(where, kConst, QStringLiteral("TIPLOC")) / 10000);
    if (c.localityKind < 0 || c.localityKind > 2) {
        c.localityKind = 0;
    }
    c.mayor = store::ReadSetting(where, kConst, QStringLiteral("PRIMAR")).trimmed();
    c.secretary = store::ReadSetting(where, kConst, QStringLiteral("SECRETAR")).trimmed();
    return c;
}

// The error is optional. names is cleared only on success, so a failure leaves the caller's list
// untouched.
bool MemberChoices(dbase::Database& db, qint64 idid, int year, QStringList* names, QString* error)
{
    QList<Member> members;
    QString problem;
    if (!readMembers(db, idid, year, &members, &problem)) {
        if (error) {
            *error = problem;
        }
        return false;
    }
    names->clear();
    for (const Member& m : std::as_const(members)) {
        names->append(m.name);
    }
    return true;
}

qint64 RoundLei(double value)
{
    // Worked examples: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
    return qint64(std::nearbyint(value)); // the default rounding mode sends halves to even
}

bool CertificateKeys(dbase::Database& db, const store::SettingsLocation& where,
                     const CertificateRequest& request, DocumentKeys* keys, QString* error,
                     const std::function<void()>& progress)
{
    QString problem;
    // Copies the pending problem into error when the caller passed one.
    auto fail = [&] {
        if (error) {
            *error = problem;
        }
        return false;
    };
    const CouncilIdentity council = ReadCouncilIdentity(where);
    if (!addIdentification(db, council, request, keys, &problem)) {
        return fail();
    }
    QList<Member> members;
    if (!readMembers(db, request.idid, request.year, &members, &problem)) {
        return fail();
    }
    QStringList names;
    // Built the same way as MemberChoices, so the titulars are matched against the very strings
    // the lists offered.
    for (const Member& m : std::as_const(members)) {
        names << m.name;
    }
    addMemberKeys(members, names, request, keys);

    const IncomeTariffs tariffs = LoadTariffs(where);
    detail::ChapterReading reading{db, request.idid, request.year, request.semester, tariffs, *keys, 0.0};
    // A missing progress callback becomes a no-op, so the chapter helpers can call step
    // unconditionally.
    const std::function<void()> step = progress ? progress : [] {};
    if (!detail::AddLandKeys(reading, step, &problem) || !detail::AddHerdKeys(reading, step, &problem)) {
        return fail();
    }
    // The monthly value is rounded from income / 12 on its own. For example, an income of 1000
    // gives 1000 and 83, and 30 gives 30 and 2 (2.5 rounded to even).
    keys->add(QStringLiteral("[VENIT]"), QString::number(RoundLei(reading.income)) + QStringLiteral(" lei;"));
    keys->add(QStringLiteral("[VENITLUNAR]"),
              QString::number(RoundLei(reading.income / 12.0)) + QStringLiteral(" lei;"));
    return true;
}

} // namespace documents
