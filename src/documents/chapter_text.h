#pragma once

// Shared pieces of the certificate's chapter texts.

#include "documents/document_keys.h"
#include "documents/income_tariffs.h"

#include <QVariantMap>
#include <functional>

namespace dbase {
class Database;
}

namespace documents::detail {

struct ChapterReading
{
    dbase::Database& db;
    qint64 idid = 0;
    int year = 0;
    int semester = 1;
    const IncomeTariffs& tariffs;
    DocumentKeys& keys;
    double income = 0; // lei, before rounding
};

// The household's record of the year in a wide chapter table; found false
// when there is none.
bool ReadYearRecord(ChapterReading& r, const QString& table, QVariantMap* record, bool* found,
                    QString* error);
qint64 whole(const QVariantMap& record, const QString& field);
QString text(const QVariantMap& record, const QString& field);

// A row label cut before the first " COD" and " CAP." (in upper case),
// sentence case or only trimmed; `shortLabel` cuts only before " CAP.".
QString sentenceLabel(const QString& label);
QString plainLabel(const QString& label);
QString shortLabel(const QString& label);
QString LandCategory(qint64 code);
// ACT, " nr." NRACT, "/" the date after 1 January 1950, trimmed.
QString ActText(const QVariantMap& parcel);

bool AddLandKeys(ChapterReading& r, const std::function<void()>& step, QString* error);
bool AddHerdKeys(ChapterReading& r, const std::function<void()>& step, QString* error);

} // namespace documents::detail
