/*
 * Builds the controls and layout lines the forms are made of, names each control after its field,
 * and sets the input rules from field_input. Qt parents own the controls: AddressFields and
 * DateRangeEnter only hold raw pointers to them. AddressFields creates one street control of the
 * two kinds plus five part controls. It lays them out with FieldLine, reads and writes them as an
 * Address, and gives their order to SetTabChain.
 */
#include "common/ui/form_kit.h"

#include "common/ui/field_input.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace common::ui {

namespace {

// Enter in the first date moves to the second; in the second it presses
// the button.
class DateRangeEnter : public QObject
{
public:
    // Parented to the first date, so it is deleted with that date; the second date and the button
    // must live at least that long.
    DateRangeEnter(QDateEdit* first, QDateEdit* second, QAbstractButton* button)
        : QObject(first), m_first(first), m_second(second), m_button(button)
    {
        first->installEventFilter(this);
        second->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return false;
        }
        if (watched == m_first) {
            m_second->setFocus();
        } else {
            m_button->click();
        }
        // Consumed here, so neither the date field nor the dialog sees this Enter.
        return true;
    }

private:
    QDateEdit* m_first;
    QDateEdit* m_second;
    QAbstractButton* m_button;
};

} // namespace

QLineEdit* NewTextEdit(QWidget* parent, const QString& name, int maxLength, bool upperCase)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (upperCase) {
        ForceUpperCase(edit);
    }
    return edit;
}

QLineEdit* NewDigitsEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    // Allows empty text; the length limit comes only from maxLength.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QComboBox* NewSuggestionCombo(QWidget* parent, const QString& name, int maxLength, bool upperCase)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // The list holds what is stored; what is typed is saved, not added.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(16);
    combo->lineEdit()->setMaxLength(maxLength);
    if (upperCase) {
        ForceUpperCase(combo);
    }
    return combo;
}

QComboBox* NewChoiceCombo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

