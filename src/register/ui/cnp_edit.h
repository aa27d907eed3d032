#pragma once

#include <QDate>
#include <QLineEdit>

namespace reg::ui {

// The CNP entry box of every dialog that takes a personal numeric code:
// digits only (the numeric pad counts), at most 13, edited by its own keys;
// the birth date, sex and correctness are read from the text.
class TCNPEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool AcceptGol READ acceptGol WRITE setAcceptGol)
public:
    explicit TCNPEdit(QWidget* parent = nullptr);

    // Whether an empty text counts as a correct code.
    bool acceptGol() const { return m_acceptGol; }
    void setAcceptGol(bool accept) { m_acceptGol = accept; }

    // The birth date in the code; a null date when it cannot be read.
    QDate GetNascutLa() const;
    // "masculin", "feminin" or empty.
    QString GetSex() const;
    bool GetCorect() const;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void replaceText(const QString& text, int cursor);
    // Wide enough for the 13 digits and the caret, none scrolled out of sight.
    void fitDigits();

    bool m_acceptGol = false;
};

} // namespace reg::ui
