/*
 * Builds a synthetic register and streams it, table by table, to row sinks. The constructor plans
 * volumes and households once. generate then walks the table catalogue: it opens each table on
 * every sink, fills it through a table-specific routine, and closes it. Each routine sets m_row
 * and calls emit for each row. Every routine draws from an Rng keyed by the options' seed plus a
 * key: a table index, a fixed key for members, parcels or the log, the household IDID, and for
 * chapter tables the year. This lets members and parcels be recomputed per table instead of being
 * stored.
 */
#include "register_generator.h"

#include "register_texts.h"
#include "rng.h"

#include <QDate>
#include <QHash>
#include <type_traits>

namespace bench {

using namespace Qt::StringLiterals;

namespace {

// Keys of the generators that do not belong to one table.
enum : quint64
{
    // These fixed keys start at 1000, so they differ from the table indices used as keys as long
    // as there are fewer than 1000 tables.
    PlanKey = 1000,
    MembersKey,
    ParcelsKey,
    LogKey
};

// Adds to 1 January of firstYear a day count drawn up to the span ending 31 December of lastYear.
// When firstYear equals lastYear, as for a spouse, the date falls within that one year.
QDate randomDate(Rng& rng, int firstYear, int lastYear)
{
    const QDate first(firstYear, 1, 1);
    return first.addDays(rng.range(0, first.daysTo(QDate(lastYear, 12, 31))));
}

// A personal numeric code with a valid control digit: sex and century,
// birth date, county, serial number.
QString makeCnp(int sex, const QDate& born, Rng& rng)
{
    // Years from 2000 add 4 to the leading digit. A man born in 2003 gets 1 + 4 = 5, a woman born
    // in 1980 gets 2 + 0 = 2.
    const int century = born.year() >= 2000 ? 4 : 0;
    // Most codes, with chance 0.85, use county 33; the rest draw a county from 1 to 46. Both are
    // padded to two digits.
    const int county = rng.chance(0.85) ? 33 : int(rng.range(1, 46));
    const QString digits =
        QString::number(sex + century) + u"%1%2%3%4%5"_s.arg(born.year() % 100, 2, 10, QLatin1Char('0'))
                                             .arg(born.month(), 2, 10, QLatin1Char('0'))
                                             .arg(born.day(), 2, 10, QLatin1Char('0'))
                                             .arg(county, 2, 10, QLatin1Char('0'))
                                             .arg(rng.range(1, 999), 3, 10, QLatin1Char('0'));
    // Each of the first twelve digits is multiplied by the digit at the same place in weights, and
    // the products are summed. The remainder modulo 11 is the control digit, except that a
    // remainder of 10 becomes 1. A sum of 131 leaves 10 and gives 1; a sum of 100 leaves 1.
    static const char weights[] = "279146358279";
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += digits.at(i).digitValue() * (weights[i] - '0');
    }
    const int control = sum % 11 == 10 ? 1 : sum % 11;
    return digits + QString::number(control);
}

QString houseNumber(Rng& rng)
{
    // The number runs from 1 to 250. With chance 0.08 a letter starting at A is appended, as in
    // 12A.
    QString number = QString::number(rng.range(1, 250));
    if (rng.chance(0.08)) {
        number += QChar(u'A' + int(rng.range(0, 2)));
    }
    return number;
}

QString fiscalCode(Rng& rng)
{
    return QString::number(rng.range(10000000, 39999999));
}

} // namespace

struct RegisterGenerator::Member
{
    QString surname;
    QString initial;
    QString firstName;
    QString cnp;
    int sex = 1;     // 1 male, 2 female
    int kinship = 1; // 1 ... 5, index into kinshipNames() + 1
    QDate born;
    bool deceased = false;

    QString fullName() const { return surname + u' ' + firstName; }
};

