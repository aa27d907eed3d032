#pragma once

#include "documents/printout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace dbase {
class Database;
}
namespace common::ui {
class Feedback;
}

namespace documents::ui {

// "Listare Registru Agricol": one position of the register to print.
class TSelRAL : public QDialog
{
    Q_OBJECT

public:
    TSelRAL(dbase::Database& db, common::ui::Feedback& feedback, QWidget* parent = nullptr);

    // Fills the lists, shows the dialog and prints the position confirmed.
    void ShowRegisterPrintout(const PrintoutPlaces& places, const store::SettingsLocation& where, int year);
    // The lists and boxes, as showing fills them.
    void prepare(const store::SettingsLocation& where, int year);
    // Prints what the dialog holds; the document written, empty when none.
    QString PrintPosition(const PrintoutPlaces& places);

    void setOpenDocuments(bool open) { m_openDocuments = open; }
    PrintoutRequest request() const;

    void MemoButClick(); // "&Listeaza"

private:
    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    store::SettingsLocation m_where;
    int m_year = 0;
    bool m_busy = false;
    bool m_openDocuments = true;
    QComboBox* m_localitC = nullptr;
    QComboBox* m_tipRAC = nullptr;
    QComboBox* m_volumC = nullptr;
    QLineEdit* m_pozitia0 = nullptr;
    QLineEdit* m_alonja1 = nullptr;
    QCheckBox* m_list2Pag = nullptr;
};

} // namespace documents::ui
