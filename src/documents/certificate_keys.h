#pragma once

#include "documents/document_keys.h"
#include "documents/income_tariffs.h"
#include "store/settings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// The council as its certificates name it (section CONST of the settings).
struct CouncilIdentity
{
    QString county;
    QString locality;
    int localityKind = 0; // 0 COMUNA, 1 ORASUL, 2 MUNICIPIUL
    QString mayor;
    QString secretary;
};
CouncilIdentity ReadCouncilIdentity(const store::SettingsLocation& where);

// What the clerk filled in for one certificate.
struct CertificateRequest
{
    qint64 idid = 0;
    int year = 0;
    QString typeName;
    QString number; // as typed
    QDate date;
    QString receipt;
    QDate receiptDate;
    QString titular;
    QString titular2;
    QString capacity;
    QString purpose;
    QString other; // "Alte mentiuni", lines joined
    QString clerk;
    // Animals are counted at the start of the half year the certificate is
    // issued in: 1 for January to June, 2 for July to December.
    int semester = 1;
};

// The members of the household in the year as the titular lists offer them,
// in register order: NUME, the initial with a dot, PRENUME.
bool MemberChoices(dbase::Database& db, qint64 idid, int year, QStringList* names, QString* error = nullptr);

// Every key a certificate of the household is filled with, in the order the
// document takes them: identification, members, each chapter, the income.
// `progress` is called before each chapter when given.
bool CertificateKeys(dbase::Database& db, const store::SettingsLocation& where,
                     const CertificateRequest& request, DocumentKeys* keys, QString* error = nullptr,
                     const std::function<void()>& progress = {});

// Rounded to whole lei, halves to even.
qint64 RoundLei(double value);

} // namespace documents
