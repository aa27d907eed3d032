/*
 * Keeps the start-up trace in the program folder. ClearTrace truncates the trace; WriteTrace
 * reopens it for each line and appends the line in Windows-1250 with CRLF. It returns false when
 * the open fails, the write is short or the flush fails.
 */
#include "common/trace.h"

#include "dbase/codepage.h"

#include <QDir>
#include <QFile>

namespace common {

namespace {

QString tracePath(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("Log.txt"));
}

} // namespace

bool ClearTrace(const QString& programDir)
{
    QFile file(tracePath(programDir));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool WriteTrace(const QString& programDir, const QString& line)
{
    QFile file(tracePath(programDir));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray bytes = dbase::CodePage::windows1250().fromUnicode(line) + "\r\n";
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace common
