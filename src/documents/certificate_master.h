#pragma once

#include <QByteArray>
#include <QString>

namespace documents {

// The master certificate "Adv.rtf": one A4 page in Times New Roman with the
// coat of arms at the top left and the keys in brackets. Each new
// certificate type starts from the copy in the data folder, which the
// council may edit.
inline constexpr auto kMasterFileName = "Adv.rtf";

// The master as the program ships it; the same bytes on every call.
QByteArray MasterCertificate();
// The coat of arms as PNG.
QByteArray CoatOfArmsPng();

QString MasterFile(const QString& dataDir);
// Writes the shipped master into the data folder when it is missing.
bool EnsureMasterFile(const QString& dataDir, QString* error = nullptr);

} // namespace documents
