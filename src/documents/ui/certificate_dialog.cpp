/*
 * Issues a certificate for one household. `prepare` fills the fields from the database and the
 * machine settings for the given place, `exec` runs the dialog modally, and `finish` saves the
 * clerk's name back to the machine settings. The type combo is fed from `m_types`, which
 * `reloadTypes` loads; each change of type copies that type's purpose into "Serveste la" and
 * empties "Alte mentiuni". "&Listeaza" gathers the fields into a `CertificateRequest` and runs
 * `IssueCertificate` through `RunCommand`, with a progress counter. The owned type and tariff
 * dialogs add, delete or edit models and tariffs, and the type list is reloaded after a change.
 */
#include "documents/ui/certificate_dialog.h"

#include "common/distinct_values.h"
#include "common/files.h"
#include "common/text.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "common/ui/run_command.h"
#include "documents/certificate_help.h"
#include "documents/certificate_issue.h"
#include "documents/certificate_keys.h"
#include "documents/ui/certificate_type_dialog.h"
#include "documents/ui/tariffs_dialog.h"
#include "platform/clock.h"
#include "platform/shell_open.h"
#include "store/identifiers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QVBoxLayout>

namespace documents::ui {

using namespace common::ui;

namespace {

// Builds a date editor that shows day.month.year and has a calendar popup; the object name lets
// the control be found by name.
QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// The caption is read as UTF-8 and the object name as Latin-1, so both can be passed as plain
// literals.
QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    QPushButton* b = NewDialogButton(parent, QString::fromUtf8(text));
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TAdeverintaF::TAdeverintaF(dbase::Database& db, Feedback& feedback, QWidget* parent)
    : QDialog(parent), m_db(db), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TAdeverintaF"));
    setWindowTitle(QStringLiteral("Adeverinte"));
    // Both helper dialogs are children of this dialog, so Qt deletes them with it; the header's
    // accessors return them.
    m_typeDialog = new TDefAdev(db, feedback, this);
    m_tariffs = new TVenituriF(feedback, this);

