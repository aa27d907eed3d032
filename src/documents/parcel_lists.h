#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace dbase {
class Database;
class Query;
} // namespace dbase

namespace documents {

// The criteria of the parcel search; an unset criterion ("* INDIFERENT *")
// adds no condition. Act number, tarla number and parcel number set to an
// empty text keep the parcels without one; an empty cadastral number or
// physical block is no condition.
struct ParcelCriteria
{
    enum class Placement
    {
        Any,
        Intravilan, // some area inside the village
        Extravilan  // some area outside it
    };
    enum class Leased
    {
        Any,
        Yes,
        No
    };

    std::optional<QString> locality;
    std::optional<int> type;
    std::optional<QString> holder;
    std::optional<QString> act; // as the list shows it: "name / dd.MM.yyyy"
    std::optional<QString> actNumber;
    std::optional<int> category; // 1..11
    Placement placement = Placement::Any;
    std::optional<QString> tarla;
    std::optional<QString> tarlaNumber;
    std::optional<QString> parcel;
    std::optional<QString> cadastral;
    std::optional<QString> block;
    std::optional<QString> tenant;
    Leased leased = Leased::Any;
};

// The criteria as SQL over the working table: "(A) AND (B)", every value a
// parameter; empty when there is none.
struct ParcelFilter
{
    QString conditions;
    QVariantList params;
};
ParcelFilter ParcelConditions(const ParcelCriteria& criteria);

// The working table's columns a list may be sorted by, as the grid shows
// them (SUPINC, SUPEXC for the areas in hectares).
const QStringList& ParcelSortColumns();

inline constexpr auto kParcelListTemplate = "ModelParc.xlsx";
inline constexpr auto kTitleListTemplate = "BordTit.xlsx";

// The parcels of every position not cancelled for one year, in a temporary
// table of the connection that lives as long as this object: the holder by
// the position's type, the act with its date ("name / dd.MM.yyyy" when it
// has one), the category's text and the tenant's name by its own type.
class ParcelSearch
{
public:
    explicit ParcelSearch(dbase::Database& db);
    ~ParcelSearch();
    ParcelSearch(const ParcelSearch&) = delete;
    ParcelSearch& operator=(const ParcelSearch&) = delete;

    // "Pregatesc datele...": fills the table anew for `year`.
    bool build(int year, ReportProgress* progress, QString* error);
    bool isBuilt() const { return m_built; }

    // The suggestions of a criterion: distinct non-blank values of one of
    // the table's text columns, in Romanian order.
    QStringList choices(const QString& column, QString* error = nullptr) const;

    // The rows the criteria keep ("LiniiAfis") and their total area in
    // square metres ("TotalSup").
    bool count(const ParcelCriteria& criteria, qint64* rows, qint64* area, QString* error) const;

    // The grid's query, executed: the rows the criteria keep, by `sortColumn`
    // (one of ParcelSortColumns(); empty: locality, type, volume, position,
    // tarla). False with the engine's message.
    bool select(const ParcelCriteria& criteria, const QString& sortColumn, dbase::Query* query,
                QString* error) const;

    // "&Listeaza": the rows as the grid shows them into ModelParc.xlsx, with
    // the totals of the areas below. Refused with "Nu aveti ce lista!" when
    // no row is kept.
    ReportResult list(const ParcelCriteria& criteria, const QString& sortColumn,
                      const common::ReportPlaces& places,
                      const std::function<void(const QString&)>& open) const;

private:
    dbase::Database& m_db;
    bool m_built = false;
};

// "Borderou Acte de proprietate - Total": one row per household and proving
// act (name, number and date together) with the act's intravilan and
// extravilan areas summed in hectares, by type, locality and name, cancelled
// positions included. Refused with a message when the year has no parcel.
ReportResult MakePropertyTitleList(dbase::Database& db, const common::ReportPlaces& places, int year,
                                   ReportProgress* progress, const std::function<void(const QString&)>& open);

} // namespace documents
