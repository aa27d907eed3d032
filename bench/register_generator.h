#pragma once

#include "row_sink.h"

#include <QList>
#include <QString>

namespace bench {

struct GeneratorOptions
{
    int households = 10000;
    quint64 seed = 20100101;
};

// A volume of the register as planned before any row is written.
struct PlannedVolume
{
    qint64 idvol = 0;
    int locality = 0;
    int tipra = 1;
    int volum = 1;
    int positions = 0; // positions actually used
};

// A household (position) as planned before any row is written.
struct PlannedHousehold
{
    qint64 idid = 0;
    qint64 idvol = 0;
    int poz = 0;
    int tipra = 1;
    int locality = 0;
};

// Builds a realistic register of the 2010-2014 cycle in all 26 tables and
// streams it, table by table, to any number of sinks. The same options give
// the same rows, whatever the sinks.
class RegisterGenerator
{
public:
    // Bump whenever the generated rows change: cached registers are keyed by it.
    static constexpr int Version = 1;
    static constexpr int FirstYear = 2010;
    static constexpr int LastYear = 2014;
    static constexpr int PositionsPerVolume = 100;

    explicit RegisterGenerator(const GeneratorOptions& options);

    const QList<PlannedVolume>& volumes() const { return m_volumes; }
    const QList<PlannedHousehold>& households() const { return m_households; }

    bool generate(const QList<RowSink*>& sinks, QString* error);
    qint64 rowCount() const { return m_rows; }

private:
    struct Member;
    struct Parcel;

    void plan();
    bool generateTable(const store::TableDef& table);
    bool emit();

    bool volumeRows();
    bool identificareRows(int tableIndex);
    bool cap1Rows();
    bool cap2bRows(bool holders);
    bool cap2cRows(int tableIndex);
    bool chapterRows(const store::TableDef& table, int tableIndex);
    bool mentionRows(int tableIndex);
    bool logRows();
    bool adeverinteRows();

    QList<Member> members(const PlannedHousehold& household) const;
    QList<Parcel> parcels(const PlannedHousehold& household) const;

    GeneratorOptions m_options;
    QList<PlannedVolume> m_volumes;
    QList<PlannedHousehold> m_households;
    QList<RowSink*> m_sinks;
    QVariantList m_row;
    qint64 m_rows = 0;
    QString m_error;
};

} // namespace bench