    m_tipAdev = new QComboBox(this);
    m_tipAdev->setObjectName(QStringLiteral("TipAdev"));
    m_nrAdev = new QLineEdit(this);
    m_nrAdev->setObjectName(QStringLiteral("NrAdev"));
    // The pattern accepts from zero to ten digits, so the number may be empty but never holds
    // other characters; the receipt number below uses the same rule.
    m_nrAdev->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), m_nrAdev));
    SetWidthChars(m_nrAdev, 12);
    m_dataAdev = dateEdit(this, QStringLiteral("DataAdev"));
    m_nrChit = new QLineEdit(this);
    m_nrChit->setObjectName(QStringLiteral("NrChit"));
    m_nrChit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), m_nrChit));
    SetWidthChars(m_nrChit, 12);
    m_dataChit = dateEdit(this, QStringLiteral("DataChit"));
    m_titular = NewSuggestionCombo(this, QStringLiteral("Titular"), 80, false);
    m_titular2 = NewSuggestionCombo(this, QStringLiteral("Titular2"), 80, false);
    m_calitate = NewSuggestionCombo(this, QStringLiteral("Calitate"), 24, false);
    m_alteMentiuni = new QPlainTextEdit(this);
    m_alteMentiuni->setObjectName(QStringLiteral("AlteMentiuni"));
    m_alteMentiuni->setFixedHeight(60);
    m_serveste = NewTextEdit(this, QStringLiteral("Serveste"), 50, false);
    m_intocmit = NewTextEdit(this, QStringLiteral("Intocmit"), 40, false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FieldLine(this, {{QStringLiteral("Tipul adeverintei"), m_tipAdev, 1}}));
    layout->addLayout(
        FieldLine(this, {{QStringLiteral("Numar"), m_nrAdev}, {QStringLiteral("din"), m_dataAdev}}));
    layout->addWidget(NewBoldLabel(this, QStringLiteral("Taxa de timbru")));
    layout->addLayout(
        FieldLine(this, {{QStringLiteral("Chitanta nr."), m_nrChit}, {QStringLiteral("din"), m_dataChit}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Titular"), m_titular, 1}}));
    layout->addLayout(FieldLine(
        this, {{QStringLiteral("si"), m_titular2, 1}, {QStringLiteral("in calitate de"), m_calitate}}));
    layout->addWidget(new QLabel(QStringLiteral("Alte mentiuni"), this));
    layout->addWidget(m_alteMentiuni);
    layout->addLayout(FieldLine(this, {{QStringLiteral("Serveste la"), m_serveste, 1}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Intocmit"), m_intocmit, 1}}));

    QPushButton* list = button(this, "ListButon", "&Listeaza");
    QPushButton* add = button(this, "AddModelBut", "&Adauga Model Nou");
    QPushButton* remove = button(this, "Button2", "&Sterge Modelul");
    QPushButton* arrange = button(this, "Button3", "&Aranjare Model");
    QPushButton* tariffs = button(this, "Button1", "&Tarife Venituri anuale");
    QPushButton* help = button(this, "BitBtn1", "A&jutor");
    help->setToolTip(QStringLiteral("Explicatii si imbunatatiri ale modelului de adeverinta."));
    QPushButton* close = button(this, "Inchide", "&Inchide");
    // Kept as the anchor for the balloons that `AddModelButClick` and `Button3Click` show.
    m_arrange = arrange;
    auto* grid = new QGridLayout;
    grid->addWidget(add, 0, 0);
    grid->addWidget(remove, 0, 1);
    grid->addWidget(arrange, 0, 2);
    grid->addWidget(tariffs, 1, 0);
    grid->addWidget(help, 1, 1);
    layout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(list);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(list, &QPushButton::clicked, this, &TAdeverintaF::ListButonClick);
    connect(add, &QPushButton::clicked, this, &TAdeverintaF::AddModelButClick);
    connect(remove, &QPushButton::clicked, this, &TAdeverintaF::Button2Click);
    connect(arrange, &QPushButton::clicked, this, &TAdeverintaF::Button3Click);
    connect(tariffs, &QPushButton::clicked, this, &TAdeverintaF::Button1Click);
    connect(help, &QPushButton::clicked, this, &TAdeverintaF::BitBtn1Click);
    // Closing rejects the dialog, but `ShowCertificates` still calls `finish` after `exec`, so the
    // clerk's name is saved however the dialog ends.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // `reloadTypes` blocks this signal while it refills the combo, so every caller runs
    // `TipAdevChange` itself after a reload.
    connect(m_tipAdev, &QComboBox::currentIndexChanged, this, &TAdeverintaF::TipAdevChange);
    SetTabChain({m_tipAdev, m_nrAdev, m_dataAdev, m_nrChit, m_dataChit, m_titular, m_titular2, m_calitate,
                 m_serveste, m_intocmit, list});
}

TAdeverintaF::~TAdeverintaF() = default;

void TAdeverintaF::reloadTypes(const QString& select)
{
    // Without the blocker, `clear`, `addItem` and `setCurrentIndex` would each fire
    // `TipAdevChange`, which empties "Alte mentiuni" partway through the refill.
    const QSignalBlocker block(m_tipAdev);
    LoadCertificateTypes(m_db, &m_types);
    m_tipAdev->clear();
    for (const CertificateType& t : std::as_const(m_types)) {
        m_tipAdev->addItem(t.name);
    }
    const int index = m_tipAdev->findText(select);
    // If `select` is not found, the first type is chosen when there are any, and -1 (no selection)
    // when there are none; for example, three types with no match give index 0.
    m_tipAdev->setCurrentIndex(index >= 0 ? index : (m_types.isEmpty() ? -1 : 0));
}

void TAdeverintaF::prepare(const CertificatePlace& place)
{
    m_place = place;
    // The tariff dialog gets the settings location before `LoadTariffs` reads from it.
    m_tariffs->setPlace(place.where);
    m_tipAdev->setFocus();
    m_tariffs->LoadTariffs();
    reloadTypes({});
    // Capacity suggestions are the distinct DENUM values of CAP1; the first one is preselected
    // when there is any.
    SetSuggestions(m_calitate, common::DistinctValues(m_db, QStringLiteral("CAP1"), QStringLiteral("DENUM")));
    if (m_calitate->count() > 0) {
        m_calitate->setCurrentIndex(0);
    }
    // The number is only proposed: a certificate takes it once it is written.
    m_nrAdev->setText(ProposedCertificateNumber(place.where));
    const QDate today = platform::now().date();
    m_dataAdev->setDate(today);
    m_dataChit->setDate(today);
    m_nrChit->clear();
    QStringList members;
    MemberChoices(m_db, place.idid, place.year, &members);
    SetSuggestions(m_titular, members);
    SetSuggestions(m_titular2, members);
    // `value(0)` yields an empty string when the household has no members, so the holder starts
    // blank instead of failing.
    m_titular->setCurrentText(members.value(0));
    m_titular2->setCurrentText(QString());
    m_intocmit->setText(store::ReadMachineSetting(place.where, QStringLiteral("RAIntocmit")));
    // Called directly because the signal was blocked during `reloadTypes`; it fills "Serveste la"
    // for the type now selected.
    TipAdevChange();
    // Reset on each preparation; only a completed `ListButonClick` sets it.
    m_issued = false;
}

void TAdeverintaF::finish()
{
    // The name is cleaned before saving, and the next `prepare` reads it back into "Intocmit".
    store::WriteMachineSetting(m_place.where, QStringLiteral("RAIntocmit"),
                               common::CleanText(m_intocmit->text()));
}

void TAdeverintaF::ShowCertificates(const CertificatePlace& place)
{
    prepare(place);
    exec();
    finish();
}

void TAdeverintaF::TipAdevChange()
{
    QString purpose;
    // The last type whose name matches wins; if none matches, the purpose stays empty and the
    // field is cleared.
    for (const CertificateType& t : std::as_const(m_types)) {
        if (t.name == m_tipAdev->currentText()) {
            purpose = t.purpose;
        }
    }
    m_serveste->setText(purpose);
    m_alteMentiuni->clear();
}

void TAdeverintaF::ListButonClick()
{
    CertificateRequest r;
    r.idid = m_place.idid;
    r.year = m_place.year;
    r.typeName = m_tipAdev->currentText();
    r.number = m_nrAdev->text();
    r.date = m_dataAdev->date();
    r.receipt = m_nrChit->text();
    r.receiptDate = m_dataChit->date();
    r.titular = m_titular->currentText();
    r.titular2 = m_titular2->currentText();
    r.capacity = m_calitate->currentText();
    r.purpose = m_serveste->text();
    r.other = m_alteMentiuni->toPlainText();
    r.clerk = m_intocmit->text();
    // The semester comes from the current clock, not from the certificate date chosen in the
    // dialog.
    r.semester = SemesterOf(platform::now().date());
    // the cleaned texts go back into the dialog, as the checks see them
    m_titular->setCurrentText(common::CleanText(r.titular));
    m_titular2->setCurrentText(common::CleanText(r.titular2));
    // When the cleaned second holder is empty, the capacity field is emptied in the dialog;
    // `r.capacity` was already copied above.
    if (common::CleanText(r.titular2).isEmpty()) {
        m_calitate->setCurrentText(QString());
    }
    const IssuePlaces places{m_place.where, m_place.tempFolder, m_place.userTag};
    // The counter is shown with 20 steps; the callback passed to `IssueCertificate` advances it
    // one step per call, and it is hidden after `RunCommand` returns, whatever the outcome.
    m_feedback.ContorShow(QStringLiteral("Caut datele..."), 20);
    const IssueResult result = RunCommand(m_feedback, this, [&](const common::Answers&) {
        return IssueCertificate(m_db, places, r, {}, [this] { m_feedback.ContorStep(); });
    });
    m_feedback.ContorHide();
    // When the command is not done, `m_issued` and `m_lastDocument` keep their previous values.
    if (!result.done()) {
        return;
    }
    m_issued = true;
    m_lastDocument = result.document;
    // With opening turned off, the document is still recorded in `lastDocument`.
    if (m_openDocuments) {
        platform::openWithShell(result.document);
    }
}

void TAdeverintaF::AddModelButClick()
{
    QString name;
    // On cancel nothing changes; otherwise `name` holds the stored name, which `reloadTypes` then
    // tries to select.
    if (!m_typeDialog->AskNewType(m_place.where, &name)) {
        return;
    }
    reloadTypes(name);
    TipAdevChange();
    m_feedback.ShowWarningBalloon(QStringLiteral("Puteti aranja putin modelul de aici!"), m_arrange);
}

void TAdeverintaF::Button2Click()
{
    const QString name = m_tipAdev->currentText();
    const common::CommandResult result = RunCommand(m_feedback, this, [&](const common::Answers& answers) {
        // The type deleted is the combo's current text; the answers that `RunCommand` collects are
        // passed on to `DeleteCertificateType`.
        return DeleteCertificateType(m_db, m_place.where.dataDir, name, answers);
    });
    // Only after a completed delete is the list reloaded; the first remaining type is then
    // selected and its purpose refreshed.
    if (result.done()) {
        reloadTypes({});
        TipAdevChange();
    }
}

void TAdeverintaF::Button3Click()
{
    const CertificateType* chosen = nullptr;
    for (const CertificateType& t : std::as_const(m_types)) {
        if (t.name == m_tipAdev->currentText()) {
            chosen = &t;
        }
    }
    // An empty type list and a name with no matching type both show the same balloon.
    if (m_types.isEmpty() || !chosen) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Nu aveti niciun model definit!"), m_arrange);
        return;
    }
    // The model file path comes from the type's id and the data folder; a missing file gets an
    // error message with native separators instead of being opened.
    const QString model = TypeModelFile(m_place.where.dataDir, chosen->id);
    if (!QFile::exists(model)) {
        m_feedback.Mesaj(QStringLiteral("Aranjare Model"),
                         QStringLiteral("Fisierul ") + QDir::toNativeSeparators(model) +
                             QStringLiteral(" nu exista!"),
                         common::ButtonOK, common::KindEroare);
        return;
    }
    platform::openWithShell(model);
}

void TAdeverintaF::Button1Click()
{
    m_tariffs->EditTariffs();
}

void TAdeverintaF::BitBtn1Click()
{
    // The help text goes to a new temp file named with a HelpModel prefix and an .rtf suffix.
    // `QSaveFile` replaces the target only on `commit`, so a short write leaves no partial file.
    const QString path =
        common::NewTempFileName(m_place.tempFolder, QStringLiteral("HelpModel"), QStringLiteral(".rtf"));
    QSaveFile file(path);
    const QByteArray help = CertificateHelp();
    // Each failure (no file name, open, short write or commit) shows the same balloon, anchored to
    // the help button found by its object name.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(help) != help.size() ||
        !file.commit()) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Nu pot scrie in Windows\\Temp !!"),
                                      findChild<QWidget*>(QStringLiteral("BitBtn1")));
        return;
    }
    if (m_openDocuments) {
        platform::openWithShell(path);
    }
    // Recorded whether or not the file was opened.
    m_lastDocument = path;
}

} // namespace documents::ui
