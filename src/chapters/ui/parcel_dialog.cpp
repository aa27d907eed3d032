/*
 * A dialog for adding or changing one land parcel of a household. build lays out and wires the
 * fields. ShowParcelDialog takes the owner, year, used row codes and a submit callback, then
 * blocks in exec. MemoreazaClick gathers the fields with input, checks them with CheckParcel and
 * passes the parcel to the callback, closing only when both succeed; ShowParcelDialog then copies
 * the stored parcel out. Field values persist between runs: ClearParcelDialog empties them all,
 * ClearParcelKeyFields resets only the row code, parcel numbers, area and tenant, and showParcel
 * fills them from an existing parcel.
 */
#include "chapters/ui/parcel_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/field_input.h"
#include "common/ui/form_kit.h"
#include "common/ui/numeric_edit.h"
#include "common/ui/run_command.h"
#include "store/schema.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chapters::ui {

namespace {

// Day 0 of the calendar: the date picker's "no date".
const QDate kDayZero(1899, 12, 30);

// The field takes `before` integer and `after` decimal digits, and is made one character wider
// than its maximum length.
common::ui::TNumericF* numeric(QWidget* parent, const QString& name, int before, int after, int maxLength)
{
    auto* edit = new common::ui::TNumericF(before, after, parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    common::ui::SetWidthChars(edit, maxLength + 1);
    return edit;
}

QString formatNumber(qint64 value)
{
    // Plain decimal digits with no grouping, as the numeric fields take them.
    return QString::number(value);
}

} // namespace

QString NoTenantText()
{
    return QStringLiteral("* nearendat *");
}

TParcelaAdd::TParcelaAdd(common::ui::Feedback& feedback, QWidget* parent)
    : QDialog(parent), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TParcelaAdd"));
    setWindowTitle(QStringLiteral("Identificarea pe parcele"));
    build();
    ClearParcelDialog();
}

TParcelaAdd::~TParcelaAdd() = default;