void SetSuggestions(QComboBox* combo, const QStringList& values)
{
    combo->clear();
    combo->addItems(values);
    // Index -1 and an empty edit text leave nothing chosen after the refill.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

void SelectChoice(QComboBox* combo, const QString& text)
{
    // findText gives -1 when the text is absent; qMax turns that into 0, the first choice.
    combo->setCurrentIndex(qMax(0, combo->findText(text)));
}

QHBoxLayout* FieldLine(QWidget* parent, const QList<Labeled>& fields)
{
    auto* line = new QHBoxLayout;
    bool first = true;
    for (const Labeled& f : fields) {
        // An entry with an empty label adds only its control and no gap.
        if (!f.label.isEmpty()) {
            if (!first) {
                // An 8-pixel gap goes before each label except one that opens the line.
                line->addSpacing(8);
            }
            auto* label = new QLabel(f.label, parent);
            // The buddy lets the label's shortcut move the focus to the control.
            label->setBuddy(f.field);
            line->addWidget(label);
        }
        line->addWidget(f.field, f.stretch);
        first = false;
    }
    bool anyStretch = false;
    for (const Labeled& f : fields) {
        anyStretch = anyStretch || f.stretch > 0;
    }
    // With no stretching control, a trailing stretch keeps the controls packed to the left.
    if (!anyStretch) {
        line->addStretch();
    }
    return line;
}

QPushButton* NewDialogButton(QWidget* parent, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

QLabel* NewBoldLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* NewHeader(QWidget* parent, const QString& text)
{
    auto* header = new QLabel(text, parent);
    QFont font = header->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    header->setFont(font);
    return header;
}

// Only lines that are horizontal layouts whose first item is a label count; other items are
// skipped. Labels 40 and 55 pixels wide both get a minimum of 55.
void AlignFirstLabels(QVBoxLayout* group)
{
    QList<QLabel*> labels;
    int width = 0;
    for (int i = 0; i < group->count(); ++i) {
        auto* line = qobject_cast<QHBoxLayout*>(group->itemAt(i)->layout());
        QLabel* label =
            line && line->count() > 0 ? qobject_cast<QLabel*>(line->itemAt(0)->widget()) : nullptr;
        if (label) {
            labels << label;
            width = qMax(width, label->sizeHint().width());
        }
    }
    for (QLabel* label : labels) {
        label->setMinimumWidth(width);
    }
}

void SetWidthChars(QWidget* control, int chars)
{
    // Room for the frame, the drop-down arrow or the spin buttons.
    const int extra = qobject_cast<QLineEdit*>(control) ? 12 : 36;
    // With an average character width of 7 pixels, a 7-character line edit gets 7*7+12 = 61
    // pixels, and a 6-character combo gets 6*7+36 = 78.
    control->setFixedWidth(control->fontMetrics().averageCharWidth() * chars + extra);
}

void SetTabChain(const QList<QWidget*>& controls)
{
    // A composite control (the birth date) takes the focus in its editor.
    const auto focused = [](QWidget* control) {
        return control->focusProxy() ? control->focusProxy() : control;
    };
    // Links each control to the next; a list of fewer than two controls changes nothing.
    for (int i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(focused(controls.at(i - 1)), focused(controls.at(i)));
    }
}

AddressFields::AddressFields(QWidget* parent, const QString& suffix, Street street)
{
    // Exactly one of streetList and streetLine is created; the other stays null, which street(),
    // read() and write() depend on.
    if (street == Street::Suggested) {
        streetList = NewSuggestionCombo(parent, QStringLiteral("Strada") + suffix, 32, false);
    } else {
        streetLine = NewTextEdit(parent, QStringLiteral("Strada") + suffix, 32, false);
    }
    // These parts take capitals by default, while the street keeps the case typed.
    number = NewTextEdit(parent, QStringLiteral("Nr") + suffix, 32);
    block = NewTextEdit(parent, QStringLiteral("Bloc") + suffix, 16);
    staircase = NewTextEdit(parent, QStringLiteral("Scara") + suffix, 10);
    floor = NewSuggestionCombo(parent, QStringLiteral("Etaj") + suffix, 8);
    flat = NewTextEdit(parent, QStringLiteral("Apart") + suffix, 8);
    for (QLineEdit* narrow : {number, block, staircase, flat}) {
        SetWidthChars(narrow, 7);
    }
    SetWidthChars(floor, 6);
}

QWidget* AddressFields::street() const
{
    return streetList ? static_cast<QWidget*>(streetList) : streetLine;
}

void AddressFields::addLines(QVBoxLayout* group, const QString& streetLabel, const QList<Labeled>& more) const
{
    QWidget* parent = group->parentWidget();
    // The street stretches, so the first line gets no trailing stretch; the second line appends
    // `more` after the flat.
    group->addLayout(FieldLine(parent, {{streetLabel, street(), 1}, {QStringLiteral("Nr."), number}}));
    group->addLayout(FieldLine(parent, QList<Labeled>{{QStringLiteral("Bloc"), block},
                                                      {QStringLiteral("Scara"), staircase},
                                                      {QStringLiteral("Etaj"), floor},
                                                      {QStringLiteral("Apart."), flat}} +
                                           more));
}

Address AddressFields::read() const
{
    // A combo is read through currentText, which for an editable combo is its typed text.
    return {streetList ? streetList->currentText() : streetLine->text(),
            number->text(),
            block->text(),
            staircase->text(),
            floor->currentText(),
            flat->text()};
}

void AddressFields::write(const Address& address)
{
    if (streetList) {
        // setEditText accepts a street that is not in the list.
        streetList->setEditText(address.street);
    } else {
        streetLine->setText(address.street);
    }
    number->setText(address.number);
    block->setText(address.block);
    staircase->setText(address.staircase);
    floor->setEditText(address.floor);
    flat->setText(address.flat);
}

QList<QWidget*> AddressFields::controls() const
{
    // Street first, then the same order as the two lines, ready for SetTabChain.
    return {street(), number, block, staircase, floor, flat};
}

QDateEdit* NewDateField(QWidget* parent, const QString& name, const QDate& earliest)
{
    auto* field = new QDateEdit(parent);
    field->setObjectName(name);
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    field->setCalendarPopup(true);
    field->setMinimumDate(earliest);
    return field;
}

void SetDateRangeEnter(QDateEdit* first, QDateEdit* second, QAbstractButton* button)
{
    // Owned by `first` through its parent, so the result needs no keeping.
    new DateRangeEnter(first, second, button);
}

} // namespace common::ui
