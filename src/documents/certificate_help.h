#pragma once

#include <QByteArray>

namespace documents {

// The help document of the certificate models: what each key prints, and the
// two ready tables to paste into a model, "Terenuri in proprietate" and
// "Terenuri primite in arenda", with their keys for rows 1 to 50.
QByteArray CertificateHelp();

} // namespace documents
