/*
 * Builds the register's services from the database, feedback, process state and year function,
 * creates each dialog once and then the register window that uses them, and gives that window
 * pages 2 and 3 and the person search. The dialogs are reparented under the window so they open
 * over it, while the unique_ptrs here keep owning them. For that reason the destructor resets
 * every dialog before the window, so that no dialog is deleted twice.
 */
#include "register/ui/register_windows.h"

#include "register/ui/entity_identification_dialog.h"
#include "register/ui/identification_dialog.h"
#include "register/ui/identification_page.h"
#include "register/ui/index_order_dialog.h"
#include "register/ui/member_dialog.h"
#include "register/ui/members_page.h"
#include "register/ui/person_search_dialog.h"
#include "register/ui/position_dialog.h"
#include "register/ui/register_window.h"
#include "register/ui/volume_dialog.h"

namespace reg::ui {

RegisterWindows::RegisterWindows(dbase::Database& db, common::ui::Feedback& feedback,
                                 store::ProcessState& state, std::function<int()> year)
    : m_services{db, feedback, state, std::move(year)}
{
    // The dialogs are made first because the register window takes references to three of them in
    // its constructor.
    m_volAdd = std::make_unique<TVolAdd>(m_services);
    m_modiROL = std::make_unique<TModiROL>(m_services);
    m_opisOrd = std::make_unique<TOpisOrd>();
    m_modiIdentif = std::make_unique<TModiIdentif>(m_services);
    m_modiIdentif2 = std::make_unique<TModiIdentif2>(m_services);
    m_omAdd = std::make_unique<TOmAdd>(feedback);
    m_omFind = std::make_unique<TOmFind>(m_services);
    m_evidente = std::make_unique<TEvidente>(m_services, *m_volAdd, *m_modiROL, *m_opisOrd);

    // The dialogs open over the register window: it is their parent on the
    // desktop, while this object keeps owning them.
    for (QDialog* dialog : std::initializer_list<QDialog*>{m_volAdd.get(), m_modiROL.get(), m_opisOrd.get(),
                                                           m_modiIdentif.get(), m_modiIdentif2.get(),
                                                           m_omAdd.get(), m_omFind.get()}) {
        // Passing the dialog's own window flags keeps each one a separate top-level window;
        // setParent with a parent alone would reset the flags and embed the dialog inside the
        // register window as a child widget.
        dialog->setParent(m_evidente.get(), dialog->windowFlags());
    }

    TEvidente& window = *m_evidente;
    // The pages are created with new and handed over; the register window owns them from here on.
    window.setPage(2, new IdentificationPage(window, *m_modiIdentif, *m_modiIdentif2));
    window.setPage(3, new MembersPage(window, *m_omAdd));
    // The lambda captures this, so it is valid only while this object lives; it returns what
    // TOmFind::FindPerson reports for the choice.
    window.setPersonSearch([this](PersonChoice* choice) { return m_omFind->FindPerson(choice); });
}

RegisterWindows::~RegisterWindows()
{
    // The dialogs go before their parent window, which would delete them.
    m_omFind.reset();
    m_omAdd.reset();
    m_modiIdentif2.reset();
    m_modiIdentif.reset();
    m_opisOrd.reset();
    m_modiROL.reset();
    m_volAdd.reset();
    // The window goes last, once none of the dialogs is left among its children; it then deletes
    // the pages it owns.
    m_evidente.reset();
}

} // namespace reg::ui
