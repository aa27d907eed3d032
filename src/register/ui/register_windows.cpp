#include "register/ui/register_windows.h"

#include "register/ui/index_order_dialog.h"
#include "register/ui/position_dialog.h"
#include "register/ui/register_window.h"
#include "register/ui/volume_dialog.h"

namespace reg::ui {

RegisterWindows::RegisterWindows(dbase::Database& db, shell::ui::Feedback& feedback,
                                 shell::ProcessState& state, std::function<int()> year)
    : m_services{db, feedback, state, std::move(year)}
{
    m_volAdd = std::make_unique<TVolAdd>(m_services);
    m_modiROL = std::make_unique<TModiROL>(m_services);
    m_opisOrd = std::make_unique<TOpisOrd>();
    m_evidente = std::make_unique<TEvidente>(m_services, *m_volAdd, *m_modiROL, *m_opisOrd);
}

RegisterWindows::~RegisterWindows() = default;

} // namespace reg::ui
