#pragma once

#include "common/command_result.h"
#include "documents/certificate_keys.h"
#include "store/settings.h"

#include <QString>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// Where a certificate is written and who writes it.
struct IssuePlaces
{
    store::SettingsLocation where;
    QString tempFolder; // the machine's Temp folder: "Adev<n>.rtf" goes there
    QString userTag;
};

struct IssueResult : common::CommandResult
{
    QString document;  // the file written
    qint64 number = 0; // the number used, when it is one
};

// The half year of a date: 1 for January to June, 2 for July to December.
int SemesterOf(const QDate& date);

// The checks of "&Listeaza", in order, each a balloon on its control; the
// titulars, purpose and clerk come back cleaned, the capacity cleared when
// there is no second titular.
common::CommandResult CheckCertificate(CertificateRequest* request);

// Issues one certificate: the checks, the type's model, a free "Adev<n>.rtf"
// in the Temp folder (or `outFile` when given), every key, the change
// history. Only a written document advances the number counter (to the
// number used + 1); a failed one leaves no file and takes no number.
IssueResult IssueCertificate(dbase::Database& db, const IssuePlaces& places, CertificateRequest request,
                             const QString& outFile = {}, const std::function<void()>& progress = {});

// The number the next certificate proposes (the counter, not taken).
QString ProposedCertificateNumber(const store::SettingsLocation& where);

} // namespace documents
