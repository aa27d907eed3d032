/*
 * Rebuilds Cap.2a and the lease and total rows of Cap.3 for many households of one year from their
 * parcels in CAP2B. Recalculate selects the households by filter and asks once when there is more
 * than one. It then loads the year's records with a few grouped queries and computes each
 * household's new values in memory. Only records that differ are staged into temp tables through
 * StagedWrite. One UPDATE ... FROM per chapter writes the staged rows, with a commit every kBatch
 * households, so a later failure leaves the earlier batches committed. The chapter choice persists
 * in the CONST section of the settings.
 */
#include "chapters/parcel_recalc.h"

#include "chapters/parcel_lease.h"
#include "chapters/record_writer.h"
#include "common/any_choice.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/change_log.h"
#include "store/settings.h"

#include <QHash>
#include <QSet>
#include <array>
#include <memory>
#include <optional>

using common::CommandResult;

namespace chapters {

namespace {

// There are 18 rows; Cap2aValues is indexed 1..18, and index 0 is left at zero.
constexpr int kRows = 18;
// The enum order is also the order of each row's fields in cap2aFields and in the staged values.
// Tot = Loc + Alte and Loc = Intra + Extra.
enum Column
{
    Tot,
    Loc,
    Alte,
    Intra,
    Extra,
    ColumnCount
};
// The field of column c in row r is kPrefix[c] followed by r, for example INTRA4.
const std::array<QString, ColumnCount> kPrefix{QStringLiteral("TOT"), QStringLiteral("LOC"),
                                               QStringLiteral("ALTE"), QStringLiteral("INTRA"),
                                               QStringLiteral("EXTRA")};
// The Cap.2a row of each land category 1..11.
constexpr std::array<int, 11> kCategoryRow{1, 2, 3, 4, 7, 9, 11, 13, 14, 15, 16};
// Each "din care" row and its parent.
constexpr std::array<std::pair<int, int>, 4> kPartOf{{{5, 4}, {6, 4}, {8, 7}, {12, 11}}};
// Rows 10, 17 and 18 are sums of these lists. The "din care" rows 05, 06, 08 and 12 are left out,
// so their area is not counted twice.
const QList<int> kAgricultural{1, 2, 3, 4, 7, 9};
const QList<int> kOther{11, 13, 14, 15, 16};

using Cap2aValues = std::array<std::array<qint64, ColumnCount>, kRows + 1>; // [row][column], row 0 unused

struct Sums
{
    // inside is the household's SUM(SUPIN) for the category and outside its SUM(SUPEX).
    qint64 inside = 0;
    qint64 outside = 0;
};

// The new Cap.2a of a household from its old record and its parcel sums.
Cap2aValues rebuild(const Cap2aValues& old, const QHash<int, Sums>& byCategory)
{
    // The result starts from zero, so any row or column not set below stays 0.
    Cap2aValues v{};
    for (int row = 1; row <= kRows; ++row) {
        // Alte is not derived from parcels: the old value is kept, and a negative one becomes 0.
        v[row][Alte] = qMax<qint64>(0, old[row][Alte]);
    }
    for (int category = 1; category <= int(kCategoryRow.size()); ++category) {
        const int row = kCategoryRow[size_t(category - 1)];
        // A category without parcels gets the default Sums of 0/0. Category codes outside 1..11
        // are never read.
        const Sums s = byCategory.value(category);
        v[row][Intra] = s.inside;
        v[row][Extra] = s.outside;
    }
    // The "din care" rows keep their stored split. Example: Loc 50 with Intra 0 and Extra 0
    // becomes Intra 0, Extra 50. Intra 70, Extra 0 with Loc 50 becomes Intra 50, Extra 0.
    for (const auto& [row, parent] : kPartOf) {
        qint64 intra = qMax<qint64>(0, old[row][Intra]);
        qint64 extra = qMax<qint64>(0, old[row][Extra]);
        const qint64 loc = qMax<qint64>(0, old[row][Loc]);
        // A record whose Localitate is not split (imported data) is split as
        // the grid splits it: the rest outside the built-up area.
        if (intra + extra != loc) {
            intra = qMin(intra, loc);
            extra = loc - intra;
        }
        v[row][Intra] = intra;
        v[row][Extra] = extra;
    }
    // Each part is capped by its parent. Example: row 04 Intra 100, row 05 Intra 60, row 06 Intra
    // 70 gives room 40 for row 06, which becomes 40. Row 05 must come before row 06 in kPartOf for
    // this.
    for (int column : {Intra, Extra, Alte}) {
        for (const auto& [row, parent] : kPartOf) {
            qint64 room = v[parent][column];
            if (row == 6) {
                room -= v[5][column]; // 05 + 06 share row 04
            }
            v[row][column] = qMin(v[row][column], qMax<qint64>(0, room));
        }
    }
    for (int row = 1; row <= kRows; ++row) {
        // Loc is recomputed after the clamping, so it always equals Intra + Extra.
        v[row][Loc] = v[row][Intra] + v[row][Extra];
    }
    // The totals are summed per column from the already clamped rows. Tot is left for the last
    // step.
    for (int column : {Loc, Alte, Intra, Extra}) {
        qint64 agricultural = 0;
        qint64 other = 0;
        for (int row : kAgricultural) {
            agricultural += v[row][column];
        }
        for (int row : kOther) {
            other += v[row][column];
        }
        v[10][column] = agricultural;
        v[17][column] = other;
        v[18][column] = agricultural + other;
    }
    for (int row = 1; row <= kRows; ++row) {
        // Tot is filled last, after Loc and Alte of every row, the total rows included, are final.
        v[row][Tot] = v[row][Loc] + v[row][Alte];
    }
    return v;
}

// The Cap.2a fields in the order of Cap2aValues.
QStringList cap2aFields()
{
    // The order is row by row and, within a row, TOT, LOC, ALTE, INTRA, EXTRA. loadCap2a reads and
    // Recalculate stages in this same order.
    QStringList fields;
    for (int row = 1; row <= kRows; ++row) {
        for (int column : {Tot, Loc, Alte, Intra, Extra}) {
            fields << kPrefix[size_t(column)] + QString::number(row);
        }
    }
    return fields;
}

bool fail(QString* error, const QString& message)
{
    // A null `error` is allowed. Returning false lets callers write `ok || fail(...)`.
    if (error) {
        *error = message;
    }
    return false;
}

// Every Cap.2a record of the year, by household. `blanks` gets the households
// whose record has an empty field: they are written even when no value changes.
bool loadCap2a(dbase::Database& db, int year, QHash<qint64, Cap2aValues>* records, QSet<qint64>* blanks,
               QString* error)
{
    // One query reads every household of the year. Column 0 is IDID, so the values start at index
    // 1.
    dbase::Query q = db.query(QStringLiteral("SELECT IDID, %1 FROM CAP2A WHERE ANUL = ?")
                                  .arg(cap2aFields().join(QStringLiteral(", "))));
    q.bind(0, year);
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    while (q.next()) {
        Cap2aValues v{};
        bool blank = false;
        int i = 1;
        for (int row = 1; row <= kRows; ++row) {
            for (int column = 0; column < ColumnCount; ++column) {
                const QVariant value = q.value(i++);
                blank = blank || value.isNull();
                // A NULL reads as 0 but marks the record blank, which forces a rewrite even when
                // the numbers match.
                v[row][column] = value.toLongLong();
            }
        }
        const qint64 household = q.value(0).toLongLong();
        records->insert(household, v);
        if (blank) {
            blanks->insert(household);
        }
    }
    return true;
}

bool loadSums(dbase::Database& db, const QString& sql, int year, QHash<qint64, qint64>* sums, QString* error)
{
    // The SQL must have one placeholder, the year. Column 0 is the key and column 1 the sum.
    dbase::Query q = db.query(sql);
    q.bind(0, year);
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    while (q.next()) {
        sums->insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    return true;
}

bool loadParcelSums(dbase::Database& db, int year, QHash<qint64, QHash<int, Sums>>* sums, QString* error)
{
    dbase::Query q =
        db.query(QStringLiteral("SELECT IDID, CATEG, SUM(SUPIN), SUM(SUPEX) FROM CAP2B WHERE ANUL = ? "
                                "GROUP BY IDID, CATEG"));
    q.bind(0, year);
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    while (q.next()) {
        (*sums)[q.value(0).toLongLong()][q.value(1).toInt()] = {q.value(2).toLongLong(),
                                                                q.value(3).toLongLong()};
    }
    return true;
}

// What Cap.3 keeps of its own in rows 02 and 09: rows 04-08 and 11-15.
struct Cap3Own
{
    qint64 received = 0; // S4 + ... + S8
    qint64 given = 0;    // S11 + ... + S15
    // S1, S3, S10, S2, S9, S17 as stored; empty when one of them is blank.
    std::optional<std::array<qint64, 6>> written;
};

bool loadCap3(dbase::Database& db, int year, QHash<qint64, Cap3Own>* records, QString* error)
{
    // Rows 04-08 and 11-15 are summed in SQL with COALESCE, so blanks count as 0. The six written
    // fields are read raw, so a NULL can be detected.
    dbase::Query q =
        db.query(QStringLiteral("SELECT IDID, COALESCE(S4,0)+COALESCE(S5,0)+COALESCE(S6,0)+"
                                "COALESCE(S7,0)+COALESCE(S8,0), COALESCE(S11,0)+COALESCE(S12,0)+"
                                "COALESCE(S13,0)+COALESCE(S14,0)+COALESCE(S15,0), S1, S3, S10, S2, S9, S17 "
                                "FROM CAP3 WHERE ANUL = ?"));
    q.bind(0, year);
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    while (q.next()) {
        Cap3Own own{q.value(1).toLongLong(), q.value(2).toLongLong(), std::nullopt};
        std::array<qint64, 6> written{};
        bool blank = false;
        for (int i = 0; i < 6; ++i) {
            blank = blank || q.value(3 + i).isNull();
            written[i] = q.value(3 + i).toLongLong();
        }
        // A blank field leaves `written` empty. An empty value never equals a computed array, so
        // such a record is always rewritten.
        if (!blank) {
            own.written = written;
        }
        records->insert(q.value(0).toLongLong(), own);
    }
    return true;
}

// Households written per transaction: each household's Cap.2a and Cap.3
// land together. Each commit waits for the disk, and each read inside a
// transaction goes over its pending changes: a few thousand weighs both.
constexpr int kBatch = 2000;

// The new values of one chapter for the households of a transaction, kept
// in a work table and written into the chapter by one statement: a
// statement per household costs more than the rows it writes.
class StagedWrite
{
public:
    // The work table is named RECALC_ plus the chapter, with IDID as primary key and one INTEGER
    // column per field. Any leftover table is dropped first so that CREATE does not fail. A failed
    // step leaves m_ok false, and no statement runs.
    StagedWrite(dbase::Database& db, const QString& table, const QStringList& fields)
        : m_db(db), m_work(QStringLiteral("RECALC_") + table)
    {
        QStringList columns{QStringLiteral("IDID INTEGER PRIMARY KEY")};
        QStringList marks{QStringLiteral("?")};
        QStringList sets;
        for (const QString& field : fields) {
            columns << field + QStringLiteral(" INTEGER");
            marks << QStringLiteral("?");
            sets << QStringLiteral("%1 = N.%1").arg(field);
        }
        m_ok = m_db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + m_work) &&
               m_db.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(m_work, columns.join(u", ")));
        if (m_ok) {
            m_stage = m_db.query(QStringLiteral("INSERT INTO temp.%1 VALUES (%2)")
                                     .arg(m_work, marks.join(QStringLiteral(", "))));
            // The UPDATE ... FROM joins the chapter to the work table on IDID and binds only ANUL.
            // Only households that were staged and already have a record of the year are changed.
            m_write =
                m_db.query(QStringLiteral("UPDATE %1 SET %2 FROM temp.%3 AS N WHERE %1.IDID = N.IDID AND "
                                          "%1.ANUL = ?")
                               .arg(table, sets.join(QStringLiteral(", ")), m_work));
            m_ok = m_stage.isValid() && m_write.isValid();
        }
    }
    ~StagedWrite()
    {
        // The prepared statements are released first, so none of them still refers to the work
        // table when it is dropped.
        m_stage = dbase::Query();
        m_write = dbase::Query();
        m_db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + m_work);
    }
    StagedWrite(const StagedWrite&) = delete;
    StagedWrite& operator=(const StagedWrite&) = delete;

