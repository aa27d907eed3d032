// The two popup menus of the main window and the gates of their items.
#include "common/ui/feedback.h"
#include "platform/shell_open.h"
#include "shell/resources.h"
#include "shell/ui/date_range_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_windows.h"
#include "store/process_state.h"

#include <QMenu>
#include <QToolButton>
#include <algorithm>

namespace shell::ui {

using namespace common;
using namespace common::ui;

namespace {

// Shown by refuseWithoutPassword as the body of every read-only refusal that has a title; it
// starts with \r, the line separator the messages in this file use.
const QString kNoPassword = QStringLiteral("\rNu puteti umbla aici fara parola!");

} // namespace

// Both menus must exist before the buttons are wired, because the click handlers dereference
// m_PopupMenu1 and m_PopupMenu2. Each menu pops up at its button's bottom-left corner, mapped to
// screen coordinates.
void TForm3::buildMenus()
{
    buildPopupMenu1();
    buildPopupMenu2();
    connect(m_MBut2, &QToolButton::clicked, this,
            [this] { m_PopupMenu1->popup(m_MBut2->mapToGlobal(QPoint(0, m_MBut2->height()))); });
    connect(m_MBut3, &QToolButton::clicked, this,
            [this] { m_PopupMenu2->popup(m_MBut3->mapToGlobal(QPoint(0, m_MBut3->height()))); });
}

// Most items here use RefusedReadOnly, so in read-only mode they stay enabled and a click shows
// the refusal message under the item's title. Items that share a title share one QString.
void TForm3::buildPopupMenu1()
{
    m_PopupMenu1 = new QMenu(this);
    m_PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const Gate refused = Gate::RefusedReadOnly;

    QMenu* persons = m_PopupMenu1->addMenu(QStringLiteral("Liste Persoane"));
    const QString population = QStringLiteral("Evidenta populatiei");
    addOpenerItem(persons, QStringLiteral("Evidenta populatiei"), refused, population,
                  MainAction::PopulationRegister);
    // Persons by age is not a MainAction opener, so it goes through addItem directly. It counts as
    // ready only once m_personsByAge holds a callable.
    addItem(
        persons, QStringLiteral("Lista persoane dupa varsta"), refused, population,
        [this] { return bool(m_personsByAge); }, [this] { PersonsByAgeClick(); });
    addOpenerItem(persons, QStringLiteral("Centralizator Familii - Numar membri"), refused, population,
                  MainAction::FamilyCentraliser);

    addOpenerItem(m_PopupMenu1, QStringLiteral("Totaluri pe capitole"), refused,
                  QStringLiteral("Totaluri pe capitole"), MainAction::TotalsPerChapter);
    addOpenerItem(m_PopupMenu1, QStringLiteral("Borderou Acte de proprietate - Total"), refused,
                  QStringLiteral("Titluri de proprietate"), MainAction::PropertyTitleList);

    QMenu* accounting = m_PopupMenu1->addMenu(QStringLiteral("Raport Contabilitate / CC"));
    addOpenerItem(accounting, QStringLiteral("Cumulat"), refused, QStringLiteral("Raport Contabilitate"),
                  MainAction::AccountingCumulated);
    addOpenerItem(accounting, QStringLiteral("Terenuri"), refused, QStringLiteral("Raport Terenuri"),
                  MainAction::AccountingLand);
    addOpenerItem(accounting, QStringLiteral("Constructii"), refused, QStringLiteral("Raport Constructii"),
                  MainAction::AccountingBuildings);

    // Gate::None with no title: the item passes passesGate in any mode except repair-only.
    addOpenerItem(m_PopupMenu1, QStringLiteral("Formular statistic R.AGR."), Gate::None, {},
                  MainAction::StatisticalForm);
    addOpenerItem(m_PopupMenu1, QStringLiteral("Liste dupa bunuri in proprietate"), refused,
                  QStringLiteral("Liste Bunuri"), MainAction::AssetLists);
    addOpenerItem(m_PopupMenu1, QStringLiteral("Repertoar Pozitii"), refused,
                  QStringLiteral("Repertoar pozitii"), MainAction::PositionRepertory);

    QMenu* streets = m_PopupMenu1->addMenu(QStringLiteral("Nomenclator stradal"));
    const QString nomenclature = QStringLiteral("Nomenclator stradal");
    addOpenerItem(streets, QStringLiteral("Dupa gospodarii"), refused, nomenclature,
                  MainAction::StreetsByHouseholds);
    addOpenerItem(streets, QStringLiteral("Dupa strazi"), refused, nomenclature,
                  MainAction::StreetsByStreets);

    addOpenerItem(m_PopupMenu1, QStringLiteral("PAID - Lista Constructiilor cu destinatia locuinta"), refused,
                  QStringLiteral("P.A.I.D."), MainAction::PaidList);
    // DisabledReadOnly with an empty title: updateItems greys it in read-only mode, and a trigger
    // that still arrives is refused with no message.
    addOpenerItem(m_PopupMenu1, QStringLiteral("Listeaza Zavok"), Gate::DisabledReadOnly, {},
                  MainAction::PrintRegister);
}

void TForm3::buildPopupMenu2()
{
    m_PopupMenu2 = new QMenu(this);
    m_PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));

    // addItem appends the new Item, so m_items.last() is this item. Of the items built here, only
    // this one is marked inRepair, so it is the only one left usable in repair-only mode. A
    // successful backup closes the window without questions.
    addItem(
        m_PopupMenu2, QStringLiteral("Salvare / Incarcare baza de date"), Gate::DisabledReadOnly, {},
        [this] { return bool(m_backup); }, [this] { BackupClick(); });
    // The way to mend a damaged table.
    m_items.last().inRepair = true;
    addItem(
        m_PopupMenu2, QStringLiteral("Adaugare date dintr-o salvare"), Gate::DisabledReadOnly,
        QStringLiteral("Adaugare Date"), [this] { return bool(m_addFromSave); },
        [this] { AddFromSaveClick(); });
    // Copying a year and importing replace data: full access only, not
    // merely a login without the password.
    addItem(
        m_PopupMenu2, QStringLiteral("Copie datele de pe un An pe altul"), Gate::FullAccessRequired, {},
        [this] { return m_chooseYears && m_copyYear; }, [this] { YearCopyClick(); });
    // Submenus are created empty; updateItems later enables or greys each one from the items
    // inside it.
    QMenu* various = m_PopupMenu2->addMenu(QStringLiteral("Manevre diverse"));
    addItem(
        various, QStringLiteral("Cap.2 a) - Copie Total vie (04) la Vie pe rod (05)."), Gate::RefusedReadOnly,
        QStringLiteral("Copiere Vie"), [this] { return bool(m_vineCopy); }, [this] { VineCopyClick(); });
    QMenu* models = m_PopupMenu2->addMenu(QStringLiteral("Modificare modele de listare"));
    // A model file, not a document: ExtractModels runs before it is written out, and the written
    // copy is kept.
    addCarriedItem(models, QStringLiteral("Model Opis"), Gate::DisabledReadOnly, false,
                   QStringLiteral("ModelOpis.xlsx"));
    addOpenerItem(m_PopupMenu2, QStringLiteral("Condica de sugestii"), Gate::None, {},
                  MainAction::Suggestions);

    QMenu* laws = m_PopupMenu2->addMenu(QStringLiteral("Legislatie"));
    const QStringList lawNames{
        QStringLiteral("HG 175/2007"),           QStringLiteral("Ordinul 344/2007"),
        QStringLiteral("Ordinul 431/2008"),      QStringLiteral("OG 28/2008 *Actualizata*"),
        QStringLiteral("Legea 98/2009"),         QStringLiteral("HG 1632/29.12.2009"),
        QStringLiteral("Ordinul 153/06.07.2010")};
    // Position in lawNames picks the file: index i opens Pop(i+1).pdf, so "HG 175/2007" gets
    // Pop1.pdf and the seventh name gets Pop7.pdf. Inserting a name shifts the files of every
    // later name.
    for (int i = 0; i < lawNames.size(); ++i) {
        addCarriedItem(laws, lawNames.at(i), Gate::None, true, QStringLiteral("Pop%1.pdf").arg(i + 1));
    }

    QMenu* excel = m_PopupMenu2->addMenu(QStringLiteral("Import Baza din Excel"));
    addItem(
        excel, QStringLiteral("Importa Baza din Model Excel"), Gate::FullAccessRequired, {},
        [this] { return m_chooseImport && m_import; }, [this] { ExcelImportClick(); });
    // Opened as a model, but openCarried writes this one file for the current run only.
    addCarriedItem(excel, QStringLiteral("Arata Model Excel Gol"), Gate::None, false,
                   QStringLiteral("Model2010.xlsx"));
    addOpenerItem(excel, QStringLiteral("Import Rotarexim"), Gate::RefusedReadOnly,
                  QStringLiteral("Import Rotarexim"), MainAction::ForeignImport);

    addCarriedItem(m_PopupMenu2, QStringLiteral("Manual de utilizare"), Gate::None, true,
                   QStringLiteral("Manual.pdf"));
    addOpenerItem(m_PopupMenu2, QStringLiteral("Istoricul modificarii datelor"), Gate::None, {},
                  MainAction::ChangeHistory);

    // It only reads the register: open in read-only work too.
    addOpenerItem(m_PopupMenu2, QStringLiteral("Verificare registru"), Gate::None, {},
                  MainAction::RegisterCheck);
}

