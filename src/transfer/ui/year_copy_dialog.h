#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace common::ui {
class Feedback;
}
namespace dbase {
class Database;
}
namespace store {
struct ProcessState;
}

namespace transfer {
struct YearCopyChoice;
}

namespace transfer::ui {

// "Muta datele de pe un An pe altul": the years, the positions and the
// chapters of a year copy. The boxes keep their state from one use to the
// next within a run.
class TMutaAnF : public QDialog
{
    Q_OBJECT
public:
    TMutaAnF(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
             QWidget* parent = nullptr);

    // Fills the lists and shows the dialog modally; true when "&Copie" was
    // accepted, with the years chosen.
    bool RunYearCopyDialog(QString* from = nullptr, QString* to = nullptr);
    // The copy with the dialog's current choices, with the progress window;
    // shows how it ended.
    void CopyYear();
    // Cap.2a row 05 from rows 04 and 06 for the year; shows how it ended.
    void CopyVineToBearing(const QString& year);

    // The choices as they stand.
    YearCopyChoice choice() const;

public Q_SLOTS:
    void MemoButClick();

private:
    void fillLists();

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    QComboBox* m_dinAnul = nullptr;
    QComboBox* m_inAnul = nullptr;
    QComboBox* m_tipRA = nullptr;
    QComboBox* m_localit = nullptr;
    QComboBox* m_volum = nullptr;
    QComboBox* m_poz = nullptr;
    QList<QCheckBox*> m_boxes;
    QPushButton* m_copieB = nullptr;
    QPushButton* m_renuntB = nullptr;
};

} // namespace transfer::ui
