#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// One rule of "Verificare registru": what it is called, which chapters it
// reads, the records that break it and what the clerk is told.
struct CheckRule
{
    QString name;         // "cap3-negativ": the rule column of the report
    QStringList chapters; // the chapters it reads, by key ("1", "2a", "3")
    // A query of the records breaking the rule in the year bound to :year,
    // with the columns IDID (the household), CAP (the chapter key reported),
    // RAND (the row: a row code, a member's or a parcel's number, or empty)
    // and VALORI (the values that show the fault).
    QString condition;
    // For a test SQL cannot make (the CNP's control digit): a record of the
    // condition is reported only when this says it fails. Given RAND and
    // VALORI.
    std::function<bool(const QString& row, const QString& values)> fails;
    QString message;
};

// Every rule, the fixed ones first, then those the chapter catalogue gives
// (a "din care" row above its parent, a negative row that may not be).
const QList<CheckRule>& RegisterCheckRules();

// The positions a check covers; an unset part is no restriction. Cancelled
// positions are never checked.
struct CheckSelection
{
    QString locality;
    int type = 0;    // 1..4
    int volume = -1; // the volume number
};

struct CheckFinding
{
    qint64 idid = 0;
    QString locality;
    int type = 0;
    int volume = 0;
    int position = 0;
    QString chapter;
    QString row;
    QString rule;
    QString values;
    QString message;

    // "ARINI/1/2/15": locality, register type, volume and position.
    QString positionText() const;
};

// Runs every rule on the selected positions for `year`. The findings come in
// register order (locality in Romanian order, type, volume, position), then
// in the order of the rules. False with the error when a query fails.
// `progress` is told after each rule.
bool CheckRegister(dbase::Database& db, int year, const CheckSelection& selection,
                   QList<CheckFinding>* findings, QString* error, ReportProgress* progress = nullptr);

inline constexpr auto kRegisterCheckTemplate = "ModelVerif.xlsx";

// "Verificare registru": the findings written into ModelVerif.xlsx, one row
// each, saved as Rap<n>.xlsx in the program folder and handed to `open`.
// A register with nothing to report gives a message instead, and `findings`
// (when given) receives what was found.
ReportResult WriteRegisterCheck(dbase::Database& db, const common::ReportPlaces& places, int year,
                                const CheckSelection& selection, ReportProgress* progress,
                                const std::function<void(const QString&)>& open,
                                QList<CheckFinding>* findings = nullptr);

} // namespace documents