void TParcelaAdd::build()
{
    using common::ui::Labeled;
    m_title = common::ui::NewHeader(this, QStringLiteral("Adaugare parcela"));
    m_title->setObjectName(QStringLiteral("Titlu"));
    // The row code takes up to 6 digits with no decimals.
    m_rand = numeric(this, QStringLiteral("Rand"), 6, 0, 6);
    m_act = common::ui::NewSuggestionCombo(this, QStringLiteral("Act"), 45);
    m_nrAct = common::ui::NewTextEdit(this, QStringLiteral("NrAct"), 15);
    m_dataElib = new QDateEdit(this);
    m_dataElib->setObjectName(QStringLiteral("DataElib"));
    m_dataElib->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_dataElib->setMinimumDate(kDayZero);
    // At its minimum date the picker shows a blank, so kDayZero reads as an empty date; input
    // passes kDayZero on as the date when nothing was chosen.
    m_dataElib->setSpecialValueText(QStringLiteral(" "));
    m_dataElib->setCalendarPopup(true);
    m_titulari = new QPlainTextEdit(this);
    m_titulari->setObjectName(QStringLiteral("Titulari"));
    m_titulari->setTabChangesFocus(true);
    m_mentiuni = new QPlainTextEdit(this);
    m_mentiuni->setObjectName(QStringLiteral("Mentiuni"));
    m_mentiuni->setTabChangesFocus(true);
    m_mentiuni->setMaximumHeight(50);
    connect(m_mentiuni, &QPlainTextEdit::textChanged, this, [this] {
        // The field holds 240 characters.
        const QString text = m_mentiuni->toPlainText();
        if (text.size() > 240) {
            // Setting the text moves the cursor to the start, so it is put back at the end. A
            // paste past the limit loses its tail.
            m_mentiuni->setPlainText(text.left(240));
            m_mentiuni->moveCursor(QTextCursor::End);
        }
    });
    m_tarla = common::ui::NewSuggestionCombo(this, QStringLiteral("Tarla"), 32);
    m_incadrare = common::ui::NewChoiceCombo(this, QStringLiteral("Incadrare"),
                                             {QStringLiteral("INTRAVILAN"), QStringLiteral("EXTRAVILAN")});
    m_nrTarla = common::ui::NewTextEdit(this, QStringLiteral("NrTarla"), 16);
    m_nrParc = common::ui::NewTextEdit(this, QStringLiteral("NrParc"), 32);
    m_nrCad = common::ui::NewTextEdit(this, QStringLiteral("NrCad"), 30);
    m_blocF = common::ui::NewTextEdit(this, QStringLiteral("BlocF"), 20);
    m_categ = common::ui::NewChoiceCombo(this, QStringLiteral("Categ"), store::landCategories());
    // Area in three fields: hectares with 4 decimals, ares with 2, square metres as a whole
    // number.
    m_ha = numeric(this, QStringLiteral("Ha"), 6, 4, 11);
    m_ari = numeric(this, QStringLiteral("Ari"), 8, 2, 11);
    m_mp = numeric(this, QStringLiteral("mp"), 10, 0, 10);
    m_vecN = common::ui::NewTextEdit(this, QStringLiteral("VecN"), 60);
    m_vecE = common::ui::NewTextEdit(this, QStringLiteral("VecE"), 60);
    m_vecS = common::ui::NewTextEdit(this, QStringLiteral("VecS"), 60);
    m_vecV = common::ui::NewTextEdit(this, QStringLiteral("VecV"), 60);
    m_arendas = common::ui::NewBoldLabel(this, NoTenantText());
    m_arendas->setObjectName(QStringLiteral("Arendas"));
    m_alege = new QPushButton(QStringLiteral("Alege"), this);
    m_alege->setObjectName(QStringLiteral("AlegeArendas"));
    m_sterge = new QPushButton(QStringLiteral("Sterge"), this);
    m_sterge->setObjectName(QStringLiteral("StergeArendas"));
    // Enter moves between the fields; it never presses these.
    m_alege->setAutoDefault(false);
    m_sterge->setAutoDefault(false);
    m_memoreaza = common::ui::NewDialogButton(this, QStringLiteral("&Memoreaza"));
    m_memoreaza->setObjectName(QStringLiteral("Memoreaza"));
    m_inchide = common::ui::NewDialogButton(this, QStringLiteral("&Inchide"));
    m_inchide->setObjectName(QStringLiteral("Inchide"));
    m_goleste = common::ui::NewDialogButton(this, QStringLiteral("&Goleste casutele"));
    m_goleste->setObjectName(QStringLiteral("Goleste"));

    auto* titulars = new QVBoxLayout;
    titulars->addWidget(new QLabel(QStringLiteral("Titulari"), this));
    titulars->addWidget(new QLabel(QStringLiteral("- scrieti titularii pe randuri diferite"), this));
    titulars->addWidget(m_titulari);

    auto* form = new QVBoxLayout;
    form->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Cod rand"), m_rand}}));
    form->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Act doveditor"), m_act, 3},
                                                 {QStringLiteral("Nr. act"), m_nrAct, 1},
                                                 {QStringLiteral("Din data"), m_dataElib}}));
    form->addLayout(titulars);
    form->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Adresa / mentiuni"), m_mentiuni, 1}}));
    form->addLayout(common::ui::FieldLine(
        this, {{QStringLiteral("Denumire tarla"), m_tarla, 2}, {QStringLiteral("Incadrare"), m_incadrare}}));
    form->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Numar tarla"), m_nrTarla, 1},
                                                 {QStringLiteral("Numar parcela"), m_nrParc, 1}}));
    form->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Numar cadastral"), m_nrCad, 1},
                                                 {QStringLiteral("Numar bloc fizic"), m_blocF, 1}}));
    form->addLayout(common::ui::FieldLine(this, {{QStringLiteral("Categoria de folosinta"), m_categ, 1}}));
    form->addLayout(common::ui::FieldLine(this, {{QStringLiteral("- ha -"), m_ha},
                                                 {QStringLiteral("- ari -"), m_ari},
                                                 {QStringLiteral("- mp -"), m_mp}}));
    form->addLayout(common::ui::FieldLine(
        this, {{QStringLiteral("Nord"), m_vecN, 1}, {QStringLiteral("Est"), m_vecE, 1}}));
    form->addLayout(common::ui::FieldLine(
        this, {{QStringLiteral("Sud"), m_vecS, 1}, {QStringLiteral("Vest"), m_vecV, 1}}));
    auto* tenant = new QHBoxLayout;
    tenant->addWidget(new QLabel(QStringLiteral("Arendat lui :"), this));
    tenant->addWidget(m_arendas, 1);
    tenant->addWidget(m_alege);
    tenant->addWidget(m_sterge);
    form->addLayout(tenant);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_goleste);
    buttons->addStretch();
    buttons->addWidget(m_memoreaza);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(m_title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(640);

    // Tab goes from the row code down the form, through the tenant buttons, and ends on the dialog
    // buttons.
    common::ui::SetTabChain({m_rand,      m_act,       m_nrAct,   m_dataElib, m_titulari, m_mentiuni, m_tarla,
                             m_incadrare, m_nrTarla,   m_nrParc,  m_nrCad,    m_blocF,    m_categ,    m_ha,
                             m_ari,       m_mp,        m_vecN,    m_vecE,     m_vecS,     m_vecV,     m_alege,
                             m_sterge,    m_memoreaza, m_inchide, m_goleste});
    // Enter moves on from the single-line fields; the memos take it as a
    // new line.
    for (QWidget* field :
         QList<QWidget*>{m_rand, m_act, m_nrAct, m_dataElib, m_tarla, m_incadrare, m_nrTarla, m_nrParc,
                         m_nrCad, m_blocF, m_categ, m_ha, m_ari, m_mp, m_vecN, m_vecE, m_vecS, m_vecV}) {
        // eventFilter turns Enter in these fields into a move to the next field.
        field->installEventFilter(this);
    }
    common::ui::EnterTakesSuggestions(this);

    connect(m_memoreaza, &QPushButton::clicked, this, &TParcelaAdd::MemoreazaClick);
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_goleste, &QPushButton::clicked, this, &TParcelaAdd::ClearParcelDialog);
    connect(m_alege, &QPushButton::clicked, this, &TParcelaAdd::AlegeClick);
    connect(m_sterge, &QPushButton::clicked, this, &TParcelaAdd::StergeArendasClick);
}

