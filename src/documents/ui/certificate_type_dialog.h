#pragma once

#include "store/settings.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;

namespace dbase {
class Database;
}
namespace common::ui {
class Feedback;
}

namespace documents::ui {

// "Definire Adeverinta Noua": a new certificate type, its 22 chapter boxes,
// its tax; "&Memoreaza" stores it and writes its model.
class TDefAdev : public QDialog
{
    Q_OBJECT

public:
    TDefAdev(dbase::Database& db, common::ui::Feedback& feedback, QWidget* parent = nullptr);

    // Clears the dialog and shows it; true when a type was stored (its name
    // in `name`).
    bool AskNewType(const store::SettingsLocation& where, QString* name);

private:
    void MemoButClick();
    void Button3Click(); // "&Editeaza Matrita"
    void Button1Click(); // "&Refa Matrita initiala"

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    store::SettingsLocation m_where;
    QString m_stored;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_tax = nullptr;
    QLineEdit* m_purpose = nullptr;
    QList<QCheckBox*> m_boxes;
};

} // namespace documents::ui
