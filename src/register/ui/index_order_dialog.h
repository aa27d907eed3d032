#pragma once

#include "register/volume_index.h"

#include <QDialog>

class QRadioButton;

namespace reg::ui {

// "Opis": the order of the volume index, by position number or by name.
// The choice stays for the next run.
class TOpisOrd : public QDialog
{
    Q_OBJECT
public:
    explicit TOpisOrd(QWidget* parent = nullptr);

    // Shows the dialog; true only for "&Am ales".
    bool Choose();
    IndexOrder order() const;

    QRadioButton* byPosition() const { return m_byPosition; }
    QRadioButton* byName() const { return m_byName; }

private:
    QRadioButton* m_byPosition = nullptr;
    QRadioButton* m_byName = nullptr;
};

} // namespace reg::ui