void TParcelaAdd::FillParcelLists(const QStringList& acts, const QStringList& tarlas)
{
    // The typed act and tarla are read before the suggestion lists are replaced.
    const QString act = m_act->currentText();
    const QString tarla = m_tarla->currentText();
    common::ui::SetSuggestions(m_act, acts);
    common::ui::SetSuggestions(m_tarla, tarlas);
    // The lists change, the carried-over texts stay.
    m_act->setEditText(act);
    m_tarla->setEditText(tarla);
    // The category goes back to the first entry on every refill.
    m_categ->setCurrentIndex(0);
}

void TParcelaAdd::ClearParcelDialog()
{
    m_act->setEditText(QString());
    m_nrAct->clear();
    m_titulari->clear();
    m_mentiuni->clear();
    m_tarla->setEditText(QString());
    m_nrTarla->clear();
    m_vecN->clear();
    m_vecE->clear();
    m_vecS->clear();
    m_vecV->clear();
    // kDayZero shows as a blank date.
    m_dataElib->setDate(kDayZero);
    ClearParcelKeyFields();
}

void TParcelaAdd::ClearParcelKeyFields()
{
    // The row code goes back to 1, the area to zero and the tenant to none; the act, tarla and
    // neighbours are kept.
    m_rand->setText(QStringLiteral("1"));
    m_nrParc->clear();
    m_nrCad->clear();
    m_blocF->clear();
    m_ha->setText(QStringLiteral("0"));
    m_ari->setText(QStringLiteral("0"));
    m_mp->setText(QStringLiteral("0"));
    showTenant(-1, QString());
}

void TParcelaAdd::setTitulars(const QStringList& titulars)
{
    m_titulari->setPlainText(titulars.join(u'\n'));
}

void TParcelaAdd::showParcel(const Parcel& p, const QString& tenantName)
{
    m_rand->setText(formatNumber(p.rand));
    m_act->setEditText(p.act);
    m_nrAct->setText(p.actNumber);
    // An invalid date shows as blank.
    m_dataElib->setDate(p.actDate.isValid() ? p.actDate : kDayZero);
    setTitulars(p.titulars);
    m_mentiuni->setPlainText(p.mentions.trimmed());
    m_tarla->setEditText(p.tarla);
    m_nrTarla->setText(p.tarlaNumber);
    m_nrParc->setText(p.parcelNumber);
    m_nrCad->setText(p.cadastral);
    m_blocF->setText(p.block);
    // Index 1 is EXTRAVILAN; input maps it back the same way.
    m_incadrare->setCurrentIndex(p.extravilan() ? 1 : 0);
    // Categories are stored from 1, the combo counts from 0. For example, category 3 selects index
    // 2; 0 or less selects the first entry, and a value past the list selects the last.
    m_categ->setCurrentIndex(qBound(0, p.category - 1, m_categ->count() - 1));
    const AreaParts parts = SplitArea(p.area());
    m_ha->setText(formatNumber(parts.hectares));
    m_ari->setText(formatNumber(parts.ares));
    m_mp->setText(formatNumber(parts.squareMetres));
    m_vecN->setText(p.north);
    m_vecE->setText(p.east);
    m_vecS->setText(p.south);
    m_vecV->setText(p.west);
    // The photo is kept so that a modified parcel still carries it when MemoreazaClick builds the
    // new record.
    m_photo = p.photo;
    showTenant(p.tenant, tenantName);
}

