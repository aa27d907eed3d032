#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

namespace dbase {
class Database;
}

namespace common::ui {
class Feedback;
}

namespace store::ui {

class BandHeader;
class LogModel;

// "Istoric modificari date": the change history, oldest line first, read
// only.
class TLogView : public QDialog
{
    Q_OBJECT
public:
    TLogView(dbase::Database& db, common::ui::Feedback& feedback, QWidget* parent = nullptr);
    ~TLogView() override;

    // Reads the history and shows it modally; the lines are let go when it
    // closes.
    void ShowHistory();
    // Reads the history into the grid; false (after telling the user) when
    // it cannot be read.
    bool load();

    QTableView* grid() const { return m_grid; }
    BandHeader* header() const { return m_header; }

    void done(int result) override;

private:
    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    LogModel* m_model = nullptr;
    BandHeader* m_header = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_inchide = nullptr;
};

} // namespace store::ui
