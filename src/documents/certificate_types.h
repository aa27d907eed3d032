#pragma once

#include "common/command_result.h"
#include "store/settings.h"

#include <QList>
#include <QString>

namespace dbase {
class Database;
}

namespace documents {

// One of the 22 chapter boxes of a new certificate type: what the box says,
// the key the type's model receives and the label written before it.
struct ChapterBox
{
    QString caption;
    QString key;   // "[Cap2a]"
    QString label; // "Terenuri aflate in proprietate"
};
const QList<ChapterBox>& ChapterBoxes();

// A row of ADEVERINTE.
struct CertificateType
{
    qint64 id = 0;
    QString name;    // upper case
    QString purpose; // "serveste la"
};

// Every type, ordered by name.
bool LoadCertificateTypes(dbase::Database& db, QList<CertificateType>* types, QString* error = nullptr);
// The type's own model "ModAdev<id>.rtf" in the data folder.
QString TypeModelFile(const QString& dataDir, qint64 id);

// A new type as the clerk defines it. The tax is in lei with four decimals
// (5000 is 0.50 lei); boxes are the numbers 1..22 of ChapterBoxes.
struct NewCertificateType
{
    QString name;
    QString purpose;
    qint64 tax = 0;
    QList<int> boxes;
};

struct TypeResult : common::CommandResult
{
    qint64 id = 0;
};

// Checks the name and purpose (balloons on "Denumire" and "Serveste"),
// stores the type and writes its model from the master of the data folder,
// writing the shipped master first when it is missing.
TypeResult CreateCertificateType(dbase::Database& db, const store::SettingsLocation& where,
                                 const NewCertificateType& type);

// The question "Doriti sa stergeti adeverinta ...?", then the model file and
// the row; a model already gone still lets the row go.
enum class TypeQuestion
{
    DeleteType,
};

common::CommandResult DeleteCertificateType(dbase::Database& db, const QString& dataDir, const QString& name,
                                            const common::Answers& answers);

} // namespace documents

template <> inline constexpr bool common::IsQuestionEnum<documents::TypeQuestion> = true;
