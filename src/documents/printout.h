#pragma once

#include "common/command_result.h"
#include "documents/document_keys.h"
#include "store/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// The position the clerk asks for, and how to print it.
struct PrintoutRequest
{
    QString locality;
    int type = 1;
    int volume = 0;
    int position = 0;
    int year = 0;     // the year of Cap. I and Cap. II b)
    int fromRow = 15; // the first parcel of Cap. II b) that goes to the continuation sheet
    bool twoPages = false;
};

struct PrintoutPlaces
{
    QString programDir; // the continuation workbook is saved here
    QString dataDir;    // a council's own Alonja.xlsx, when it has one
    QString tempFolder; // the document: POZ<n>.rtf
};

struct PrintoutResult : common::CommandResult
{
    QString document;
    QString workbook; // empty when every parcel fits on the sheet
};

// One parcel past the sheet, as the continuation sheet lists it.
struct ContinuedParcel
{
    QString tarla;
    QString row; // two digits
    qint64 inHectares = 0;
    double inAri = 0;
    qint64 outHectares = 0;
    double outAri = 0;
    QString numbers; // "T.12 P.34"
    QString cadastral;
    QString category;
    QString block;
    QString mentions;
};

// "La Cap.2b) incepand cu Cod Rand": section VAR, key ALONJA1; 15 when
// absent or not above 0.
int ContinuationRow(const store::SettingsLocation& where);
bool StoreContinuationRow(const store::SettingsLocation& where, int row, QString* error = nullptr);

// The household at the position; balloons on "Pozitia0" for a position of 0
// or less and for one that does not exist.
common::CommandResult FindPosition(dbase::Database& db, const PrintoutRequest& request, qint64* idid);

// Every key of the sheet, and the parcels that go to the continuation sheet.
bool PrintoutKeys(dbase::Database& db, qint64 idid, const PrintoutRequest& request, DocumentKeys* keys,
                  QList<ContinuedParcel>* continued, QString* error = nullptr,
                  const std::function<void(const QString&)>& progress = {});

// The model with every key found in it replaced by its value; values are
// text: backslashes and braces are escaped, letters Windows-1250 lacks are
// written as Unicode, so no value can change the document's structure.
QByteArray FillRegisterModel(const QByteArray& model, const DocumentKeys& keys);
QByteArray RtfText(const QString& text);

// The register sheet of one position: the document and, for the parcels past
// the sheet, the continuation workbook. `outFile` replaces the free
// POZ<n>.rtf when given.
PrintoutResult PrintPosition(dbase::Database& db, const PrintoutPlaces& places,
                             const PrintoutRequest& request, const QString& outFile = {},
                             const std::function<void(const QString&)>& progress = {});

} // namespace documents
