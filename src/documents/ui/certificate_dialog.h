#pragma once

#include "documents/certificate_types.h"
#include "store/settings.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace dbase {
class Database;
}
namespace common::ui {
class Feedback;
}

namespace documents::ui {

class TDefAdev;
class TVenituriF;

// Where the certificate dialog works and for whom.
struct CertificatePlace
{
    store::SettingsLocation where;
    QString tempFolder; // the machine's Temp folder
    QString userTag;
    qint64 idid = 0;
    int year = 0;
};

// "Adeverinte": issuing a certificate of the household under the register
// window's cursor, and the certificate types and tariffs behind it.
class TAdeverintaF : public QDialog
{
    Q_OBJECT

public:
    TAdeverintaF(dbase::Database& db, common::ui::Feedback& feedback, QWidget* parent = nullptr);
    ~TAdeverintaF() override;

    // Fills the dialog for the household and shows it modally.
    void ShowCertificates(const CertificatePlace& place);
    // Prepares the dialog without showing it (what ShowCertificates does
    // first); the closing work is in `finish`.
    void prepare(const CertificatePlace& place);
    void finish();

    // Whether "&Listeaza" opens the document it wrote (tests turn it off).
    void setOpenDocuments(bool open) { m_openDocuments = open; }
    QString lastDocument() const { return m_lastDocument; }
    TDefAdev& typeDialog() { return *m_typeDialog; }
    TVenituriF& tariffsDialog() { return *m_tariffs; }

    void ListButonClick();
    void AddModelButClick();
    void Button2Click(); // "&Sterge Modelul"
    void Button3Click(); // "&Aranjare Model"
    void Button1Click(); // "&Tarife Venituri anuale"
    void BitBtn1Click(); // "A&jutor"

private:
    void TipAdevChange();
    void reloadTypes(const QString& select);

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    CertificatePlace m_place;
    QList<CertificateType> m_types;
    bool m_issued = false;
    bool m_openDocuments = true;
    QString m_lastDocument;

    QComboBox* m_tipAdev = nullptr;
    QLineEdit* m_nrAdev = nullptr;
    QDateEdit* m_dataAdev = nullptr;
    QLineEdit* m_nrChit = nullptr;
    QDateEdit* m_dataChit = nullptr;
    QComboBox* m_titular = nullptr;
    QComboBox* m_titular2 = nullptr;
    QComboBox* m_calitate = nullptr;
    QPlainTextEdit* m_alteMentiuni = nullptr;
    QLineEdit* m_serveste = nullptr;
    QLineEdit* m_intocmit = nullptr;
    QWidget* m_arrange = nullptr;
    TDefAdev* m_typeDialog = nullptr;
    TVenituriF* m_tariffs = nullptr;
};

} // namespace documents::ui
