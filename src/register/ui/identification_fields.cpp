/*
 * Helpers shared by both identification dialogs. They fill suggestion combos keyed by object name
 * and report unreadable data. PersonFields groups the controls of the Cap1 row 1 person and
 * derives the sex and birth date from the CNP. CheckBirthDate blocks a save while the birth date
 * cannot be read.
 */
#include "register/ui/identification_fields.h"

#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "register/person_text.h"
#include "register/ui/cnp_edit.h"
#include "common/ui/run_command.h"

#include <QComboBox>
#include <QLineEdit>

namespace reg::ui {

using namespace common::ui;

namespace {

// Day 0 of the calendar the register's dates count from: the empty date.
const QDate kEmptyDate(1899, 12, 30);

} // namespace

// A single IdentificationSuggestions query per call. Each combo takes the list stored under its
// object name, or an empty list when the hash has none.
void FillSuggestions(dbase::Database& db, int type, std::initializer_list<QComboBox*> combos)
{
    const QHash<QString, QStringList> lists = IdentificationSuggestions(db, type);
    for (QComboBox* combo : combos) {
        SetSuggestions(combo, lists.value(combo->objectName()));
    }
}

void ReportUnreadable(common::ui::Feedback& feedback, const QString& error)
{
    // The error text follows the fixed message after a carriage return, shown with an OK button as
    // an error.
    feedback.Mesaj(QStringLiteral("Eroare"),
                   QStringLiteral("Datele de identificare nu pot fi citite.\r") + error, ButtonOK,
                   KindEroare);
}

// Every control is parented to `parent`, which owns it; this object only keeps the pointers.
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

    // Any CNP change, including one made by write, sets the birth date from GetNascutLa. It also
    // selects "F" when GetSex contains "fem", and "M" otherwise.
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
    // Only "DA" counts as deceased; any other text reads as false.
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
    // An invalid date, or one not after 1899-12-30, is shown blank. For example, a stored
    // 1899-12-30 clears the box rather than showing that day.
    birthDate->setDate(person.birthDate.isValid() && person.birthDate > kEmptyDate ? person.birthDate
                                                                                   : QDate());
    SelectChoice(deceased, person.deceased ? QStringLiteral("DA") : QStringLiteral("NU"));
}

QString PersonFields::fullName() const
{
    // Each part is trimmed before composing, so stray blanks do not reach the full name.
    return ComposeFullName(surname->text().trimmed(), initial->text().trimmed(),
                           givenNames->text().trimmed());
}

void PersonFields::onNameChanged(std::function<void(const QString&)> handler)
{
    for (QLineEdit* part : {surname, initial, givenNames}) {
        // The handler is copied into all three connections and always receives the full name
        // recomputed at the moment of the change.
        QObject::connect(part, &QLineEdit::textChanged, part, [this, handler] { handler(fullName()); });
    }
}

bool CheckBirthDate(common::ui::Feedback& feedback, const PersonFields& person, QWidget* within)
{
    // When the date cannot be read, the balloon is placed on the box found by its object name,
    // such as "DataN1" or "DataNR", within `within`.
    if (person.birthDate->isReadable()) {
        return true;
    }
    ShowNotice(feedback,
               Notice::balloon(person.birthDate->objectName(), QStringLiteral("Data nasterii e aiurea!")),
               within);
    return false;
}

} // namespace reg::ui