    bool isValid(QString* error) const { return m_ok || fail(error, m_db.lastError()); }

    // values: the household first, then one per field.
    bool stage(const QVariantList& values, QString* error)
    {
        // Values must come in the table's column order: IDID, then the fields. Staging marks the
        // batch as pending.
        m_stage.bindAll(values);
        m_pending = true;
        return m_stage.exec() || fail(error, m_stage.lastError());
    }

    bool write(int year, QString* error)
    {
        // With nothing staged, the UPDATE and the clearing are skipped.
        if (!m_pending) {
            return true;
        }
        m_write.bindAll({year});
        if (!m_write.exec()) {
            return fail(error, m_write.lastError());
        }
        m_pending = false;
        // The work table is emptied after each write, so the next batch does not write these
        // households again.
        return m_db.exec(QStringLiteral("DELETE FROM temp.") + m_work) || fail(error, m_db.lastError());
    }

private:
    dbase::Database& m_db;
    QString m_work;
    dbase::Query m_stage;
    dbase::Query m_write;
    bool m_ok = false;
    bool m_pending = false;
};

} // namespace

int Cap2aRowOfCategory(int category)
{
    // Category 5 gives row 7. Any code outside 1..11 gives 0.
    return category >= 1 && category <= int(kCategoryRow.size()) ? kCategoryRow[size_t(category - 1)] : 0;
}

