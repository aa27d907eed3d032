/*
 * Takes a vendor's register tables into an empty register. IDG2 gives the volumes, the positions,
 * their addresses and the household members, and CAP2B, when present, gives the parcels.
 * ImportVendorTables checks that IDG2 is in the source folder. VendorImport::run then opens the
 * register, attaches that folder as "ven", refuses a register that has volumes or positions, and
 * runs five steps inside one transaction. The steps must run in order: volumes fills m_volumes,
 * which positions uses to find each row's volume, and positions fills m_types, which the later
 * steps use to skip unknown households and pick columns by type. Any failure or interruption sets
 * the result's message and stops before the commit.
 */
#include "transfer/vendor_import.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/cnp.h"
#include "register/positions.h"
#include "register/volumes.h"
#include "store/folders.h"
#include "store/identifiers.h"
#include "store/schema.h"

#include <QHash>
#include <QSet>

namespace transfer {

namespace {

// The source folder is attached under this name, so every vendor table is read as "ven.<table>".
const QString kSource = QStringLiteral("ven");

// Land categories by the vendor's text: the first that matches wins.
int landCategory(const QString& text)
{
    static const QList<std::pair<QString, int>> kinds{
        {QStringLiteral("Alte terenuri"), 7}, {QStringLiteral("Constructii"), 9},
        {QStringLiteral("Drumuri"), 8},       {QStringLiteral("Fanete"), 3},
        {QStringLiteral("Gradini"), 6},       {QStringLiteral("Livezi"), 5},
        {QStringLiteral("Pasuni"), 2},        {QStringLiteral("Teren ar"), 1},
        {QStringLiteral("Terenuri degr"), 10}};
    // Matches a case-insensitive substring in list order, so "Pasuni naturale" gives 2; a text
    // matching nothing gives 0.
    for (const auto& [part, category] : kinds) {
        if (text.contains(part, Qt::CaseInsensitive)) {
            return category;
        }
    }
    return 0;
}

// One import run: it reads the options and writes the result's counters and message as the steps
// go.
class VendorImport
{
public:
    VendorImport(const VendorImportOptions& options, VendorImportResult& result)
        : m_options(options), m_result(result), m_where{options.dataDir, options.machineDir}
    {
    }

    bool run();

private:
    // Always returns false, so a step can end with return fail(...); an empty message becomes the
    // general one.
    bool fail(const QString& message)
    {
        m_result.message = message.isEmpty() ? QStringLiteral("Importul nu s-a putut face!") : message;
        return false;
    }
    // Returns true when the optional proceed callback says no; the result then carries the
    // interruption message.
    bool stopped()
    {
        if (m_options.proceed && !m_options.proceed()) {
            return !fail(QStringLiteral("Importul a fost intrerupt!"));
        }
        return false;
    }
    // The progress callback is optional; without it nothing is reported.
    void report(const QString& caption, int done, int total) const
    {
        if (m_options.progress) {
            m_options.progress(caption, done, total);
        }
    }
    bool volumes();
    bool positions();
    bool addresses();
    bool members();
    bool parcels();

