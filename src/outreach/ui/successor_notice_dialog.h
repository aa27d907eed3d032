#pragma once

#include <QDialog>

namespace store {
struct ProcessState;
}

namespace outreach::ui {

// "Zavok 2015-2019": the notice that the successor program is out, with the
// steps to install it and a button that downloads its installer.
class TVerNewF : public QDialog
{
    Q_OBJECT
public:
    explicit TVerNewF(const store::ProcessState& state, QWidget* parent = nullptr);

    // Shows the notice; true when the clerk chose the download (the program
    // then ends, so the installer can run).
    bool RunSuccessorNotice();

    // How long the notice stays after the download started; shorter in tests.
    void setCloseDelayMs(int ms) { m_closeDelayMs = ms; }

private:
    void DescarcaClick();

    const store::ProcessState& m_state;
    int m_closeDelayMs = 1000;
    bool m_downloading = false;
};

} // namespace outreach::ui