struct RegisterGenerator::Parcel
{
    QString act;
    QString actNumber;
    QDate issued;
    QString block;
    QString blockNumber;
    QString parcelNumber;
    int category = 1;
    QString cadastral;
    QString physicalBlock;
    QString neighbours[4];
    // parcels() fills exactly one of inside and outside and leaves the other at 0.
    qint64 inside = 0;
    qint64 outside = 0;
    qint64 worker = -1; // IDID of the household working the parcel in lease, -1 when none
    // The owner's full name comes first, sometimes followed by a second holder. cap2bRows(true)
    // writes one row per entry.
    QStringList holders;
};

// Planning here makes volumes() and households() usable before generate. It also fixes the
// household layout that every table routine iterates.
RegisterGenerator::RegisterGenerator(const GeneratorOptions& options) : m_options(options)
{
    plan();
}

// Spreads the households over the villages and register types and fills
// volumes of 100 positions in the order the households were entered.
void RegisterGenerator::plan()
{
    const RegisterTexts& texts = RegisterTexts::get();
    QList<int> localityWeights;
    for (const Locality& locality : texts.localities) {
        localityWeights << locality.weight;
    }
    Rng rng = Rng::forKey(m_options.seed, PlanKey);
    // Each pair of locality and register type has at most one volume being filled. The key packs
    // the pair as locality * 10 + type, which stays unique because tipra is 1 to 4.
    QHash<int, int> openVolume; // locality * 10 + type -> index in m_volumes
    QHash<int, int> volumeCount;
    for (int i = 1; i <= m_options.households; ++i) {
        const int locality = rng.weighted(localityWeights);
        // weighted returns an index, so adding 1 gives types 1 to 4 with weights 88, 8, 3 and 1.
        const int tipra = 1 + rng.weighted({88, 8, 3, 1});
        const int group = locality * 10 + tipra;
        int volume = openVolume.value(group, -1);
        // A group with no volume yet, or whose open volume holds 100 positions, gets a new volume.
        // The new volume's number is one higher within that group, and its IDVOL is global.
        if (volume < 0 || m_volumes.at(volume).positions == PositionsPerVolume) {
            PlannedVolume planned;
            planned.idvol = m_volumes.size() + 1;
            planned.locality = locality;
            planned.tipra = tipra;
            planned.volum = ++volumeCount[group];
            volume = int(m_volumes.size());
            m_volumes.append(planned);
            openVolume[group] = volume;
        }
        PlannedVolume& planned = m_volumes[volume];
        ++planned.positions;
        // The household's IDID is its entry order i. Positions continue across a group's volumes:
        // the 7th household in the group's second volume gets (2 - 1) * 100 + 7 = 107.
        m_households.append({i, planned.idvol, (planned.volum - 1) * PositionsPerVolume + planned.positions,
                             tipra, locality});
    }
}

// The row count restarts on every call. The first failure stops the run, and error gets the table
// name followed by the sink's message. After a failed beginTable, later sinks are not opened, no
// rows are generated, and no sink is closed.
bool RegisterGenerator::generate(const QList<RowSink*>& sinks, QString* error)
{
    m_sinks = sinks;
    m_rows = 0;
    m_error.clear();
    bool ok = true;
    for (const store::TableDef& table : store::tableCatalogue()) {
        for (RowSink* sink : std::as_const(m_sinks)) {
            if (ok && !sink->beginTable(table)) {
                m_error = sink->lastError();
                ok = false;
            }
        }
        ok = ok && generateTable(table);
        for (RowSink* sink : std::as_const(m_sinks)) {
            if (ok && !sink->endTable()) {
                m_error = sink->lastError();
                ok = false;
            }
        }
        if (!ok) {
            if (error) {
                *error = table.name + u": "_s + m_error;
            }
            return false;
        }
    }
    return true;
}

