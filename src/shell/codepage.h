#pragma once

#include <QByteArray>
#include <QString>

namespace shell {

// Text files the program exchanges (settings, trace) hold Windows-1250 bytes.
// S and T with comma below, which that code page lacks, are written with the
// cedilla forms it has; any other character it lacks becomes '?'.
QByteArray ToWindows1250(const QString& text);
QString FromWindows1250(const QByteArray& bytes);

} // namespace shell