// The trigger handler captures the item's index, not a reference, because QList::append may
// reallocate. It re-reads m_items.at(index) at click time, so changes made after addItem, such as
// inRepair, still count. Items must never be removed or reordered, or the captured indexes would
// point to other items. ready is kept for updateItems.
QAction* TForm3::addItem(QMenu* menu, const QString& text, Gate gate, const QString& refusalTitle,
                         std::function<bool()> ready, std::function<void()> run)
{
    QAction* action = menu->addAction(text);
    m_items.append({action, gate, refusalTitle, std::move(ready)});
    // Taken after the append, so the first item gets 0.
    const int index = int(m_items.size()) - 1;
    connect(action, &QAction::triggered, this, [this, index, run = std::move(run)] {
        if (passesGate(m_items.at(index))) {
            run();
        }
    });
    return action;
}

// An item is ready when an opener is registered for the action, and it runs open(action).
QAction* TForm3::addOpenerItem(QMenu* menu, const QString& text, Gate gate, const QString& refusalTitle,
                               MainAction action)
{
    return addItem(
        menu, text, gate, refusalTitle, [this, action] { return hasOpener(action); },
        [this, action] { open(action); });
}

// No refusal title is given, so read-only refusals of carried files are silent. Availability is
// asked of m_state for the file under its kind.
QAction* TForm3::addCarriedItem(QMenu* menu, const QString& text, Gate gate, bool document,
                                const QString& fileName)
{
    const Carried kind = document ? Carried::Document : Carried::Model;
    return addItem(
        menu, text, gate, {}, [this, kind, fileName] { return Available(m_state, kind, fileName); },
        [this, document, fileName] { openCarried(document, fileName); });
}