bool RegisterGenerator::generateTable(const store::TableDef& table)
{
    // Every row starts from the empty values of its columns.
    m_row.clear();
    // N columns start as 0, C columns as an empty string, and any other type as a null QVariant.
    // Routines that assign m_row whole replace this template; identificareRows and chapterRows
    // build on it.
    for (const dbase::FieldSpec& field : table.fields) {
        m_row << (field.type == 'N'   ? QVariant(qlonglong(0))
                  : field.type == 'C' ? QVariant(QString())
                                      : QVariant());
    }
    // The table's index in tableNames() becomes the Rng key for routines that draw per table.
    const int tableIndex = int(store::tableNames().indexOf(table.name));
    if (table.name == u"VOLUME") {
        return volumeRows();
    } else if (table.name == u"IDENTIFICARE") {
        return identificareRows(tableIndex);
    } else if (table.name == u"CAP1") {
        return cap1Rows();
    } else if (table.name == u"CAP2B") {
        return cap2bRows(false);
    } else if (table.name == u"CAP2BTITULARI") {
        return cap2bRows(true);
    } else if (table.name == u"CAP2C") {
        return cap2cRows(tableIndex);
    } else if (table.name == u"CAP12" || table.name == u"CAP13") {
        return mentionRows(tableIndex);
    } else if (table.name == u"LOG") {
        return logRows();
    } else if (table.name == u"ADEVERINTE") {
        return adeverinteRows();
    }
    // Any table without a routine of its own gets one generic record per household and year.
    return chapterRows(table, tableIndex);
}

// A row counts once however many sinks accept it. When a sink fails, the sinks after it do not
// receive the row and the count is not increased.
bool RegisterGenerator::emit()
{
    for (RowSink* sink : std::as_const(m_sinks)) {
        if (!sink->addRow(m_row)) {
            m_error = sink->lastError();
            return false;
        }
    }
    ++m_rows;
    return true;
}

bool RegisterGenerator::volumeRows()
{
    const RegisterTexts& texts = RegisterTexts::get();
    for (const PlannedVolume& volume : std::as_const(m_volumes)) {
        const Locality& locality = texts.localities.at(volume.locality);
        // The last value is the volume's first position, so volume 3 of a group starts at (3 - 1)
        // * 100 + 1 = 201.
        m_row = {volume.idvol,
                 locality.name,
                 volume.tipra,
                 locality.siruta,
                 volume.volum,
                 PositionsPerVolume,
                 (volume.volum - 1) * PositionsPerVolume + 1};
        if (!emit()) {
            return false;
        }
    }
    return true;
}

