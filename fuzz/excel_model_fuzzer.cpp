// The import of a filled model workbook (.xlsx or .xls, told apart by
// content): the rows of every sheet the import reads are checked column by
// column and, when they all pass, the whole import runs into a register built
// in a scratch folder. The data folder is never replaced: the last step is
// refused, as a window closed at that moment refuses it.

#include "scratch.h"
#include "sheets/workbook_reader.h"
#include "transfer/excel_model.h"
#include "transfer/import_excel.h"

#include <cstdint>

namespace {

// Every row of the sheets the import reads, through the checks of its
// columns' kinds; false at the first row refused. A workbook refused here
// would be refused by the import as well, without building a register first.
bool rowsPass(const sheets::WorkbookReader& book)
{
    QStringList values;
    QString error;
    for (const transfer::ModelSheet& layout :
         {transfer::VolumeSheet(), transfer::IdentificationSheet(), transfer::MembersSheet(),
          transfer::LandSheet(), transfer::BuildingsSheet()}) {
        const int last = book.lastRow(layout.sheet);
        for (int row = layout.firstRow; row <= last; ++row) {
            if (transfer::ReadModelRow(book, layout, row, &values, &error) == transfer::RowRead::Refused) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    static const QString program = [] {
        const QString folder = scratch.emptyFolder(QStringLiteral("program"));
        QDir(folder).mkpath(QStringLiteral("Data"));
        return folder;
    }();
    if (!scratch.write(QStringLiteral("model"), fuzz::bytesOf(data, size))) {
        return 0;
    }
    const QString path = scratch.path(QStringLiteral("model"));
    QString error;
    const std::unique_ptr<sheets::WorkbookReader> book = sheets::openWorkbook(path, &error);
    if (!book || book->sheetCount() != transfer::ModelSheetCount) {
        return 0;
    }
    for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
        book->sheetNames();
        book->lastColumn(sheet);
    }
    if (!rowsPass(*book)) {
        return 0;
    }
    transfer::ModelImportOptions options;
    options.workbook = path;
    options.programDir = program;
    options.dataDir = QDir(program).filePath(QStringLiteral("Data"));
    options.machineDir = program;
    options.userTag = QStringLiteral("fuzz");
    options.year = 2012;
    options.proceed = [](transfer::ImportStep step) { return step != transfer::ImportStep::Swap; };
    transfer::ImportFromModel(options);
    return 0;
}
