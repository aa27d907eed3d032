#pragma once

#include "register/ui/register_host.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reg::ui {

class TModiIdentif;
class TModiIdentif2;

// Page 2 of the register window, "Date de identificare": the
// identification blocks of the position under the cursor, read-only, and
// "M&odifica Datele", which opens the dialog of the position's register type.
class IdentificationPage : public RegisterPage
{
    Q_OBJECT
public:
    IdentificationPage(RegisterHost& host, TModiIdentif& persons, TModiIdentif2& entities,
                       QWidget* parent = nullptr);

    // Shows the blocks of the position's register type: panels 1 and 2 for
    // types 1 and 2, panel 3 for types 3 and 4, panel 4 inside it for type 4.
    void loadPosition(const PositionRecord* position) override;
    void applyReadOnly(bool readOnly) override;

public Q_SLOTS:
    // "M&odifica Datele": edits the position under the cursor; once saved the
    // positions list is read again and the page follows it.
    void ModiDateIP();

private:
    void build();
    QLineEdit* shown(QWidget* panel, const QString& column);

    RegisterHost& m_host;
    TModiIdentif& m_persons;
    TModiIdentif2& m_entities;

    // The read-only boxes by the column they show.
    QHash<QString, QLineEdit*> m_fields;
    QLabel* m_headName = nullptr;
    QGroupBox* m_panel1 = nullptr;
    QGroupBox* m_panel2 = nullptr;
    QGroupBox* m_panel3 = nullptr;
    QGroupBox* m_panel4 = nullptr;
    QWidget* m_modiPanel = nullptr;
    QPushButton* m_modiDateB = nullptr;
};

} // namespace reg::ui
