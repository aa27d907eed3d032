#pragma once

#include <QHash>
#include <QString>

class QTextStream;

namespace documents {

// The switches a command was given, by name, with their values.
using CliOptions = QHash<QString, QString>;

// zavok2010-cli certificate-type FOLDER NAME --purpose TEXT [--tax LEI] [--chapters N,N,...]
// Defines a type as the type dialog does; prints its id. Exit codes: 0, 1 when
// a check refuses or the folder cannot be written, 2 for a wrong argument.
int CertificateTypeCommand(const QString& folder, const QString& name, const CliOptions& options,
                           QTextStream& out, QTextStream& err);

// zavok2010-cli certificate FOLDER IDID YEAR --type NAME [...]
// Issues one certificate as "&Listeaza" does and prints the document's path.
int CertificateCommand(const QString& folder, const QString& idid, const QString& year,
                       const CliOptions& options, const QString& machineDir, const QString& userTag,
                       QTextStream& out, QTextStream& err);

// zavok2010-cli printout FOLDER YEAR --locality TEXT --type N --volume N --position N
//     [--from-row N] [--two-pages] [--out FILE.rtf]
// Prints the register sheet of one position as "&Listeaza" of the printout
// dialog does; prints the document's path and, when parcels were continued,
// the continuation workbook's. Without --out both go to `tempFolder`.
int PrintoutCommand(const QString& folder, const QString& year, const CliOptions& options,
                    const QString& tempFolder, QTextStream& out, QTextStream& err);

} // namespace documents
