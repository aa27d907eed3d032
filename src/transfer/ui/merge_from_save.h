#pragma once

#include <QString>
#include <functional>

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

// "Adaugare date dintr-o salvare": asks for the save, unpacks and checks it
// with the progress window, then puts the merge's questions and shows what
// failed. The program shows its own message when data was added.
class MergeFromSave
{
public:
    // Asks for the save: dialog title, name filter, folder to start in;
    // empty when cancelled.
    using FileChooser =
        std::function<QString(const QString& title, const QString& filter, const QString& start)>;

    MergeFromSave(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
                  QWidget* parent = nullptr);

    // True when positions were added.
    bool AddFromSave();

    void setChooser(FileChooser chooser) { m_choose = std::move(chooser); }

private:
    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    QWidget* m_parent;
    FileChooser m_choose;
};

} // namespace transfer::ui
