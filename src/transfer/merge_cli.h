#pragma once

#include <QString>

class QTextStream;

namespace transfer {

// zavok2010-cli merge FOLDER ARCHIVE [--replace]: adds the positions of the
// save to the register of FOLDER, answering Da to adding them and, with
// replace, to replacing the common ones. Prints "added N positions,
// replaced M"; a refusal or failure goes to err with exit code 1 and the
// folder as it was.
int MergeCommand(const QString& folder, const QString& archive, bool replace, const QString& userTag,
                 QTextStream& out, QTextStream& err);

} // namespace transfer
