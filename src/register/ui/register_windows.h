#pragma once

#include "register/ui/register_host.h"

#include <memory>

namespace reg::ui {

class TEvidente;
class TModiIdentif;
class TModiIdentif2;
class TModiROL;
class TOmAdd;
class TOmFind;
class TOpisOrd;
class TVolAdd;

// The windows of the household register, created once and kept for the
// whole run: the register window with its pages and the dialogs they use.
class RegisterWindows
{
public:
    RegisterWindows(dbase::Database& db, common::ui::Feedback& feedback, store::ProcessState& state,
                    std::function<int()> year);
    ~RegisterWindows();

    RegisterServices& services() { return m_services; }
    TEvidente& evidente() { return *m_evidente; }
    TVolAdd& volAdd() { return *m_volAdd; }
    TModiROL& modiROL() { return *m_modiROL; }
    TOpisOrd& opisOrd() { return *m_opisOrd; }
    TModiIdentif& modiIdentif() { return *m_modiIdentif; }
    TModiIdentif2& modiIdentif2() { return *m_modiIdentif2; }
    TOmAdd& omAdd() { return *m_omAdd; }
    TOmFind& omFind() { return *m_omFind; }

private:
    RegisterServices m_services;
    std::unique_ptr<TVolAdd> m_volAdd;
    std::unique_ptr<TModiROL> m_modiROL;
    std::unique_ptr<TOpisOrd> m_opisOrd;
    std::unique_ptr<TModiIdentif> m_modiIdentif;
    std::unique_ptr<TModiIdentif2> m_modiIdentif2;
    std::unique_ptr<TOmAdd> m_omAdd;
    std::unique_ptr<TOmFind> m_omFind;
    std::unique_ptr<TEvidente> m_evidente; // owns its pages
};

} // namespace reg::ui
