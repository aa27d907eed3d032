#pragma once

#include <QString>
#include <optional>

class QTextStream;

namespace chapters {

// zavok2010-cli recalc FOLDER YEAR [--cap2a] [--cap3] [--locality TEXT]
//                      [--type N] [--volume N] [--position N]
struct RecalcArguments
{
    QString folder;
    QString year;
    bool cap2a = false; // neither: both
    bool cap3 = false;
    std::optional<QString> locality; // absent: "* indiferent *"
    std::optional<QString> type;
    std::optional<QString> volume;
    std::optional<QString> position;
};

// Runs the recalculation of the dialog on the households the filters
// select, answering Da to its question. Prints "recalculated N households".
// Exit code 0; 1 when no household matches (the message on stderr, nothing
// written) or the folder fails; 2 for a wrong argument.
int RecalcCommand(const RecalcArguments& args, const QString& userTag, QTextStream& out, QTextStream& err);

} // namespace chapters