// Repair-only mode is checked first and refuses, with no message, any item not marked inRepair,
// whatever its gate. Both read-only gates refuse alike here; they differ only in how updateItems
// greys them. FullAccessRequired always shows its error message.
bool TForm3::passesGate(const Item& item)
{
    if (m_state.repairOnly() && !item.inRepair) {
        return false;
    }
    switch (item.gate) {
    case Gate::None:
        return true;
    case Gate::DisabledReadOnly:
    case Gate::RefusedReadOnly:
        if (m_state.readOnlyMode) {
            if (!item.refusalTitle.isEmpty()) {
                refuseWithoutPassword(item.refusalTitle);
            }
            return false;
        }
        return true;
    case Gate::FullAccessRequired:
        if (!m_state.fullAccess()) {
            feedback().Mesaj(QStringLiteral("Copiere An"),
                             QStringLiteral("Nu aveti dreptul sa va jucati aici!"), ButtonOK, KindEroare);
            return false;
        }
        return true;
    }
    // Reached only for a Gate value the switch does not handle; it refuses.
    return false;
}

void TForm3::refuseWithoutPassword(const QString& title)
{
    feedback().Mesaj(title, kNoPassword, ButtonOK, KindEroare);
}

// An item is enabled when it is ready and not greyed. It is greyed when it is DisabledReadOnly in
// read-only mode, or when it is not inRepair in repair-only mode. RefusedReadOnly items stay
// enabled in read-only mode so that a click can explain the refusal.
void TForm3::updateItems()
{
    for (const Item& item : std::as_const(m_items)) {
        const bool greyed = (item.gate == Gate::DisabledReadOnly && m_state.readOnlyMode) ||
                            (m_state.repairOnly() && !item.inRepair);
        item.action->setEnabled(item.ready() && !greyed);
    }
    // A submenu with nothing to choose is greyed as a whole.
    for (QMenu* menu : {m_PopupMenu1, m_PopupMenu2}) {
        // This pass must follow the item pass because it reads isEnabled. It looks only one level
        // down, at the direct submenus of the two popup menus.
        for (QAction* entry : menu->actions()) {
            if (QMenu* sub = entry->menu()) {
                const QList<QAction*> inside = sub->actions();
                entry->setEnabled(std::any_of(inside.begin(), inside.end(),
                                              [](const QAction* a) { return a->isEnabled(); }));
            }
        }
    }
    // These buttons follow only whether an opener is registered; the gates do not apply to them.
    m_MBut1->setEnabled(hasOpener(MainAction::Register));
    m_MButP->setEnabled(hasOpener(MainAction::Parcels));
}

