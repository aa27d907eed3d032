#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace common::ui {
class Feedback;
}
namespace dbase {
class Database;
}
namespace store {
struct ProcessState;
}

namespace documents::ui {

// "Formulare Statistica": never shown; it writes the "R.AGR." form of the
// main window's year with the progress window showing, opens it and says
// which file it wrote.
class TStatistica : public QObject
{
    Q_OBJECT
public:
    TStatistica(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
                std::function<int()> year, std::function<void(const QString&)> open,
                QObject* parent = nullptr);

    // The whole report; the path written, empty when it was not.
    QString MakeStatisticalForm();

private:
    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    std::function<int()> m_year;
    std::function<void(const QString&)> m_open;
};

} // namespace documents::ui
