#pragma once

#include <QLineEdit>
#include <QString>

namespace common::ui {

// Digit limits of a numeric field: at most `before` digits before the decimal
// separator and `after` after it; `limited` false means any number of digits.
struct NumericLimits
{
    int before = 0;
    int after = 0;
    bool limited = false;
    bool minusAllowed = true;
    bool separatorAllowed = true;
};

// The text of a field and where its caret and selection stand.
struct NumericText
{
    QString text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionLength = 0;
};

// What one key does to a numeric field. A refused key leaves the text as it
// was; `beep` tells the field to sound.
struct NumericKeyOutcome
{
    bool accepted = false;
    bool beep = false;
    NumericText result;
};

inline constexpr QChar NumericBackspace = QChar(u'\b');

// The size check of a candidate text (its minus sign already removed).
bool NumericSizeOk(const QString& candidate, const NumericLimits& limits);
// One typed character (or NumericBackspace) applied to a field's text.
NumericKeyOutcome NumericKey(const NumericText& state, QChar key, const NumericLimits& limits, int maxLength);
// The text of a field as a number: ".5" is 0.5, "-.5" is -0.5, anything that
// does not read as a number is 0.
double NumericValue(const QString& text);

// A single-line field whose text is always a well-formed decimal number of
// bounded size: right-aligned, "0" rather than empty, the whole text selected
// on entry. Keys are filtered one by one; a refused key beeps.
class NumericEditBase : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumericEditBase(QWidget* parent = nullptr);

    double value() const { return NumericValue(text()); }
    // Shows `value` in its shortest form ("12.5", "3").
    void setValue(double value);

protected:
    virtual NumericLimits limits() const = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Applies one key; returns whether it was accepted.
    bool typeKey(QChar key);
    void pasteTyped();
};

// The field with two published limits: `MaskInt` digits before the separator
// (negative: a minus sign is allowed), `MaskZec` after it (0: no separator).
// Both 0 means no digit limits. At most 10 characters unless set.
class TNumericF : public NumericEditBase
{
    Q_OBJECT
public:
    explicit TNumericF(QWidget* parent = nullptr);
    TNumericF(int maskInt, int maskZec, QWidget* parent = nullptr);

    int MaskInt() const { return m_maskInt; }
    int MaskZec() const { return m_maskZec; }
    void setMaskInt(int value) { m_maskInt = value; }
    void setMaskZec(int value) { m_maskZec = value; }

protected:
    NumericLimits limits() const override;

private:
    int m_maskInt = 0;
    int m_maskZec = 0;
};

// The field with one published limit, `Mask`, read as digits before and after
// the separator (6.4: six and four). A mask above zero forbids the minus sign,
// one without decimals the separator; 0 means no limits. At most 16 characters unless set.
class TNumeric : public NumericEditBase
{
    Q_OBJECT
public:
    explicit TNumeric(QWidget* parent = nullptr);

    // `before` and `after` are the whole and decimal digits of the mask;
    // `negative` is a mask below zero.
    void setMask(int before, int after = 0, bool negative = false);

protected:
    NumericLimits limits() const override;

private:
    int m_before = 0;
    int m_after = 0;
    bool m_negative = false;
};

} // namespace common::ui
