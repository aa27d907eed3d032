#pragma once

#include "chapters/parcel_commands.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace common::ui {
class Feedback;
class TNumericF;
} // namespace common::ui

namespace chapters::ui {

// "Identificarea pe parcele": one parcel of Cap.2b, added or changed. The
// fields keep what the last parcel of the same household had, so that its
// next parcel starts from them.
class TParcelaAdd : public QDialog
{
    Q_OBJECT
public:
    // Writes the checked parcel ("&Memoreaza"); the dialog closes when it
    // is done and stays open on a refusal.
    using Submit = std::function<common::CommandResult(const Parcel& parcel)>;
    // "Alege": the tenant chosen through the person search; false when none.
    using TenantSearch = std::function<bool(qint64* idid, QString* name)>;

    explicit TParcelaAdd(common::ui::Feedback& feedback, QWidget* parent = nullptr);
    ~TParcelaAdd() override;

    void setTenantSearch(TenantSearch search) { m_tenantSearch = std::move(search); }

    // The suggestions of Act and Tarla, and the categories (the first one
    // selected).
    void FillParcelLists(const QStringList& acts, const QStringList& tarlas);
    // Every field empty ("&Goleste casutele").
    void ClearParcelDialog();
    // RAND 1, the parcel's own numbers and area emptied, no tenant.
    void ClearParcelKeyFields();
    void setTitulars(const QStringList& titulars);
    // The fields of a stored parcel, for "&Modifica parcela".
    void showParcel(const Parcel& parcel, const QString& tenantName);

    // ShowParcelDialog: the title, the owner, the RANDs of its other
    // parcels, the RAND shown and the tenant; then modally. True once the
    // parcel was written; *parcel is what was written.
    bool ShowParcelDialog(bool modify, qint64 owner, int year, const QList<qint64>& usedRands, qint64 rand,
                          qint64 tenant, const QString& tenantName, const Submit& submit,
                          Parcel* parcel = nullptr);

    // The owner household of the dialog's last use (-1 before any).
    qint64 DialogHousehold() const { return m_dialogHousehold; }
    ParcelInput input() const;

public Q_SLOTS:
    void MemoreazaClick();
    void AlegeClick();
    void StergeArendasClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showTenant(qint64 tenant, const QString& name);

    common::ui::Feedback& m_feedback;
    TenantSearch m_tenantSearch;
    Submit m_submit;
    qint64 m_dialogHousehold = -1;
    qint64 m_tenantId = -1;
    QList<qint64> m_usedRands;
    int m_year = 0;
    QString m_photo;
    Parcel m_stored;

    QLabel* m_title = nullptr;
    common::ui::TNumericF* m_rand = nullptr;
    QComboBox* m_act = nullptr;
    QLineEdit* m_nrAct = nullptr;
    QDateEdit* m_dataElib = nullptr;
    QPlainTextEdit* m_titulari = nullptr;
    QPlainTextEdit* m_mentiuni = nullptr;
    QComboBox* m_tarla = nullptr;
    QComboBox* m_incadrare = nullptr;
    QLineEdit* m_nrTarla = nullptr;
    QLineEdit* m_nrParc = nullptr;
    QLineEdit* m_nrCad = nullptr;
    QLineEdit* m_blocF = nullptr;
    QComboBox* m_categ = nullptr;
    common::ui::TNumericF* m_ha = nullptr;
    common::ui::TNumericF* m_ari = nullptr;
    common::ui::TNumericF* m_mp = nullptr;
    QLineEdit* m_vecN = nullptr;
    QLineEdit* m_vecE = nullptr;
    QLineEdit* m_vecS = nullptr;
    QLineEdit* m_vecV = nullptr;
    QLabel* m_arendas = nullptr;
    QPushButton* m_alege = nullptr;
    QPushButton* m_sterge = nullptr;
    QPushButton* m_memoreaza = nullptr;
    QPushButton* m_inchide = nullptr;
    QPushButton* m_goleste = nullptr;
};

// The tenant label without a tenant.
QString NoTenantText();

} // namespace chapters::ui
