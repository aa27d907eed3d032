#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace common::ui {
class Feedback;
}
namespace dbase {
class Database;
}
namespace store {
struct ProcessState;
}

namespace transfer::ui {

class PredecessorProgress;
class TPreluareMod;
class TVolSet;

// The import of the old program's register as the register window offers
// it at its opening: first the resume of an import left unfinished, then,
// on an empty register, the import itself.
class PredecessorImport
{
public:
    PredecessorImport(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
                      std::function<int()> year, QWidget* parent = nullptr);
    ~PredecessorImport();

    // True when an import ran (the register window is then not shown).
    bool Offer();

    TPreluareMod& modeDialog() { return *m_mode; }
    TVolSet& volSet() { return *m_volSet; }
    PredecessorProgress& progress() { return *m_progress; }

private:
    bool run(const QString& oldData, bool resume, int order);

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    std::function<int()> m_year;
    std::unique_ptr<TPreluareMod> m_mode;
    std::unique_ptr<TVolSet> m_volSet;
    std::unique_ptr<PredecessorProgress> m_progress;
};

} // namespace transfer::ui