QString RecalcFilter::localityText() const
{
    return locality.isEmpty() ? common::AnyChoiceText() : locality;
}

QString RecalcFilter::typeText() const
{
    // Type treats 0 as "any", while volume and position treat only negatives as "any", so volume 0
    // and position 0 are real filters.
    return type <= 0 ? common::AnyChoiceText() : QString::number(type);
}

QString RecalcFilter::volumeText() const
{
    return volume < 0 ? common::AnyChoiceText() : QString::number(volume);
}

QString RecalcFilter::positionText() const
{
    return position < 0 ? common::AnyChoiceText() : QString::number(position);
}

QString RecalcChoice::chaptersText() const
{
    // When neither chapter is chosen this returns "Cap.3", but Recalculate refuses that case
    // before it builds any text.
    if (cap2a && cap3) {
        return QStringLiteral("Cap.2a) si Cap.3");
    }
    return cap2a ? QStringLiteral("Cap.2a)") : QStringLiteral("Cap.3");
}

bool SelectRecalcHouseholds(dbase::Database& db, const RecalcFilter& filter, QList<qint64>* households,
                            QString* error)
{
    // A condition is added only for each filter that is set, and its value is appended in the same
    // order as its placeholder.
    QString sql = QStringLiteral("SELECT I.IDID FROM IDENTIFICARE I, VOLUME V WHERE I.IDVOL = V.IDVOL");
    QVariantList values;
    if (!filter.locality.isEmpty()) {
        sql += QStringLiteral(" AND V.LOCALIT = ?");
        values << filter.locality;
    }
    if (filter.type > 0) {
        sql += QStringLiteral(" AND V.TIPRA = ?");
        values << filter.type;
    }
    if (filter.volume >= 0) {
        sql += QStringLiteral(" AND V.VOLUM = ?");
        values << filter.volume;
    }
    if (filter.position >= 0) {
        sql += QStringLiteral(" AND I.POZ = ?");
        values << filter.position;
    }
    sql += QStringLiteral(" ORDER BY I.IDID");
    dbase::Query q = db.query(sql);
    q.bindAll(values);
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    // The list is cleared only after the query succeeds, so a failure leaves the caller's list
    // untouched.
    households->clear();
    while (q.next()) {
        households->append(q.value(0).toLongLong());
    }
    return true;
}

