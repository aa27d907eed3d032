#pragma once

#include <QMap>
#include <QString>

class QTextStream;

namespace transfer {

// The switches of copy-year by name ("chapters", "locality", "type",
// "volume", "position"), each with its value.
using YearCopyOptions = QMap<QString, QString>;

// zavok2010-cli copy-year FOLDER FROM TO [--chapters LIST] [--locality TEXT]
// [--type N] [--volume N] [--position N]: the year copy with the dialog's
// choices, answering Da to its questions. Prints "copied N positions from
// FROM to TO". Exit 2 for a year outside the register's, a year onto
// itself, an unknown chapter code or a filter that is not a number; exit 1
// when the copy failed (the folder as it was).
int CopyYearCommand(const QString& folder, const QString& from, const QString& to,
                    const YearCopyOptions& options, const QString& userTag, QTextStream& out,
                    QTextStream& err);

// zavok2010-cli copy-vines FOLDER YEAR: Cap.2a row 05 from rows 04 and 06.
// Prints "changed N records"; exit 2 for a year outside the register's.
int CopyVinesCommand(const QString& folder, const QString& year, QTextStream& out, QTextStream& err);

} // namespace transfer
