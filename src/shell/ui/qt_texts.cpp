/*
 * A QTranslator subclass answers from a fixed table keyed on Qt's context and source text.
 * InstallRomanianQtTexts installs it first, then installs Qt's qtbase_ro catalogue if that loads.
 * Qt asks the most recently installed translator first, so the catalogue wins wherever it has a
 * text and the table fills the gaps. A second call finds the table translator among the
 * application's children and does nothing.
 */
#include "shell/ui/qt_texts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace shell::ui {

namespace {

// One table row: the Qt class context, Qt's English source text, and the text shown instead.
struct Text
{
    const char* context;
    const char* source;
    const char* romanian;
};

// What the file dialogs and the message boxes of Qt show, in the program's
// spelling (no diacritics, "Renunt" as on the program's own buttons).
constexpr Text kTexts[] = {
    {"QFileDialog", "Look in:", "Cauta in:"},
    {"QFileDialog", "File &name:", "&Nume fisier:"},
    {"QFileDialog", "Files of type:", "Fisiere de tipul:"},
    {"QFileDialog", "&Open", "&Deschide"},
    {"QFileDialog", "&Save", "&Salveaza"},
    {"QFileDialog", "&Choose", "&Alege"},
    {"QFileDialog", "Open", "Deschide"},
    {"QFileDialog", "Save As", "Salveaza ca"},
    {"QFileDialog", "Back", "Inapoi"},
    {"QFileDialog", "Forward", "Inainte"},
    {"QFileDialog", "Parent Directory", "Folderul parinte"},
    {"QFileDialog", "Go back", "Inapoi"},
    {"QFileDialog", "Go forward", "Inainte"},
    {"QFileDialog", "Go to the parent directory", "Mergi la folderul parinte"},
    {"QFileDialog", "Create New Folder", "Folder nou"},
    {"QFileDialog", "Create a New Folder", "Creeaza un folder nou"},
    {"QFileDialog", "List View", "Lista"},
    {"QFileDialog", "Detail View", "Detalii"},
    {"QFileDialog", "Change to list view mode", "Arata fisierele ca lista"},
    {"QFileDialog", "Change to detail view mode", "Arata fisierele cu detalii"},
    {"QFileDialog", "All Files (*)", "Toate fisierele (*)"},
    {"QFileDialog", "Files", "Fisiere"},
    {"QFileDialog", "Directories", "Foldere"},
    {"QFileDialog", "Directory:", "Folder:"},
    {"QFileDialog", "Sidebar", "Locuri"},
    {"QFileDialog", "List of places and bookmarks", "Locuri si foldere preferate"},
    {"QFileDialog", "Recent Places", "Locuri recente"},
    {"QFileDialog", "&Rename", "&Redenumeste"},
    {"QFileDialog", "&Delete", "&Sterge"},
    {"QFileDialog", "Show &hidden files", "Arata fisierele &ascunse"},
    {"QFileDialog", "&New Folder", "Folder &nou"},
    {"QFileDialog", "New Folder", "Folder nou"},
    {"QFileDialog", "Delete", "Stergere"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Sigur stergeti '%1'?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' este protejat la scriere.\nIl stergeti totusi?"},
    {"QFileDialog", "Could not delete directory.", "Folderul nu a putut fi sters."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFisierul nu exista.\nVerificati numele fisierului."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFolderul nu exista.\nVerificati numele folderului."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 exista deja.\nIl inlocuiti?"},
    {"QFileSystemModel", "Name", "Nume"},
    {"QFileSystemModel", "Size", "Marime"},
    {"QFileSystemModel", "Type", "Tip"},
    {"QFileSystemModel", "Date Modified", "Data modificarii"},
    {"QFileSystemModel", "Computer", "Calculator"},
    {"QFileSystemModel", "My Computer", "Calculatorul meu"},
    {"QAbstractFileIconProvider", "Folder", "Folder"},
    {"QAbstractFileIconProvider", "Drive", "Unitate"},
    {"QAbstractFileIconProvider", "File", "Fisier"},
    {"QAbstractFileIconProvider", "%1 File", "Fisier %1"},
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Renunt"},
    {"QPlatformTheme", "Open", "Deschide"},
    {"QPlatformTheme", "Save", "Salveaza"},
    {"QPlatformTheme", "Close", "Inchide"},
    {"QPlatformTheme", "&Yes", "&Da"},
    {"QPlatformTheme", "&No", "&Nu"},
    {"QPlatformTheme", "Yes to &All", "Da la &toate"},
    {"QPlatformTheme", "N&o to All", "N&u la toate"},
    {"QPlatformTheme", "Abort", "Opreste"},
    {"QPlatformTheme", "Retry", "Reincearca"},
    {"QPlatformTheme", "Ignore", "Ignora"},
};

class ProgramQtTexts : public QTranslator
{
public:
    explicit ProgramQtTexts(QObject* parent) : QTranslator(parent)
    {
        for (const Text& text : kTexts) {
            // The texts are read as Latin-1, so they must stay plain ASCII or Latin-1; a UTF-8
            // diacritic here would come out garbled.
            m_texts.insert(key(text.context, text.source), QString::fromLatin1(text.romanian));
        }
    }

    // The disambiguation and plural count are ignored. An unknown pair, or a null context or
    // source, gives an empty string, which Qt treats as untranslated and passes on to the next
    // translator or the source text.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return context && source ? m_texts.value(key(context, source)) : QString();
    }

    // The base class reports empty when nothing was loaded from a file; this translator always has
    // its table.
    bool isEmpty() const override { return false; }

private:
    static QByteArray key(const char* context, const char* source)
    {
        // The separator keeps pairs apart: context "AB" with source "C" and context "A" with
        // source "BC" would otherwise both give "ABC".
        return QByteArray(context) + '\x1f' + source;
    }

    QHash<QByteArray, QString> m_texts;
};

} // namespace

void InstallRomanianQtTexts(QCoreApplication* application)
{
    // The table translator is parented to the application, so findChild finds it after a first
    // install.
    if (!application || application->findChild<ProgramQtTexts*>()) {
        return;
    }
    // Parented to the application, so it lives as long as the application.
    QCoreApplication::installTranslator(new ProgramQtTexts(application));
    // Installed last, asked first: Qt's own catalogue where there is one.
    auto* catalogue = new QTranslator(application);
    // QLibraryInfo::path gives Qt's own translations folder.
    if (catalogue->load(QStringLiteral("qtbase_ro"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(catalogue);
    } else {
        // A catalogue that failed to load is never installed and is deleted at once, so no empty
        // translator is left behind as a child.
        delete catalogue;
    }
}

} // namespace shell::ui