bool RegisterGenerator::identificareRows(int tableIndex)
{
    const RegisterTexts& texts = RegisterTexts::get();
    const dbase::FieldList fields = store::tableLayout(u"IDENTIFICARE"_s);
    QHash<QString, int> column;
    // Columns are addressed by name, so the values land correctly whatever order the IDENTIFICARE
    // layout gives its fields.
    for (int i = 0; i < fields.size(); ++i) {
        column.insert(fields.at(i).name, i);
    }
    const QVariantList empty = m_row;
    // Arithmetic values are stored as qlonglong and anything else as QString. The assert catches a
    // misspelt column name in debug builds.
    const auto set = [&](const char* name, const auto& value) {
        Q_ASSERT(column.contains(QLatin1String(name)));
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>) {
            m_row[column.value(QLatin1String(name))] = qlonglong(value);
        } else {
            m_row[column.value(QLatin1String(name))] = QString(value);
        }
    };
    const auto street = [&](Rng& rng) -> QString { return u"Str. "_s + rng.pick(texts.streets); };

    for (const PlannedHousehold& household : std::as_const(m_households)) {
        Rng rng = Rng::forKey(m_options.seed, tableIndex, quint64(household.idid));
        const Locality& locality = texts.localities.at(household.locality);
        // The head comes from members(), so CNP1 and the names match the first CAP1 member of the
        // same household.
        const Member head = members(household).constFirst();
        m_row = empty;
        set("IDID", household.idid);
        set("IDVOL", household.idvol);
        set("POZ", household.poz);
        set("ROL", QString::number(household.poz));
        set("PAG", household.poz);
        set("ANULAT", rng.chance(0.01) ? u"DA"_s : QString());
        set("CNP1", head.cnp);
        // Types 1 and 2 name the head and give a local street address. With chance 0.2 they also
        // get the two identifiers below.
        if (household.tipra <= 2) {
            set("NUME1", head.fullName());
            set("STRADA1", street(rng));
            set("NR1", houseNumber(rng));
            if (rng.chance(0.2)) {
                set("CODEXPL1", QString::number(rng.range(100000, 999999)));
                set("NUI1", QString::number(rng.range(100000000, 999999999)));
            }
        }
        // Type 2 adds an address elsewhere. The town index is also used to read counties, so
        // counties must have at least as many entries as towns.
        if (household.tipra == 2) {
            const int town = int(rng.range(0, texts.towns.size() - 1));
            set("JUD2", texts.counties.at(town));
            set("LOC2", texts.towns.at(town));
            set("STRADA2", street(rng));
            set("NR2", houseNumber(rng));
            if (rng.chance(0.5)) {
                set("BLOC2", u"M"_s + QString::number(rng.range(1, 40)));
                set("SCARA2", QString(QChar(u'A' + int(rng.range(0, 3)))));
                set("ETAJ2", QString::number(rng.range(0, 10)));
                set("APART2", QString::number(rng.range(1, 80)));
            }
            set("SIRUTA2", QString::number(rng.range(10000, 179999)));
        }
        // Types 3 and 4 replace the CNP in CNP1 with a fiscal code. They name a company after the
        // locality and list the head as representative.
        if (household.tipra >= 3) {
            const QString company = rng.pick(texts.companies);
            set("CNP1", fiscalCode(rng));
            set("NUME3", company + u' ' + locality.name.toUpper());
            set("JUD3", u"Suceava"_s);
            set("LOC3", locality.name);
            set("STRADA3", street(rng));
            set("NR3", houseNumber(rng));
            set("SIRUTA3", locality.siruta);
            set("NUMER", head.fullName());
            set("LOCR", locality.name);
            set("SIRUTAR", locality.siruta);
            set("STRADAR", street(rng));
            set("NRR", houseNumber(rng));
            set("CUIR", u"RO"_s + fiscalCode(rng));
        }
        // Type 4 adds a named work point on top of the type 3 fields.
        if (household.tipra == 4) {
            set("NUME4", u"PUNCT DE LUCRU "_s + QString::number(rng.range(1, 5)));
            set("JUD4", u"Suceava"_s);
            set("LOC4", locality.name);
            set("STRADA4", street(rng));
            set("NR4", houseNumber(rng));
            set("CODEXPL4", QString::number(rng.range(100000, 999999)));
        }
        if (!emit()) {
            return false;
        }
    }
    return true;
}

// The members of a household, the same in every year: the head, usually a
// spouse, children and now and then a parent. A legal entity lists its
// representative only.
QList<RegisterGenerator::Member> RegisterGenerator::members(const PlannedHousehold& household) const
{
    const RegisterTexts& texts = RegisterTexts::get();
    // The Rng is keyed by IDID alone, not by table, so every routine that calls members() for a
    // household works from the same key.
    Rng rng = Rng::forKey(m_options.seed, MembersKey, quint64(household.idid));
    const QString surname = rng.pick(texts.surnames);
    const QString fatherInitial = rng.pick(texts.maleNames).left(1);
    const auto person = [&](int sex, int kinship, const QDate& born) {
        Member m;
        m.surname = surname;
        m.initial = fatherInitial;
        m.sex = sex;
        m.kinship = kinship;
        m.born = born;
        m.firstName = rng.pick(sex == 1 ? texts.maleNames : texts.femaleNames);
        m.cnp = makeCnp(sex, born, rng);
        return m;
    };

    QList<Member> list;
    // The head is male with chance 0.85 and born between 1925 and 1985.
    const int headSex = rng.chance(0.85) ? 1 : 2;
    const QDate headBorn = randomDate(rng, 1925, 1985);
    list << person(headSex, 1, headBorn);
    // Types 3 and 4 stop at the head, who serves as representative.
    if (household.tipra >= 3) {
        return list;
    }
    // The target size is 3 or 4. A spouse, when drawn, has the opposite sex (3 - 1 = 2, 3 - 2 =
    // 1). The spouse's birth year is within -6 to +4 of the head's, clamped to 1922 to 1990.
    const int size = int(rng.range(3, 4));
    if (rng.chance(0.8)) {
        const int year = qBound(1922, headBorn.year() + int(rng.range(-6, 4)), 1990);
        list << person(3 - headSex, 2, randomDate(rng, year, year));
    }
    // A parent is born from 1915 up to 20 years before the head. qMax keeps the end year at 1916
    // or later for heads born before 1936.
    if (list.size() < size && rng.chance(0.25)) {
        Member parent =
            person(int(rng.range(1, 2)), 4, randomDate(rng, 1915, qMax(1916, headBorn.year() - 20)));
        parent.deceased = rng.chance(0.1);
        list << parent;
    }
    // Children fill up to the target size, born from 20 years after the head up to 2009. A head
    // born in 1985 gives children born 2005 to 2009.
    while (list.size() < size) {
        const int first = qMin(headBorn.year() + 20, 2009);
        Member child = person(int(rng.range(1, 2)), 3, randomDate(rng, first, qMin(first + 20, 2009)));
        // A child's initial is taken from the head's first name, not from the father initial
        // shared by the others.
        child.initial = list.constFirst().firstName.left(1);
        list << child;
    }
    return list;
}