    const VendorImportOptions& m_options;
    VendorImportResult& m_result;
    store::SettingsLocation m_where;
    dbase::Database m_db;
    QHash<QString, qint64> m_volumes; // locality, type, volume -> IDVOL
    QHash<qint64, int> m_types;       // IDID -> register type
};

// Trims the locality as the SQL TRIM does and writes type and volume as numbers. For example, " X
// " with type 1 and volume 3 gives "X\t1\t3", both when volumes are made and when positions look
// them up.
QString volumeKey(const QVariant& locality, const QVariant& type, const QVariant& volume)
{
    return locality.toString().trimmed() + u'\t' + QString::number(type.toLongLong()) + u'\t' +
           QString::number(volume.toLongLong());
}

bool VendorImport::run()
{
    // A failed open or attach reports the database's own error.
    if (!m_db.open(m_options.dataDir) || !m_db.attach(kSource, m_options.sourceDir)) {
        return fail(m_db.lastError());
    }
    const QVariant present = m_db.scalar(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM VOLUME) + (SELECT COUNT(*) FROM IDENTIFICARE)"));
    // A null count means the query itself failed.
    if (present.isNull()) {
        return fail(m_db.lastError());
    }
    // Only an empty register is imported into: any volume or position stops the run here, before
    // the transaction starts.
    if (present.toLongLong() > 0) {
        return fail(QStringLiteral("Preluarea se face doar intr-un registru gol!\r"
                                   "Registrul curent are deja volume sau pozitii."));
    }
    // Nothing the steps write is committed unless all five steps succeed.
    dbase::Transaction tx(m_db);
    if (!tx.isActive()) {
        return fail(m_db.lastError());
    }
    if (!volumes() || !positions() || !addresses() || !members() || !parcels()) {
        return false;
    }
    if (!tx.commit()) {
        return fail(m_db.lastError());
    }
    // Only now that the rows are in: the counters after the largest keys.
    store::ResetIdCounters(m_db, m_where);
    return true;
}

bool VendorImport::volumes()
{
    // A volume is its locality, type and number wherever the register looks
    // it up; its SIRUTA is the one its rows give.
    dbase::Query groups = m_db.query(QStringLiteral(
        "SELECT TRIM(COMPONENTA) AS LOC, TIP, MAX(SIRUTA) AS SIR, VOLUM, COUNT(DISTINCT POZITIE) AS NR, "
        "MIN(POZITIE) AS FIRSTPOZ FROM ven.IDG2 GROUP BY TRIM(COMPONENTA), TIP, VOLUM ORDER BY 1, TIP, "
        "VOLUM"));
    if (!groups.exec()) {
        return fail(groups.lastError());
    }
    // The next IDVOL is set to 1 before any volume is made.
    if (!store::SetNextId(m_where, QStringLiteral("IDVOL"), 1)) {
        return fail(QStringLiteral("Nu pot scrie %1").arg(m_where.settingsFile()));
    }
    report(QStringLiteral("Preiau Volume"), 0, 0);
    while (groups.next()) {
        QString error;
        // The group's position count, its smallest position, its locality, type, SIRUTA and number
        // go to the new volume. An id of 0 means the volume was not made, and error says why.
        const qint64 idvol =
            reg::InsertVolumeRow(m_db, m_where, groups.value(4).toLongLong(), groups.value(5).toLongLong(),
                                 groups.value(0).toString(), int(groups.value(1).toLongLong()),
                                 groups.value(2).toString().trimmed(), groups.value(3).toLongLong(), &error);
        if (idvol == 0) {
            return fail(error);
        }
        // The map is keyed by the same columns that positions will look it up by.
        m_volumes.insert(volumeKey(groups.value(0), groups.value(1), groups.value(3)), idvol);
        ++m_result.volumes;
    }
    // The loop also ends on a read error; a non-empty lastError then fails the step.
    return groups.lastError().isEmpty() || fail(groups.lastError());
}

bool VendorImport::positions()
{
    // Gives one row per household and place, ordered by IDG, so a household seen twice keeps its
    // first place.
    dbase::Query rows =
        m_db.query(QStringLiteral("SELECT IDG, TRIM(COMPONENTA), TIP, VOLUM, POZITIE FROM ven.IDG2 "
                                  "GROUP BY IDG, TRIM(COMPONENTA), TIP, VOLUM, POZITIE ORDER BY IDG"));
    if (!rows.exec()) {
        return fail(rows.lastError());
    }
    while (rows.next()) {
        report(QStringLiteral("Creare pozitii..."), m_result.positions, 0);
        const qint64 idg = rows.value(0).toLongLong();
        // A row whose volume was not made gets 0 here and is listed as a problem.
        const qint64 idvol = m_volumes.value(volumeKey(rows.value(1), rows.value(2), rows.value(3)));
        // A household twice, in two places, is taken in the first.
        if (idvol == 0 || idg <= 0 || m_types.contains(idg)) {
            m_result.problems << QStringLiteral("Linie ciudata! IDG %1").arg(idg);
            continue;
        }
        QString error;
        // The next IDID is set to the vendor's IDG, so the position gets that same number. Any
        // other id returned means the create failed.
        if (!store::SetNextId(m_where, QStringLiteral("IDID"), idg, &error)) {
            return fail(error);
        }
        const qint64 idid = reg::CreatePosition(m_db, m_where, idvol, rows.value(4).toLongLong(),
                                                QStringLiteral("NU"), QStringLiteral("0"), 0, &error);
        if (idid != idg) {
            return fail(error);
        }
        // The register type later decides which address columns the household gets, and whether
        // its members are taken.
        m_types.insert(idid, int(rows.value(2).toLongLong()));
        ++m_result.positions;
        if (stopped()) {
            return false;
        }
    }
    return rows.lastError().isEmpty() || fail(rows.lastError());
}

bool VendorImport::addresses()
{
    // The household's own row: its head's, else its first.
    dbase::Query rows = m_db.query(QStringLiteral(
        "SELECT IDG, NUME_A, NR, CNP, DENUMIREA_, UNITATE_JU, UNITATE_LO, UNITATE_SI, UNITATE_NR, COD_UNITAT "
        "FROM ven.IDG2 ORDER BY IDG, LEGATURA_2"));
    dbase::Query person =
        m_db.query(QStringLiteral("UPDATE IDENTIFICARE SET NUME1 = ?, NR1 = ?, CNP1 = ? WHERE IDID = ?"));
    dbase::Query entity = m_db.query(QStringLiteral(
        "UPDATE IDENTIFICARE SET NUME3 = ?, JUD3 = ?, LOC3 = ?, SIRUTA3 = ?, NR3 = ?, NUMER = ?, "
        "CUIR = ? WHERE IDID = ?"));
    dbase::Query unit = m_db.query(QStringLiteral(
        "UPDATE IDENTIFICARE SET NUME4 = ?, JUD4 = ?, LOC4 = ?, SIRUTAR = ?, NR4 = ? WHERE IDID = ?"));
    // The three updates are prepared once and bound again for each household.
    if (!rows.exec() || !person.isValid() || !entity.isValid() || !unit.isValid()) {
        return fail(rows.lastError().isEmpty() ? m_db.lastError() : rows.lastError());
    }
    QSet<qint64> done;
    int count = 0;
    while (rows.next()) {
        const qint64 idid = rows.value(0).toLongLong();
        // Rows come ordered by LEGATURA_2 within IDG, so the row kept is the one with the lowest
        // kinship code. Households without a position and later rows of a household already done
        // are skipped.
        if (!m_types.contains(idid) || done.contains(idid)) {
            continue;
        }
        done.insert(idid);
        report(QStringLiteral("Pun adresele..."), ++count, m_result.positions);
        const auto text = [&rows](int column) { return common::CleanText(rows.value(column).toString()); };
        dbase::Query* update = nullptr;
        // Types 1 and 2 take the person's name, number and CNP. Type 3 takes the entity's name,
        // address, SIRUTA, number and code, with NUME_A as NUMER. Type 4 takes the unit's columns.
        // Any other type gets no address.
        switch (m_types.value(idid)) {
        case 1:
        case 2:
            person.bindAll({text(1), text(2), text(3), idid});
            update = &person;
            break;
        case 3:
            entity.bindAll({text(4), text(5), text(6), text(7), text(8), text(1), text(9), idid});
            update = &entity;
            break;
        case 4:
            unit.bindAll({text(4), text(5), text(6), text(7), text(8), idid});
            update = &unit;
            break;
        default:
            // For such a household the stop check is skipped as well.
            continue;
        }
        if (!update->exec()) {
            return fail(update->lastError());
        }
        if (stopped()) {
            return false;
        }
    }
    return rows.lastError().isEmpty() || fail(rows.lastError());
}

bool VendorImport::members()
{
    dbase::Query rows = m_db.query(QStringLiteral("SELECT IDG, LEGATURA_2, NUME_A, CNP, SEX, MENTIUNI1, "
                                                  "MENTIUNI2 FROM ven.IDG2 ORDER BY IDG, LEGATURA_2"));
    // The head (code 1) fills row 1 of 2010 through an update; the other members are inserted
    // after it.
    dbase::Query head = m_db.query(QStringLiteral("UPDATE CAP1 SET NUME = ?, PRENUME = ?, CNP = ?, CODSEX = "
                                                  "?, COD = ?, DENUM = ?, DATAN = ?, MENTIUNI = ? "
                                                  "WHERE IDID = ? AND ANUL = 2010 AND RAND = 1"));
    dbase::Query other = m_db.query(QStringLiteral("INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, "
                                                   "PRENUME, CNP, CODSEX, COD, DENUM, DATAN, MENTIUNI) "
                                                   "VALUES (?, 2010, ?, 'NU', ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!rows.exec() || !head.isValid() || !other.isValid()) {
        return fail(rows.lastError().isEmpty() ? m_db.lastError() : rows.lastError());
    }
    // Kinship names are taken by code, with code 1 giving the first name in the list.
    const QStringList kinship = store::kinshipNames();
    QHash<qint64, int> lastRow;
    while (rows.next()) {
        const qint64 idid = rows.value(0).toLongLong();
        if (!m_types.contains(idid)) {
            continue;
        }
        report(QStringLiteral("Pun Componenta..."), m_result.members, 0);
        const qint64 code = rows.value(1).toLongLong();
        const QString name = common::CleanText(rows.value(2).toString());
        // Splits the name at its first blank: "POPESCU ion maria" gives the surname "POPESCU", and
        // the given names come from "ion maria" through CapitalizeWords. A name without a blank is
        // all surname.
        const qsizetype blank = name.indexOf(u' ');
        const QString surname = (blank < 0 ? name : name.left(blank)).toUpper();
        const QString given = blank < 0 ? QString() : common::CapitalizeWords(name.mid(blank + 1));
        const QString cnp = rows.value(3).toString().trimmed();
        // An unreadable CNP leaves the birth date null.
        const QDate born = reg::GetNascutLa(cnp);
        const QVariant bornValue = born.isValid() ? QVariant(born) : QVariant();
        // Joins both remark columns, cleans them and cuts them to 240 characters.
        const QString remarks =
            common::CleanText(rows.value(5).toString() + u' ' + rows.value(6).toString()).left(240);
        const QString sex = rows.value(4).toString().trimmed().left(1);
        // A code outside 1 to the number of kinship names gets no name.
        const QString denum = code >= 1 && code <= kinship.size() ? kinship.at(code - 1) : QString();
        dbase::Query* insert = &other;
        if (code == 1) {
            head.bindAll({surname, given, cnp, sex, QString::number(code), denum, bornValue, remarks, idid});
            insert = &head;
        } else {
            // Members after the head, in the vendor's order.
            const int rand = lastRow.value(idid, 1) + 1;
            // lastRow starts at 1 for each household, so its first other member gets row 2 and the
            // next gets row 3.
            lastRow.insert(idid, rand);
            other.bindAll(
                {idid, rand, surname, given, cnp, sex, QString::number(code), denum, bornValue, remarks});
        }
        if (!insert->exec()) {
            return fail(insert->lastError());
        }
        ++m_result.members;
        if (stopped()) {
            return false;
        }
    }
    return rows.lastError().isEmpty() || fail(rows.lastError());
}

bool VendorImport::parcels()
{
    // CAP2B is optional; without it the import ends with no parcels.
    if (!m_db.hasTable(QStringLiteral("CAP2B"), kSource)) {
        return true;
    }
    // Parcels of households that are not in the register are left out; the
    // vendor's files are only read.
    dbase::Query rows = m_db.query(QStringLiteral(
        "SELECT P.ID_INTRARE, P.MENTIUNI, P.DENUMIREPA, P.CAT_FOLOSI, P.NR_CADASTR, P.NR_BLOC_FI, P.NR_TOPO, "
        "P.SUPIN, P.SUPEX FROM ven.CAP2B P WHERE P.ID_INTRARE IN (SELECT IDID FROM IDENTIFICARE) "
        "ORDER BY P.ID_INTRARE"));
    // Every parcel is written with ANUL 2010 and IDCINEL -1.
    dbase::Query insert = m_db.query(QStringLiteral("INSERT INTO CAP2B (IDID, ANUL, RAND, MENTIUNI, TARLA, "
                                                    "CATEG, NRCAD, BLOCF, NRTARLA, IDCINEL, SUPIN, SUPEX) "
                                                    "VALUES (?, 2010, ?, ?, ?, ?, ?, ?, ?, -1, ?, ?)"));
    if (!rows.exec() || !insert.isValid()) {
        return fail(rows.lastError().isEmpty() ? m_db.lastError() : rows.lastError());
    }
    QHash<qint64, int> lastRow;
    while (rows.next()) {
        report(QStringLiteral("Pun Parcelele..."), m_result.parcels, 0);
        const qint64 idid = rows.value(0).toLongLong();
        // Rows count from 1 within each household, in the order of ID_INTRARE.
        const int rand = lastRow.value(idid) + 1;
        lastRow.insert(idid, rand);
        const auto text = [&rows](int column) { return common::CleanText(rows.value(column).toString()); };
        // The category is read from the vendor's text, and both surfaces go in as whole numbers.
        insert.bindAll({idid, rand, text(1), text(2), landCategory(rows.value(3).toString()), text(4),
                        text(5), text(6), rows.value(7).toLongLong(), rows.value(8).toLongLong()});
        if (!insert.exec()) {
            return fail(insert.lastError());
        }
        ++m_result.parcels;
        if (stopped()) {
            return false;
        }
    }
    return rows.lastError().isEmpty() || fail(rows.lastError());
}

} // namespace

bool VendorFolderHasTables(const QString& folder)
{
    // IDG2 is the one table the import cannot do without.
    return !store::FindTableFile(folder, QStringLiteral("IDG2")).isEmpty();
}

VendorImportResult ImportVendorTables(const VendorImportOptions& options)
{
    VendorImportResult result;
    // Without IDG2 the result stays not done, and only the message is set.
    if (!VendorFolderHasTables(options.sourceDir)) {
        result.message = QStringLiteral("In dosarul ales nu se afla tabela idg2.dbf!");
        return result;
    }
    VendorImport import(options, result);
    // On failure the message is the one fail set, and the counts reached so far stay in the
    // result.
    result.done = import.run();
    if (result.done) {
        result.message = QStringLiteral("Gata!");
    }
    return result;
}

} // namespace transfer
