#pragma once

#include "transfer/predecessor_import.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace common::ui {
class Feedback;
class TNumericF;
} // namespace common::ui

namespace transfer::ui {

// "Preluare Date din 2009": the number of positions of the volume the
// import is about to make.
class TVolSet : public QDialog
{
    Q_OBJECT
public:
    explicit TVolSet(common::ui::Feedback& feedback, QWidget* parent = nullptr);

    // Shows the volume and asks its size; the size for "&Continua", 0 for
    // "&Opreste" (or Esc).
    int Ask(const NewVolume& volume);
    // "Nu ma mai intreba !": the sizes of the next volumes are not asked.
    bool dontAskAgain() const;
    void setDontAskAgain(bool on);

    common::ui::TNumericF* sizeField() const { return m_nrPozF; }
    QCheckBox* dontAskBox() const { return m_nuMaiIntreba; }
    QString shownVolume() const;

private:
    void Continua();

    common::ui::Feedback& m_feedback;
    QLabel* m_locality = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_volume = nullptr;
    common::ui::TNumericF* m_nrPozF = nullptr;
    QCheckBox* m_nuMaiIntreba = nullptr;
};

} // namespace transfer::ui
