// certificate-type, certificate: the documents of a household, as their dialogs make them.

#include "app/cli/command_table.h"
#include "documents/document_cli.h"
#include "platform/identity.h"
#include "shell/startup.h"
#include "store/folders.h"

#include <QTextStream>

namespace cli {

namespace {

// Builds the options map that the document commands read: one entry per switch given, holding the
// switch's first value. For a plain switch such as --two-pages, `option` looks in an empty list
// and gives an empty string, so only the key's presence carries the meaning.
documents::CliOptions optionsOf(const Command::Arguments& args)
{
    documents::CliOptions options;
    // The loop runs over `switches`, not `options`, so plain switches get an entry too; a switch
    // given twice keeps only its first value.
    for (const QString& name : args.switches) {
        options.insert(name, args.option(name)); // empty for a plain switch
    }
    return options;
}

// Passes FOLDER and NAME unparsed; the checks of the tax and the chapter boxes, and the exit code,
// all come from documents::CertificateTypeCommand.
int certificateType(const Command::Arguments& args)
{
    return documents::CertificateTypeCommand(args.value(0), args.value(1), optionsOf(args), out(), err());
}

// FOLDER, IDID and YEAR are passed as text. The machine's Windows folder and a user tag built from
// the host and login names go along, for the command's machine-wide state.
int certificate(const Command::Arguments& args)
{
    return documents::CertificateCommand(
        args.value(0), args.value(1), args.value(2), optionsOf(args), store::DefaultWindowsDir(),
        shell::MakeUserTag(platform::hostName(), platform::loginName()), out(), err());
}

// The machine's Temp folder goes along for the case where --out is left out.
int printout(const Command::Arguments& args)
{
    return documents::PrintoutCommand(args.value(0), args.value(1), optionsOf(args),
                                      store::DefaultMachineTemp(), out(), err());
}

// Builds a switch that takes a value. The parameters are in the order name, value name,
// description, while the struct's fields are name, description, value name. For example,
// text("tax", "LEI", ...) gives name "tax", the description, and valueName "LEI". The name and
// value name are read as Latin-1, the description as UTF-8.
Command::Switch text(const char* name, const char* value, const char* description)
{
    return {QLatin1String(name), QString::fromUtf8(description), QLatin1String(value)};
}

} // namespace

// Registers certificate-type, certificate and printout in that order, which is the order the help
// lists them in.
void addDocumentCommands(CommandTable& table)
{
    // Takes two required arguments and three value switches.
    table.add(
        {QStringLiteral("certificate-type"),
         {QStringLiteral("FOLDER"), QStringLiteral("NAME")},
         {text("purpose", "TEXT", "what the certificate serves for (required)"),
          text("tax", "LEI", "the stamp tax; from 0.50 the model carries the tax and receipt lines"),
          text("chapters", "N,N,...", "the chapter boxes 1..22 whose paragraphs the model holds")},
         QStringLiteral("defines a certificate type and prints its id"),
         QStringLiteral("Creates the certificate type NAME as the type dialog does: its row and its model\n"
                        "ModAdev<id>.rtf written from the master Adv.rtf of FOLDER. Prints the id.\n"
                        "Exit code 0 when created, 1 when a check refuses (the message on stderr) or\n"
                        "the folder cannot be written, 2 for a wrong tax or chapter box."),
         certificateType});
    // Takes three required arguments; every switch takes a value, and each has a default in the
    // command when left out.
    table.add(
        {QStringLiteral("certificate"),
         {QStringLiteral("FOLDER"), QStringLiteral("IDID"), QStringLiteral("YEAR")},
         {text("type", "NAME", "the certificate type"),
          text("titular", "TEXT", "the titular; the first member of the household when left out"),
          text("titular2", "TEXT", "a second person"),
          text("capacity", "TEXT", "the capacity of the second person"),
          text("number", "N", "the certificate's number; the next from the counter when left out"),
          text("date", "dd.mm.yyyy", "the date of the certificate; today when left out"),
          text("receipt", "N", "the receipt of the stamp tax"),
          text("receipt-date", "dd.mm.yyyy", "the receipt's date; today when left out"),
          text("purpose", "TEXT", "what it serves for; the type's own when left out"),
          text("other", "TEXT", "other mentions"),
          text("clerk", "TEXT", "who drew it up; the last one named on this machine when left out"),
          text("out", "FILE.rtf",
               "where to write it; a free Adev<n>.rtf in the machine's Temp folder when left out")},
         QStringLiteral("issues a certificate of a household and prints the document's path"),
         QStringLiteral("Issues one certificate of the household IDID for YEAR as the certificate dialog's\n"
                        "\"&Listeaza\" does, and prints the path of the document. A written certificate\n"
                        "moves the number counter to its number + 1.\n"
                        "Exit code 0 when written, 1 when a check refuses or the document cannot be\n"
                        "written (the message on stderr, no number taken), 2 for a wrong argument."),
         certificate});
    // --two-pages is written out as a brace list rather than with `text`, so its valueName keeps
    // the empty default and it stays a plain switch.
    table.add({QStringLiteral("printout"),
               {QStringLiteral("FOLDER"), QStringLiteral("YEAR")},
               {text("locality", "TEXT", "the volume's locality"),
                text("type", "N", "the register type 1..4"),
                text("volume", "N", "the volume number"),
                text("position", "N", "the position number"),
                text("from-row", "N",
                     "the first Cap.2b row that goes to the continuation sheet (kept for next time)"),
                {QStringLiteral("two-pages"), QStringLiteral("only the first two pages")},
                text("out", "FILE.rtf", "where to write the sheet; a free POZ<n>.rtf when left out")},
               QStringLiteral("prints the register sheet of a position and the paths written"),
               QStringLiteral(
                   "Writes the register sheet of the position (identification, members, every chapter\n"
                   "with the years 2010-2014) as the printout dialog does; YEAR is the year of the\n"
                   "members and parcels. Prints the document's path and, when parcels go past the sheet,\n"
                   "the continuation workbook's.\n"
                   "Exit code 0 when written, 1 when the position does not exist or a file cannot be\n"
                   "written, 2 for a wrong argument."),
               printout});
}

} // namespace cli