bool RegisterGenerator::cap1Rows()
{
    const QStringList kinship = store::kinshipNames();
    for (const PlannedHousehold& household : std::as_const(m_households)) {
        const QList<Member> list = members(household);
        // The same members are written for each year from FirstYear to LastYear, numbered from 1
        // in list order. kinship - 1 indexes kinshipNames().
        for (int year = FirstYear; year <= LastYear; ++year) {
            for (int i = 0; i < list.size(); ++i) {
                const Member& m = list.at(i);
                m_row = {household.idid,
                         year,
                         i + 1,
                         m.deceased ? u"DA"_s : QString(),
                         m.surname,
                         m.initial,
                         m.firstName,
                         m.cnp,
                         QString::number(m.sex),
                         QString::number(m.kinship),
                         kinship.at(m.kinship - 1),
                         m.born,
                         QString()};
                if (!emit()) {
                    return false;
                }
            }
        }
    }
    return true;
}

QList<RegisterGenerator::Parcel> RegisterGenerator::parcels(const PlannedHousehold& household) const
{
    const RegisterTexts& texts = RegisterTexts::get();
    Rng rng = Rng::forKey(m_options.seed, ParcelsKey, quint64(household.idid));
    const QString owner = members(household).constFirst().fullName();
    // weighted returns an index, so a household has 0 to 8 parcels, with 2 or 3 the most weighted.
    const int count = rng.weighted({10, 12, 15, 15, 14, 12, 9, 7, 6});
    QList<Parcel> list;
    for (int i = 0; i < count; ++i) {
        Parcel p;
        p.act = rng.pick(texts.propertyActs);
        p.actNumber = QString::number(rng.range(1, 4000)) + u'/' + QString::number(rng.range(1, 99));
        p.issued = randomDate(rng, 1991, 2009);
        p.block = rng.pick(texts.fieldBlocks);
        p.blockNumber = QString::number(rng.range(1, 120));
        p.parcelNumber = QString::number(rng.range(1, 900)) + u'/' + QString::number(rng.range(1, 30));
        // The category runs 1 to 11 by weight, 1 the heaviest; the last weight is 0.
        p.category = 1 + rng.weighted({55, 12, 10, 4, 5, 8, 3, 1, 1, 1, 0});
        if (rng.chance(0.3)) {
            p.cadastral = QString::number(rng.range(10000, 99999));
        }
        if (rng.chance(0.5)) {
            p.physicalBlock = QString::number(rng.range(100, 9999));
        }
        for (QString& neighbour : p.neighbours) {
            if (rng.chance(0.7)) {
                const QString surname = rng.pick(texts.surnames);
                neighbour = surname + u' ' + rng.pick(texts.maleNames);
            } else {
                neighbour = u"DE "_s + QString::number(rng.range(1, 800));
            }
        }
        // Categories 6 and 9, and 15 percent of the others, get an inside area of 150 to 3000. The
        // rest get an outside area of 1000 to 30000.
        if (p.category == 6 || p.category == 9 || rng.chance(0.15)) {
            p.inside = rng.range(150, 3000);
        } else {
            p.outside = rng.range(1000, 30000);
        }
        // With chance 0.05 the worker is an IDID from 1 to the household count, which may be the
        // household itself.
        if (rng.chance(0.05)) {
            p.worker = rng.range(1, m_options.households);
        }
        p.holders << owner;
        if (rng.chance(0.2)) {
            const QString surname = rng.pick(texts.surnames);
            p.holders << surname + u' ' + rng.pick(texts.femaleNames);
        }
        list << p;
    }
    return list;
}

