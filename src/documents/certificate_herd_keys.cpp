// The chapters of a certificate after the land: animals, machinery,
// fertilisers, buildings and the mentions, with the animal part of the income.

#include "chapters/catalogue.h"
#include "common/formatting.h"
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "documents/chapter_text.h"
#include "store/schema.h"

#include <cmath>

namespace documents::detail {

namespace {

using chapters::ChapterId;

// Rows with this code or a higher one are counted in families rather than heads.
constexpr int kFirstBeeRow = 72;

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Semester 2 reads the SEMII fields; any other semester value reads SEMI.
QString halfField(const ChapterReading& r)
{
    return r.semester == 2 ? QStringLiteral("SEMII") : QStringLiteral("SEMI");
}

// Each row's value for the half-year is rounded to the nearest integer and skipped when zero or
// less. A bee row holding 3 gives "<label>: 3 familii; ", and 1 takes the singular. Only Cap7 goes
// on to the single-animal keys and the income.
bool addHeads(ChapterReading& r, ChapterId id, QString* error)
{
    const chapters::Chapter& c = chapters::chapter(id);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    const QString half = halfField(r);
    QString value;
    for (const chapters::Row& row : c.rows) {
        const qint64 v = qint64(std::llround(rec.value(half + QString::number(row.code)).toDouble()));
        if (v <= 0) {
            continue;
        }
        const bool bees = row.code >= kFirstBeeRow;
        const QString unit = bees ? (v == 1 ? QStringLiteral(" familie; ") : QStringLiteral(" familii; "))
                                  : (v == 1 ? QStringLiteral(" cap; ") : QStringLiteral(" capete; "));
        value += shortLabel(row.label) + QStringLiteral(": ") + QString::number(v) + unit;
    }
    r.keys.add(u'[' + c.table + u']', value.isEmpty() ? QStringLiteral("- nu detine;") : value);
    if (id != ChapterId::Cap7) {
        return true;
    }
    auto count = [&](int code) { return rec.value(half + QString::number(code)); };
    // Blank when the year's record is missing, otherwise the field's text as stored.
    auto shown = [&](int code) { return found ? count(code).toString() : QString(); };
    r.keys.add(QStringLiteral("[CAP7C1]"), shown(1));
    r.keys.add(QStringLiteral("[CAP7C37]"), shown(37));
    // Codes 26 and 32 are added before rounding, so 1.4 + 1.4 prints 3.
    r.keys.add(QStringLiteral("[CAP7C26+32]"),
               found ? QString::number(std::llround(count(26).toDouble() + count(32).toDouble()))
                     : QString());
    r.keys.add(QStringLiteral("[CAP7C50]"), shown(50));
    r.keys.add(QStringLiteral("[CAP7C62]"), shown(62));
    r.keys.add(QStringLiteral("[CAP7C72]"), shown(72));
    // The animal part of the income: heads (rounded first) times the tariff.
    const int codes[6] = {1, 50, 26, 37, 62, 72};
    for (int i = 0; i < 6; ++i) {
        // The tariffs hold four decimals and follow the order of codes: 2 heads of code 1 at a
        // tariff of 1500000 add 300 to r.income. A missing record adds nothing, because the field
        // reads as 0.
        r.income +=
            double(std::llround(count(codes[i]).toDouble())) * double(r.tariffs.perHead[size_t(i)]) / 10000.0;
    }
    return true;
}

bool addCap9(ChapterReading& r, QString* error)
{
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap9);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    QString value;
    for (const chapters::Row& row : c.rows) {
        // The N fields hold piece counts; only positive ones are listed.
        const qint64 n = whole(rec, QStringLiteral("N%1").arg(row.code));
        if (n > 0) {
            value += shortLabel(row.label) + QStringLiteral(": %1 buc.; ").arg(n);
        }
    }
    r.keys.add(QStringLiteral("[CAP9]"), value.isEmpty() ? QStringLiteral("- nu detine;") : value);
    return true;
}

// "suprafata " area (ari) + ", " + "cantitate " weight, either part only when above 0.
QString areaAndQuantity(qint64 ari, qint64 grams, const QString& areaWord, const QString& quantityWord)
{
    QString t;
    if (ari > 0) {
        t += areaWord + common::FormatArea(ari * 100, QStringLiteral("nespecificata"));
    }
    if (ari > 0 && grams > 0) {
        t += QStringLiteral(", ");
    }
    if (grams > 0) {
        t += quantityWord + common::FormatWeight(grams, QStringLiteral("nespecificata"));
    }
    return t;
}

bool addCap10a(ChapterReading& r, QString* error)
{
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap10a);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    QString value;
    for (const chapters::Row& row : c.rows) {
        // S holds the area in ari and C the quantity in grams, as areaAndQuantity takes them.
        const qint64 s = whole(rec, QStringLiteral("S%1").arg(row.code));
        const qint64 g = whole(rec, QStringLiteral("C%1").arg(row.code));
        if (s > 0 || g > 0) {
            value += sentenceLabel(row.label) + QStringLiteral(": ") +
                     areaAndQuantity(s, g, QStringLiteral("suprafata "), QStringLiteral("cantitatea ")) +
                     QStringLiteral("; ");
        }
    }
    r.keys.add(QStringLiteral("[CAP10A]"), value.isEmpty() ? QStringLiteral("- nu detine;") : value);
    return true;
}