RecalcChoice LoadRecalcChoice(const store::SettingsLocation& where)
{
    const QString section = QStringLiteral("CONST");
    RecalcChoice choice;
    // Only the exact text "NU" turns a chapter off. A missing or empty setting, or "nu", leaves it
    // on.
    choice.cap2a =
        store::ReadSetting(where, section, QStringLiteral("Cap2aRecalc")).trimmed() != QLatin1String("NU");
    choice.cap3 =
        store::ReadSetting(where, section, QStringLiteral("Cap3Recalc")).trimmed() != QLatin1String("NU");
    return choice;
}

bool SaveRecalcChoice(const store::SettingsLocation& where, const RecalcChoice& choice)
{
    const QString section = QStringLiteral("CONST");
    auto text = [](bool on) { return on ? QStringLiteral("DA") : QStringLiteral("NU"); };
    // The second setting is written only when the first write succeeds.
    return store::WriteSetting(where, section, QStringLiteral("Cap2aRecalc"), text(choice.cap2a)) &&
           store::WriteSetting(where, section, QStringLiteral("Cap3Recalc"), text(choice.cap3));
}

CommandResult CheckRecalcChoice(const RecalcChoice& choice)
{
    if (!choice.cap2a && !choice.cap3) {
        // The refusal is a balloon on the field "Cap2aR".
        return common::refuse(common::Notice::balloon(
            QStringLiteral("Cap2aR"), QStringLiteral("Trebuie sa alegeti macar un capitol de recalculat!")));
    }
    return {};
}

