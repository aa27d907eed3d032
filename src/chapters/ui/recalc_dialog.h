#pragma once

#include "chapters/parcel_recalc.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

namespace dbase {
class Database;
}
namespace common::ui {
class Feedback;
}

namespace chapters::ui {

// "Recalculare Cap.2 a) si Cap.3 dupa Cap.2 b)": which households and
// which chapters; "&Recalculeaza" runs the recalculation with its progress
// and stays open for another run, "&Inchide" or Esc closes.
class TRecalcSelect : public QDialog
{
    Q_OBJECT
public:
    TRecalcSelect(dbase::Database& db, common::ui::Feedback& feedback, const SaveContext& context, int year,
                  QWidget* parent = nullptr);

    // Fills the lists, preselects the household shown (its locality, type,
    // volume and position) and the chapters of the last run, then runs
    // modally.
    void Execute(const QString& locality, int type, qint64 volume, qint64 position);

    RecalcFilter filter() const;
    RecalcChoice choice() const;

public Q_SLOTS:
    void RecalculeazaClick();

private:
    void fillLists();

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    SaveContext m_context;
    int m_year = 0;
    QComboBox* m_localit = nullptr;
    QComboBox* m_tip = nullptr;
    QComboBox* m_volum = nullptr;
    QComboBox* m_poz = nullptr;
    QCheckBox* m_cap2aR = nullptr;
    QCheckBox* m_cap3R = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_recalculeaza = nullptr;
    QPushButton* m_inchide = nullptr;
};

} // namespace chapters::ui
