#include "register/ui/identification_fields.h"

#include "register/person_text.h"
#include "register/ui/cnp_edit.h"
#include "register/ui/notices.h"
#include "shell/ui/feedback.h"
#include "shell/ui/field_input.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace reg::ui {

namespace {

// Day 0 of the calendar the register's dates count from: the empty date.
const QDate kEmptyDate(1899, 12, 30);

} // namespace

QLineEdit* NewTextEdit(QWidget* parent, const QString& name, int maxLength, bool upperCase)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (upperCase) {
        shell::ui::ForceUpperCase(edit);
    }
    return edit;
}

QLineEdit* NewDigitsEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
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
        shell::ui::ForceUpperCase(combo);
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
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

void FillSuggestions(dbase::Database& db, int type, std::initializer_list<QComboBox*> combos)
{
    const QHash<QString, QStringList> lists = IdentificationSuggestions(db, type);
    for (QComboBox* combo : combos) {
        SetSuggestions(combo, lists.value(combo->objectName()));
    }
}

void ReportUnreadable(shell::ui::Feedback& feedback, const QString& error)
{
    feedback.Mesaj(QStringLiteral("Eroare"),
                   QStringLiteral("Datele de identificare nu pot fi citite.\r") + error, shell::ui::ButtonOK,
                   shell::ui::KindEroare);
}

void SelectChoice(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(qMax(0, combo->findText(text)));
}

QHBoxLayout* FieldLine(QWidget* parent, std::initializer_list<Labeled> fields)
{
    auto* line = new QHBoxLayout;
    bool first = true;
    for (const Labeled& f : fields) {
        if (!f.label.isEmpty()) {
            if (!first) {
                line->addSpacing(8);
            }
            auto* label = new QLabel(f.label, parent);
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

QLabel* NewHeader(QWidget* parent, const QString& text)
{
    auto* header = new QLabel(text, parent);
    QFont font = header->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    header->setFont(font);
    return header;
}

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
    control->setFixedWidth(control->fontMetrics().averageCharWidth() * chars + extra);
}

void SetTabChain(const QList<QWidget*>& controls)
{
    // A composite control (the birth date) takes the focus in its editor.
    const auto focused = [](QWidget* control) {
        return control->focusProxy() ? control->focusProxy() : control;
    };
    for (int i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(focused(controls.at(i - 1)), focused(controls.at(i)));
    }
}

PersonFields::PersonFields(QWidget* parent, const QString& suffix, const QString& deceasedName)
{
    surname = NewTextEdit(parent, QStringLiteral("Nume") + suffix, 32);
    initial = NewTextEdit(parent, QStringLiteral("Init") + suffix, 1);
    givenNames = NewTextEdit(parent, QStringLiteral("Prenume") + suffix, 32, false);
    cnp = new TCNPEdit(parent);
    cnp->setObjectName(QStringLiteral("CNP") + suffix);
    sex = NewChoiceCombo(parent, QStringLiteral("Sex") + suffix, {QStringLiteral("M"), QStringLiteral("F")});
    birthDate = new BirthDateEdit(parent);
    birthDate->setObjectName(QStringLiteral("DataN") + suffix);
    deceased = NewChoiceCombo(parent, deceasedName, {QStringLiteral("NU"), QStringLiteral("DA")});

    QObject::connect(cnp, &QLineEdit::textChanged, cnp, [this] {
        birthDate->setDate(cnp->GetNascutLa());
        SelectChoice(sex, cnp->GetSex().contains(QLatin1String("fem")) ? QStringLiteral("F")
                                                                       : QStringLiteral("M"));
    });
}

RowOnePerson PersonFields::read() const
{
    RowOnePerson person;
    person.surname = surname->text();
    person.initial = initial->text();
    person.givenNames = givenNames->text();
    person.cnp = cnp->text();
    person.sex = sex->currentText();
    person.birthDate = birthDate->date();
    person.deceased = deceased->currentText() == QLatin1String("DA");
    return person;
}

void PersonFields::write(const RowOnePerson& person)
{
    surname->setText(person.surname);
    initial->setText(person.initial);
    givenNames->setText(person.givenNames);
    // The CNP first: the sex and date it gives are replaced by the stored ones.
    cnp->setText(person.cnp);
    SelectChoice(sex, person.sex);
    birthDate->setDate(person.birthDate.isValid() && person.birthDate > kEmptyDate ? person.birthDate
                                                                                   : QDate());
    SelectChoice(deceased, person.deceased ? QStringLiteral("DA") : QStringLiteral("NU"));
}

QString PersonFields::fullName() const
{
    return ComposeFullName(surname->text().trimmed(), initial->text().trimmed(),
                           givenNames->text().trimmed());
}

void PersonFields::onNameChanged(std::function<void(const QString&)> handler)
{
    for (QLineEdit* part : {surname, initial, givenNames}) {
        QObject::connect(part, &QLineEdit::textChanged, part, [this, handler] { handler(fullName()); });
    }
}

bool CheckBirthDate(shell::ui::Feedback& feedback, const PersonFields& person, QWidget* within)
{
    if (person.birthDate->isReadable()) {
        return true;
    }
    ShowNotice(feedback,
               Notice::balloon(person.birthDate->objectName(), QStringLiteral("Data nasterii e aiurea!")),
               within);
    return false;
}

} // namespace reg::ui
