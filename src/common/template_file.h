#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

namespace common {

// Where a report finds its template and writes its workbook.
struct ReportPlaces
{
    QString programDir; // Rap<n>.xlsx is saved here
    QString dataDir;    // the council's templates
    QString tempFolder; // for a copy of the program's own template
};

// The template a report fills, by file name ("RapC1.xlsx"): the one in the
// data folder, which start-up writes there and a council may have adapted;
// only when that file is missing, a temporary copy of the program's own,
// removed with this object. A template in the data folder that cannot be
// read is not replaced by the program's: the report then fails and says so.
class TemplateFile
{
public:
    TemplateFile(const ReportPlaces& places, const QString& fileName);
    ~TemplateFile();
    TemplateFile(const TemplateFile&) = delete;
    TemplateFile& operator=(const TemplateFile&) = delete;

    // The file to open; empty, with a message, when there is none.
    QString path(QString* error);

private:
    ReportPlaces m_places;
    QString m_fileName;
    std::unique_ptr<QTemporaryDir> m_copy;
};

} // namespace common
