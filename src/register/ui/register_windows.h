#pragma once

#include "register/ui/register_host.h"

#include <memory>

namespace reg::ui {

class TEvidente;
class TModiROL;
class TOpisOrd;
class TVolAdd;

// The windows of the household register, created once and kept for the
// whole run: the register window with its pages and the dialogs they use.
class RegisterWindows
{
public:
    RegisterWindows(dbase::Database& db, shell::ui::Feedback& feedback, shell::ProcessState& state,
                    std::function<int()> year);
    ~RegisterWindows();

    RegisterServices& services() { return m_services; }
    TEvidente& evidente() { return *m_evidente; }
    TVolAdd& volAdd() { return *m_volAdd; }
    TModiROL& modiROL() { return *m_modiROL; }
    TOpisOrd& opisOrd() { return *m_opisOrd; }

private:
    RegisterServices m_services;
    std::unique_ptr<TVolAdd> m_volAdd;
    std::unique_ptr<TModiROL> m_modiROL;
    std::unique_ptr<TOpisOrd> m_opisOrd;
    std::unique_ptr<TEvidente> m_evidente;
};

} // namespace reg::ui
