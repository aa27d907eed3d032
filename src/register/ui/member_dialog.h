#pragma once

#include "register/members.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace common::ui {
class Feedback;
}

namespace reg::ui {

class BirthDateEdit;
class TCNPEdit;

// "Componenta gospodariei": one member of a household, added or changed.
// The controls are named as the checks name them (NrRand, Nume, Init,
// Prenume, CNP, Sex, DataN, Denum, Decedat, Mentiuni), so a balloon finds
// its field.
class TOmAdd : public QDialog
{
    Q_OBJECT
public:
    // What "&Memoreaza" runs: the checks, then the write. It may clean the
    // texts of `input`, which the dialog shows back when it stays open.
    using Command = std::function<CommandResult(MemberInput* input, const Answers& answers)>;

    explicit TOmAdd(common::ui::Feedback& feedback, QWidget* parent = nullptr);
    ~TOmAdd() override;

    // Shows `member` under `header` ("Adaugare persoana", "Modificare date")
    // and runs modally. The row number may be changed only when it is not 1.
    // True when `command` was done; *member is then what was stored.
    bool ShowMember(const QString& header, MemberInput* member, const Command& command);

    // The fields as they stand.
    MemberInput input() const;

public Q_SLOTS:
    void MemoreazaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showInput(const MemberInput& input);
    void CNPChange();
    void limitRemarks();

    common::ui::Feedback& m_feedback;
    Command m_command;
    MemberInput m_stored;
    // While the dialog fills its own fields, the CNP does not overwrite the
    // sex and birth date it was given.
    bool m_filling = false;

    QLabel* m_header = nullptr;
    QLineEdit* m_NrRand = nullptr;
    QLineEdit* m_Nume = nullptr;
    QLineEdit* m_Init = nullptr;
    QLineEdit* m_Prenume = nullptr;
    TCNPEdit* m_CNP = nullptr;
    QComboBox* m_Sex = nullptr;
    BirthDateEdit* m_DataN = nullptr;
    QComboBox* m_Denum = nullptr;
    QComboBox* m_Decedat = nullptr;
    QPlainTextEdit* m_Mentiuni = nullptr;
    QPushButton* m_memoreaza = nullptr;
    QPushButton* m_inchide = nullptr;
};

} // namespace reg::ui