// Models are extracted before one is written. Documents and the empty model are written for this
// run only, so "Manual.pdf" is not kept and "ModelOpis.xlsx" is kept. If WriteOut returns an empty
// path, nothing is opened.
void TForm3::openCarried(bool document, const QString& fileName)
{
    if (!document) {
        ExtractModels(m_state);
    }
    // The empty model is a copy to look at, not one to keep.
    const bool forThisRunOnly = document || fileName == QLatin1String("Model2010.xlsx");
    const QString path =
        WriteOut(m_state, document ? Carried::Document : Carried::Model, fileName, forThisRunOnly);
    if (!path.isEmpty()) {
        platform::openWithShell(path);
    }
}

// The flag is set before close() so that the close handling can see it.
void TForm3::endWithoutQuestions()
{
    // The closing asks nothing.
    m_endingQuietly = true;
    m_MBut1->hide();
    close();
}

// The window closes quietly only when the backup callback reports success.
void TForm3::BackupClick()
{
    if (m_backup()) {
        endWithoutQuestions();
    }
}

void TForm3::AddFromSaveClick()
{
    if (m_addFromSave()) {
        feedback().Mesaj(QStringLiteral(" Adaugare date din salvare"),
                         QStringLiteral("Adaugarea s-a facut cu bine!"), ButtonOK, KindInformatie);
    }
}

// If the range dialog is cancelled, nothing runs.
void TForm3::PersonsByAgeClick()
{
    QDate first;
    QDate second;
    if (m_windows.dataNSel->SelectRange(&first, &second)) {
        m_personsByAge(first, second);
    }
}

// Cancelling the year choice ends here. For example, with from "2010" and to "2011", the warning
// says the data of 2011 is lost, and only Da starts the copy.
void TForm3::YearCopyClick()
{
    QString from;
    QString to;
    if (!m_chooseYears(&from, &to)) {
        return;
    }
    if (feedback().Mesaj(QStringLiteral("Copiere An"),
                         QStringLiteral("Atentie!! Datele din Anul ") + to + QStringLiteral(" se pierd!\r") +
                             QStringLiteral("Doriti sa copiati datele din anul ") + from +
                             QStringLiteral(" in anul ") + to + QStringLiteral("?"),
                         ButtonDa | ButtonNu, KindAtentie) == ResultDa) {
        m_copyYear(from, to);
    }
}

void TForm3::VineCopyClick()
{
    // The copy works on the year currently selected in the window, and only after Da.
    const QString year = selectedYear();
    if (feedback().Mesaj(QStringLiteral("Copie Cap.2a) Rand 04 pe 05"),
                         QStringLiteral("Doriti sa treceti toata via pe rod pe anul ") + year +
                             QStringLiteral(" ?"),
                         ButtonDa | ButtonNu, KindConfirmare) == ResultDa) {
        m_vineCopy(year);
    }
}

// After a year is chosen, a notice that can only be acknowledged always comes first. The replacing
// import runs only if the second, Da/Nu question is answered Da.
void TForm3::ExcelImportClick()
{
    if (!m_chooseImport()) {
        return;
    }
    const QString title = QStringLiteral("Preluare date din XLS");
    feedback().Mesaj(title,
                     QStringLiteral("ATENTIE!\rMomentan importul se face pana la Cap.2b)!\r"
                                    "In curand vor fi preluate si celelalte capitole."),
                     ButtonOK, KindAtentie);
    if (feedback().Mesaj(
            title,
            QStringLiteral("ATENTIE!\rSe sterg toate datele definitiv si se inlocuiesc cu cele din XLS!\r"
                           "Continuam?"),
            ButtonDa | ButtonNu, KindAtentie) == ResultDa) {
        m_import();
    }
}

} // namespace shell::ui