// This runs once for CAP2B and once for CAP2BTITULARI. Both runs recompute parcels() per
// household, so the parcel number i + 1 is shared between the two tables.
bool RegisterGenerator::cap2bRows(bool holders)
{
    for (const PlannedHousehold& household : std::as_const(m_households)) {
        const QList<Parcel> list = parcels(household);
        for (int year = FirstYear; year <= LastYear; ++year) {
            for (int i = 0; i < list.size(); ++i) {
                const Parcel& p = list.at(i);
                if (holders) {
                    for (const QString& holder : p.holders) {
                        m_row = {household.idid, year, i + 1, holder};
                        if (!emit()) {
                            return false;
                        }
                    }
                    continue;
                }
                // Values follow the CAP2B columns in order. The two empty strings fill columns
                // this generator leaves blank.
                m_row = {household.idid,  year,
                         i + 1,           QString(),
                         p.act,           p.actNumber,
                         p.issued,        p.block,
                         p.blockNumber,   p.parcelNumber,
                         p.category,      p.cadastral,
                         p.physicalBlock, p.neighbours[0],
                         p.neighbours[1], p.neighbours[2],
                         p.neighbours[3], p.inside,
                         p.outside,       QString(),
                         p.worker};
                if (!emit()) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool RegisterGenerator::cap2cRows(int tableIndex)
{
    const RegisterTexts& texts = RegisterTexts::get();
    for (const PlannedHousehold& household : std::as_const(m_households)) {
        Rng rng = Rng::forKey(m_options.seed, tableIndex, quint64(household.idid));
        // About 4 percent of households get 1 or 2 rows; the others are skipped.
        if (!rng.chance(0.04)) {
            continue;
        }
        const int count = int(rng.range(1, 2));
        for (int r = 1; r <= count; ++r) {
            QVariantList areas;
            qint64 total = 0;
            for (int s = 0; s < 5; ++s) {
                // Each of the five areas is 0, or 500 to 20000 with chance 0.4. Their sum becomes
                // the total written before them.
                const qint64 area = rng.chance(0.4) ? rng.range(500, 20000) : 0;
                total += area;
                areas << area;
            }
            const QString unit = u"UP "_s + QString::number(rng.range(1, 6)) + u' ' +
                                 texts.localities.at(household.locality).name;
            QString parcel = QString::number(rng.range(1, 120));
            parcel += QChar(u'A' + int(rng.range(0, 4)));
            // The identifying values and the total come first, and the five areas are appended
            // after them.
            m_row = {household.idid, r, members(household).constFirst().fullName(), unit, parcel, total};
            m_row += areas;
            if (!emit()) {
                return false;
            }
        }
    }
    return true;
}

// One record per household and year with about a third of the numeric
// cells filled; a household's share of filled cells varies.
bool RegisterGenerator::chapterRows(const store::TableDef& table, int tableIndex)
{
    const RegisterTexts& texts = RegisterTexts::get();
    const dbase::FieldList& fields = table.fields;
    for (const PlannedHousehold& household : std::as_const(m_households)) {
        for (int year = FirstYear; year <= LastYear; ++year) {
            Rng rng = Rng::forKey(m_options.seed, tableIndex, quint64(household.idid), year);
            // The density lies between 0.15 and 0.51. A draw of 500 gives 0.15 + 0.36 * 0.5 =
            // 0.33.
            const double density = 0.15 + 0.36 * double(rng.range(0, 1000)) / 1000.0;
            // Only IDID and year are set here. Every later column is overwritten below, so nothing
            // carries over from the previous record.
            m_row[0] = household.idid;
            m_row[1] = year;
            bool lastFilled = false;
            for (int i = 2; i < fields.size(); ++i) {
                const dbase::FieldSpec& field = fields.at(i);
                if (field.type == 'N') {
                    lastFilled = rng.chance(density);
                    // Numeric columns at least 12 wide get 50 to 25000; narrower ones get 1 to
                    // 300.
                    m_row[i] = !lastFilled ? 0 : field.width >= 12 ? rng.range(50, 25000) : rng.range(1, 300);
                } else if (field.name == u"FISIER") {
                    m_row[i] = rng.chance(0.03)
                                   ? u"/home/primarie/foto/"_s + QString::number(household.idid) + u".jpg"_s
                                   : QString();
                } else {
                    // A text column is filled only right after a filled numeric column, and then
                    // with chance 0.6.
                    m_row[i] = lastFilled && rng.chance(0.6) ? rng.pick(texts.buildings) : QString();
                }
            }
            if (!emit()) {
                return false;
            }
        }
    }
    return true;
}

bool RegisterGenerator::mentionRows(int tableIndex)
{
    const RegisterTexts& texts = RegisterTexts::get();
    for (const PlannedHousehold& household : std::as_const(m_households)) {
        Rng rng = Rng::forKey(m_options.seed, tableIndex, quint64(household.idid));
        // About 6 percent of households get 1 or 2 mentions, each tagged with a year from 2010 to
        // 2014 in parentheses.
        if (!rng.chance(0.06)) {
            continue;
        }
        const int count = int(rng.range(1, 2));
        for (int r = 1; r <= count; ++r) {
            const QString mention = rng.pick(texts.mentions);
            m_row = {household.idid, r,
                     QString(mention + u" (" + QString::number(rng.range(2010, 2014)) + u')')};
            if (!emit()) {
                return false;
            }
        }
    }
    return true;
}

bool RegisterGenerator::logRows()
{
    const RegisterTexts& texts = RegisterTexts::get();
    Rng rng = Rng::forKey(m_options.seed, LogKey);
    // The log has at least 50 entries, otherwise a quarter of the households: 10000 households
    // give 2500.
    const int count = qMax(50, m_options.households / 4);
    for (int i = 1; i <= count; ++i) {
        // Each entry refers to a household drawn from the plan. Its time falls between 08 and 16
        // o'clock.
        const PlannedHousehold& household = m_households.at(int(rng.range(0, m_households.size() - 1)));
        const QString time = u"%1:%2:%3"_s.arg(rng.range(8, 16), 2, 10, QLatin1Char('0'))
                                 .arg(rng.range(0, 59), 2, 10, QLatin1Char('0'))
                                 .arg(rng.range(0, 59), 2, 10, QLatin1Char('0'));
        m_row = {i, randomDate(rng, FirstYear, LastYear), time,
                 QString(rng.pick(texts.logActions) + u", poziţia "_s + QString::number(household.poz) +
                         u", IDID "_s + QString::number(household.idid)),
                 rng.pick(texts.users)};
        if (!emit()) {
            return false;
        }
    }
    return true;
}

bool RegisterGenerator::adeverinteRows()
{
    const RegisterTexts& texts = RegisterTexts::get();
    // certificatePurposes must hold at least as many entries as certificateKinds, because both
    // lists are read at the same index.
    for (int i = 0; i < texts.certificateKinds.size(); ++i) {
        m_row = {i + 1, texts.certificateKinds.at(i), texts.certificatePurposes.at(i)};
        if (!emit()) {
            return false;
        }
    }
    return true;
}

} // namespace bench