bool addCap10b(ChapterReading& r, QString* error)
{
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap10b);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    QString value;
    for (const chapters::Row& row : c.rows) {
        const QString n = QString::number(row.code);
        auto f = [&](const char* p) { return whole(rec, QLatin1String(p) + n); };
        // The total part is shown when the total area and quantity add up to more than zero; each
        // fertiliser group below is tested the same way on its own fields.
        if (f("TS") * 100 + f("TC") > 0) {
            value += u' ' + sentenceLabel(row.label) + QStringLiteral(": ") +
                     areaAndQuantity(f("TS"), f("TC"), QStringLiteral("total suprafata "),
                                     QStringLiteral("total cantitate "));
        }
        const struct
        {
            const char* area;
            const char* weight;
            const char* heading;
        } parts[3] = {{"AZS", "AZC", " din care: Azotoase: "},
                      {"FOS", "FOC", " Fosfatice: "},
                      {"POS", "POC", " Potasice: "}};
        for (const auto& part : parts) {
            if (f(part.area) * 100 + f(part.weight) > 0) {
                value += QLatin1String(part.heading) +
                         areaAndQuantity(f(part.area), f(part.weight), QStringLiteral("suprafata "),
                                         QStringLiteral("cantitate ")) +
                         u';';
            }
        }
    }
    r.keys.add(QStringLiteral("[CAP10B]"), value.isEmpty() ? QStringLiteral("- nu utilizeaza;") : value);
    return true;
}

bool addCap11(ChapterReading& r, QString* error)
{
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap11);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    // Dwelling i uses fields S(3i+1), S(3i+2) and S(3i+3) for area, material code and year, with
    // DETi+1 as its note; the second dwelling reads S4, S5, S6 and DET2. The area is in hundredths
    // of m2.
    const QStringList materials = store::wallMaterials();
    auto s = [&](int n) { return whole(rec, QStringLiteral("S%1").arg(n)); };
    QString dwellings;
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        const qint64 area = s(3 * i + 1);
        if (area <= 0) {
            continue;
        }
        // k counts only the dwellings with an area, so an empty first slot makes the second one
        // "Imobilul 1".
        ++k;
        const qint64 code = s(3 * i + 2);
        const QString year = QString::number(s(3 * i + 3));
        const QString note = common::CleanText(text(rec, QStringLiteral("DET%1").arg(i + 1)));
        const QString areaText = twoDecimals(double(area) / 100.0);
        // Codes 1 to 4 index the wall materials; any other code prints "material necunoscut", and
        // the house keys take entry 4 instead.
        const bool known = code >= 1 && code <= 4;
        dwellings += QStringLiteral("Imobilul %1: suprafata construita: ").arg(k) + areaText +
                     QStringLiteral(" mp, ") +
                     (known ? QStringLiteral("material ") + materials.at(int(code - 1)) + u' '
                            : QStringLiteral("material necunoscut ")) +
                     QStringLiteral("data in folosinta din anul ") + year +
                     (note.isEmpty() ? QString() : QStringLiteral(" - ") + note) + QStringLiteral("; ");
        // The CASA1 keys describe only the first dwelling listed and are not added when there is
        // none.
        if (k == 1) {
            const QString house = QStringLiteral("locuinta cu suprafata construita de ") + areaText +
                                  QStringLiteral(" mp, din ") + materials.at(known ? int(code - 1) : 4) +
                                  QStringLiteral(", ");
            r.keys.add(QStringLiteral("[CASA1FaraAn]"), house);
            r.keys.add(QStringLiteral("[CASA1]"),
                       house + QStringLiteral("data in folosinta din anul ") + year);
        }
    }
    QString value = k > 0 ? QStringLiteral("Numar case de locuit: %1, astfel: ").arg(k) + dwellings
                          : QStringLiteral("Case de locuit: nu detine; ");
    for (const chapters::Row& row : c.rows) {
        // Rows from code 13 on are the annexes, each with its area in S<code> and its note in
        // DET<code>.
        if (row.code < 13) {
            continue;
        }
        const qint64 area = s(row.code);
        if (area <= 0) {
            continue;
        }
        const QString note = common::CleanText(text(rec, QStringLiteral("DET%1").arg(row.code)));
        value += row.label.trimmed() + QStringLiteral(": ") + twoDecimals(double(area) / 100.0) +
                 QStringLiteral(" mp") + (note.isEmpty() ? QString() : QStringLiteral(" - ") + note) +
                 QStringLiteral("; ");
    }
    r.keys.add(QStringLiteral("[CAP11]"), value);
    return true;
}

bool addMentions(ChapterReading& r, const QString& table, QString* error)
{
    // Every mention row of the position is read in RAND order, whatever the year. The OBS texts
    // are joined with spaces, and '~' becomes a space before the text is cleaned.
    dbase::Query q = r.db.query(QStringLiteral("SELECT * FROM %1 WHERE IDID = ? ORDER BY RAND").arg(table));
    q.bindAll({r.idid});
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    QString all;
    while (q.next()) {
        all += q.value(QStringLiteral("OBS")).toString() + u' ';
    }
    all = common::CleanText(all.replace(u'~', u' '));
    r.keys.add(u'[' + table + u']', all.isEmpty() ? QStringLiteral("nu prezinta.") : all);
    return true;
}

} // namespace

// step runs before each of the eight parts. Processing stops at the first failure, with error set
// and the keys added so far kept.
bool AddHerdKeys(ChapterReading& r, const std::function<void()>& step, QString* error)
{
    step();
    if (!addHeads(r, ChapterId::Cap7, error)) {
        return false;
    }
    step();
    if (!addHeads(r, ChapterId::Cap8, error)) {
        return false;
    }
    step();
    if (!addCap9(r, error)) {
        return false;
    }
    step();
    if (!addCap10a(r, error)) {
        return false;
    }
    step();
    if (!addCap10b(r, error)) {
        return false;
    }
    step();
    if (!addCap11(r, error)) {
        return false;
    }
    step();
    if (!addMentions(r, QStringLiteral("CAP12"), error)) {
        return false;
    }
    step();
    return addMentions(r, QStringLiteral("CAP13"), error);
}

} // namespace documents::detail
