#pragma once

#include "transfer/predecessor_source.h"

#include <QDialog>

class QRadioButton;

namespace transfer::ui {

// "Preluare date din Zavok2009": the order in which the old positions are
// taken into the new volumes.
class TPreluareMod : public QDialog
{
    Q_OBJECT
public:
    explicit TPreluareMod(QWidget* parent = nullptr);

    // Shows the dialog with the first order chosen; true only for "&Preia".
    bool Choose();
    OldOrder order() const;

    QRadioButton* byVolume() const { return m_byVolume; }
    QRadioButton* byStreet() const { return m_byStreet; }

private:
    QRadioButton* m_byVolume = nullptr;
    QRadioButton* m_byStreet = nullptr;
};

} // namespace transfer::ui
