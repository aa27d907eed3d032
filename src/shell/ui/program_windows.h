#pragma once

#include <memory>

namespace store::ui {
class TForm4;
class TLogView;
} // namespace store::ui
namespace transfer::ui {
class TForm21;
class TMutaAnF;
class MergeFromSave;
class PredecessorImport;
class TImportXLS;
} // namespace transfer::ui
namespace reg::ui {
class RegisterWindows;
}
namespace documents::ui {
class TListe;
class TTotalCap;
class TAdeverintaF;
class TSelRAL;
class TVerificare;
class TEviPop;
// the statistical form, the parcel and title lists
class TStatistica;
class TParcele;
} // namespace documents::ui
namespace outreach::ui {
class TSugestii;
class TVerNewF;
} // namespace outreach::ui

namespace common::ui {
class Feedback;
}

namespace shell::ui {

using common::ui::Feedback;
class TDataNSel;
class TForm1;
class TForm3;
class TForm5;

// The windows of the program, each created once at start, in this order,
// and kept for the whole run. Windows reach one another through here when
// they are used, so none depends on being created before another.
struct ProgramWindows
{
    ProgramWindows();
    ~ProgramWindows();

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<Feedback> feedback; // the progress window TContor and the message window TErori
    std::unique_ptr<TDataNSel> dataNSel;
    std::unique_ptr<store::ui::TForm4> form4;
    std::unique_ptr<store::ui::TLogView> logView;
    std::unique_ptr<transfer::ui::TForm21> form21;
    std::unique_ptr<reg::ui::RegisterWindows> registerWindows; // TEvidente and its dialogs
    std::unique_ptr<documents::ui::TTotalCap> totalCap;
    std::unique_ptr<documents::ui::TListe> liste;
    std::unique_ptr<documents::ui::TAdeverintaF> adeverinta; // certificates, with TDefAdev and TVenituriF
    std::unique_ptr<documents::ui::TSelRAL> selRAL;          // the register printout
    // population lists, PAID, accounting
    std::unique_ptr<documents::ui::TEviPop> eviPop;
    // the statistical form; the parcel search, with the property-title list
    std::unique_ptr<documents::ui::TStatistica> statistica;
    std::unique_ptr<documents::ui::TParcele> parcele;
    std::unique_ptr<outreach::ui::TSugestii> sugestii;
    std::unique_ptr<outreach::ui::TVerNewF> verNewF;
    // The year copy and the vine copy; adding data from a save.
    std::unique_ptr<transfer::ui::TMutaAnF> mutaAnF;
    std::unique_ptr<transfer::ui::MergeFromSave> mergeFromSave;
    // The import of the old program's register, offered by the register window.
    std::unique_ptr<transfer::ui::PredecessorImport> predecessorImport;
    // The imports of "Import Baza din Excel".
    std::unique_ptr<transfer::ui::TImportXLS> importXLS;
    // the register check
    std::unique_ptr<documents::ui::TVerificare> verificare;
};

} // namespace shell::ui