CommandResult Recalculate(dbase::Database& db, const SaveContext& context, int year,
                          const RecalcFilter& filter, const RecalcChoice& choice,
                          const common::Answers& answers, const std::function<void(qint64, qint64)>& progress,
                          qint64* count)
{
    // The choice is checked here as well, so a caller that bypasses the dialog still gets the
    // refusal.
    const CommandResult checked = CheckRecalcChoice(choice);
    if (!checked.done()) {
        return checked;
    }
    const QString title = QStringLiteral("Recalculare ") + choice.chaptersText();
    QString error;
    QList<qint64> households;
    if (!SelectRecalcHouseholds(db, filter, &households, &error)) {
        return common::failure(title, error);
    }
    if (households.isEmpty()) {
        return common::refuse(
            common::CommandStatus::Refused,
            common::Notice::message(QStringLiteral("Recalculare Cap.2a) si 3"),
                                    QStringLiteral("Nu exista nicio gospodarie cu aceste conditii!"),
                                    common::ButtonOK, common::KindEroare));
    }
    // A single household needs no confirmation. Otherwise the question goes back and the caller
    // repeats the call with the answer.
    if (households.size() > 1 && !answers.yes(RecalcQuestion::ManyHouseholds)) {
        return common::ask(RecalcQuestion::ManyHouseholds, title,
                           QStringLiteral("Exista %1 gospodarii cu aceste conditii.\rLe recalculam ?")
                               .arg(households.size()),
                           common::KindConfirmare);
    }

    QHash<qint64, Cap2aValues> cap2a;
    QSet<qint64> cap2aBlanks;
    QHash<qint64, QHash<int, Sums>> parcels;
    QHash<qint64, qint64> given;
    QHash<qint64, qint64> received;
    QHash<qint64, Cap3Own> cap3;
    // Cap.2a and the parcel sums are always loaded, because Cap.3's area comes from the rebuilt
    // row 10. The lease sums and Cap.3 are loaded only when Cap.3 is chosen. `given` counts an
    // owner's leased parcels, and `received` counts them for the tenant, never for the owner
    // itself.
    if (!loadCap2a(db, year, &cap2a, &cap2aBlanks, &error) || !loadParcelSums(db, year, &parcels, &error) ||
        (choice.cap3 &&
         (!loadSums(
              db,
              QStringLiteral("SELECT IDID, SUM(SUPIN + SUPEX) FROM CAP2B WHERE ANUL = ? AND IDCINEL >= 0 "
                             "GROUP BY IDID"),
              year, &given, &error) ||
          !loadSums(
              db,
              QStringLiteral("SELECT IDCINEL, SUM(SUPIN + SUPEX) FROM CAP2B WHERE ANUL = ? AND IDCINEL >= 0 "
                             "AND IDCINEL <> IDID GROUP BY IDCINEL"),
              year, &received, &error) ||
          !loadCap3(db, year, &cap3, &error)))) {
        return common::failure(title, error);
    }

    // Made before the transaction, so that it never undoes them.
    StagedWrite writeCap2a(db, QStringLiteral("CAP2A"), cap2aFields());
    StagedWrite writeCap3(db, QStringLiteral("CAP3"),
                          {QStringLiteral("S1"), QStringLiteral("S3"), QStringLiteral("S10"),
                           QStringLiteral("S2"), QStringLiteral("S9"), QStringLiteral("S17")});
    if (!writeCap2a.isValid(&error) || !writeCap3.isValid(&error)) {
        return common::failure(title, error);
    }
    // The transaction is declared after the StagedWrites, so it ends before they drop their
    // tables. It is held by pointer so each batch can replace the committed transaction with a new
    // one.
    auto tx = std::make_unique<CommandTransaction>(db);
    if (!tx->isActive()) {
        return common::failure(title, db.lastError());
    }
    const QString action = QStringLiteral("Recalculare ") + choice.chaptersText() + QStringLiteral(" loc.") +
                           filter.localityText() + QStringLiteral(" TIP ") + filter.typeText() +
                           QStringLiteral(" Vol.") + filter.volumeText() + QStringLiteral(" Pozitia ") +
                           filter.positionText() + QStringLiteral(".");
    // The log line sits in the first transaction and is committed with the first batch.
    if (!store::WriteLog(db, context.where, context.userTag, action, &error)) {
        return common::failure(title, error);
    }
    const QStringList keyFields{QStringLiteral("IDID"), QStringLiteral("ANUL")};
    qint64 done = 0;
    for (qint64 h : std::as_const(households)) {
        const bool hasCap2a = cap2a.contains(h);
        // A household without a Cap.2a record is rebuilt from an all-zero old record.
        const Cap2aValues v = rebuild(cap2a.value(h), parcels.value(h));
        // A record already holding what the parcels give is left as it is.
        const bool cap2aSame = hasCap2a && !cap2aBlanks.contains(h) && v == cap2a.value(h);
        if (choice.cap2a && !cap2aSame) {
            // The record is inserted first, because the staged UPDATE changes only rows that
            // already exist.
            if (!hasCap2a && !InsertRecord(db, QStringLiteral("CAP2A"), keyFields, {h, year}, &error)) {
                return common::failure(title, error);
            }
            QVariantList values{h};
            for (int row = 1; row <= kRows; ++row) {
                for (int column = 0; column < ColumnCount; ++column) {
                    values << v[row][column];
                }
            }
            if (!writeCap2a.stage(values, &error)) {
                return common::failure(title, error);
            }
        }
        if (choice.cap3) {
            if (!cap3.contains(h) &&
                !InsertRecord(db, QStringLiteral("CAP3"), keyFields, {h, year}, &error)) {
                return common::failure(title, error);
            }
            const Cap3Own own = cap3.value(h);
            // Row 01 of Cap.3 takes the rebuilt row 10 Loc even when Cap.2a itself is not
            // rewritten. Example: area 1000, in 200, own.received 50, out 100, own.given 0 gives
            // S2=250, S9=100 and S17=1150.
            const qint64 area = v[10][Loc];
            const qint64 in = received.value(h);
            const qint64 out = given.value(h);
            const qint64 s2 = in + own.received;
            const qint64 s9 = out + own.given;
            const std::array<qint64, 6> values{area, in, out, s2, s9, area + s2 - s9};
            // Only a record that differs from the computed six values, or has a blank among them,
            // is staged.
            if (own.written != values &&
                !writeCap3.stage({h, values[0], values[1], values[2], values[3], values[4], values[5]},
                                 &error)) {
                return common::failure(title, error);
            }
        }
        ++done;
        // Example with 4000 households: the batch is written and committed at 2000. At 4000 the
        // condition fails, because the final write after the loop covers it, so no empty
        // transaction is left open.
        if (done % kBatch == 0 && done < households.size()) {
            if (!writeCap2a.write(year, &error) || !writeCap3.write(year, &error)) {
                return common::failure(title, error);
            }
            if (!tx->commit()) {
                return common::failure(title, db.lastError());
            }
            tx = std::make_unique<CommandTransaction>(db);
            if (!tx->isActive()) {
                return common::failure(title, db.lastError());
            }
        }
        if (progress) {
            // Progress is reported as (households done, total), after any batch commit.
            progress(done, households.size());
        }
    }
    // The final write covers the last partial batch, and a write with nothing staged does nothing.
    if (!writeCap2a.write(year, &error) || !writeCap3.write(year, &error)) {
        return common::failure(title, error);
    }
    if (!tx->commit()) {
        return common::failure(title, db.lastError());
    }
    if (count) {
        *count = done;
    }
    return {};
}

QString RecalcDoneTitle()
{
    return QStringLiteral("Recalculare Cap.2a) si Cap.3");
}

QString RecalcDoneText()
{
    return QStringLiteral("Recalcularea s-a incheiat cu succes!");
}

} // namespace chapters