// The row code and tenant given here replace what showParcel put in. The photo is cleared only
// when adding, so a modification keeps the photo loaded by showParcel.
bool TParcelaAdd::ShowParcelDialog(bool modify, qint64 owner, int year, const QList<qint64>& usedRands,
                                   qint64 rand, qint64 tenant, const QString& tenantName,
                                   const Submit& submit, Parcel* parcel)
{
    m_title->setText(modify ? QStringLiteral("Modificare parcela") : QStringLiteral("Adaugare parcela"));
    m_dialogHousehold = owner;
    m_year = year;
    m_usedRands = usedRands;
    m_submit = submit;
    if (!modify) {
        m_photo.clear();
    }
    m_rand->setText(formatNumber(rand));
    showTenant(tenant, tenantName);
    m_act->setFocus();
    const bool stored = exec() == QDialog::Accepted;
    // Dropping the callback after exec makes a later MemoreazaClick return at once.
    m_submit = nullptr;
    // The parcel is copied out only when the dialog was accepted.
    if (stored && parcel) {
        *parcel = m_stored;
    }
    return stored;
}

ParcelInput TParcelaAdd::input() const
{
    ParcelInput in;
    in.rand = m_rand->text();
    in.act = m_act->currentText();
    in.actNumber = m_nrAct->text();
    in.date = m_dataElib->date();
    // One titular per line, as the label above the field asks.
    in.titulars = m_titulari->toPlainText().split(u'\n');
    in.mentions = m_mentiuni->toPlainText();
    in.tarla = m_tarla->currentText();
    in.extravilan = m_incadrare->currentIndex() == 1;
    in.tarlaNumber = m_nrTarla->text();
    in.parcelNumber = m_nrParc->text();
    in.cadastral = m_nrCad->text();
    in.block = m_blocF->text();
    // Converts back to the 1-based category.
    in.category = m_categ->currentIndex() + 1;
    in.hectares = m_ha->value();
    in.ares = m_ari->value();
    in.squareMetres = m_mp->value();
    in.north = m_vecN->text();
    in.east = m_vecE->text();
    in.south = m_vecS->text();
    in.west = m_vecV->text();
    // -1 means no tenant.
    in.tenant = m_tenantId;
    return in;
}

void TParcelaAdd::MemoreazaClick()
{
    if (!m_submit) {
        return;
    }
    Parcel parcel;
    parcel.idid = m_dialogHousehold;
    parcel.year = m_year;
    parcel.photo = m_photo;
    const ParcelInput typed = input();
    // CheckParcel fills the parcel from the typed fields, checked against the row codes already in
    // use. The submit callback runs only when that check succeeds; otherwise its result is the one
    // reported.
    const common::CommandResult checked = CheckParcel(typed, m_usedRands, &parcel);
    const common::CommandResult result = checked.done() ? m_submit(parcel) : checked;
    if (result.done()) {
        m_stored = parcel;
        accept();
        return;
    }
    common::ui::ShowNotice(m_feedback, result.notice, this);
    const QString& control = result.notice.control;
    // The notice names a control by object name, such as "Rand" or "Ha" set in build, and focus
    // moves to that field. An empty or unknown name leaves the focus where it is.
    if (QWidget* field = control.isEmpty() ? nullptr : findChild<QWidget*>(control)) {
        field->setFocus();
    }
}

void TParcelaAdd::AlegeClick()
{
    qint64 chosen = -1;
    QString name;
    // Without a search function, or when the search is cancelled, the tenant shown stays as it
    // was.
    if (!m_tenantSearch || !m_tenantSearch(&chosen, &name)) {
        return;
    }
    // The chosen tenant is checked against the parcel's household; when refused, the notice is
    // shown and the tenant is not changed.
    const common::CommandResult checked = CheckTenant(m_dialogHousehold, chosen);
    if (!checked.done()) {
        common::ui::ShowNotice(m_feedback, checked.notice, this);
        return;
    }
    showTenant(chosen, name);
}

void TParcelaAdd::StergeArendasClick()
{
    showTenant(-1, QString());
}

void TParcelaAdd::showTenant(qint64 tenant, const QString& name)
{
    m_tenantId = tenant;
    // A negative id shows "* nearendat *".
    m_arendas->setText(tenant < 0 ? NoTenantText() : name);
}

bool TParcelaAdd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Return and keypad Enter move the focus. Returning true consumes the key, so the
        // dialog never sees it as a press of a default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace chapters::ui
