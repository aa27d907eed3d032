/*
 * Drives the certificate, certificate type, tariff and printout dialogs over a filled document
 * folder. Desk builds the folder and a scripted Feedback. The tests read the texts Feedback
 * recorded, the settings and counters the dialogs stored, and the files they wrote. Each dialog is
 * prepared before its controls are read, and nested modal windows are worked from a zero timer
 * queued before they open.
 */
#include "../document_fixture.h"
#include "common/ui/feedback.h"
#include "documents/certificate_types.h"
#include "documents/income_tariffs.h"
#include "documents/printout.h"
#include "documents/ui/certificate_dialog.h"
#include "documents/ui/certificate_type_dialog.h"
#include "documents/ui/printout_dialog.h"
#include "documents/ui/tariffs_dialog.h"
#include "store/identifiers.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace documents;
using namespace documents::ui;

namespace {

// Looks up a child of type T by object name; a missing one is reported by name and null is
// returned.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found) {
        qWarning("no control %s", name);
    }
    return found;
}

void click(QWidget* parent, const char* name)
{
    child<QPushButton>(parent, name)->click();
}

// Collects the text of every recorded message, in the order shown.
QStringList texts(const common::ui::Feedback& feedback)
{
    QStringList all;
    for (const common::ui::ShownMessage& m : feedback.shown()) {
        all << m.text;
    }
    return all;
}

// Each test builds its own Desk, so folders, counters and messages are not shared between tests.
struct Desk
{
    fixture::DocumentFolder f;
    common::ui::Feedback feedback;

    Desk()
    {
        feedback.setScripted(true);
        qputenv("ZAVOK_OPEN_LOG", f.dir.filePath("opened.log").toUtf8());
        f.fill();
    }

    // Built on each call from the fixture's place, a Temp folder inside it, a fixed machine label,
    // the fixture household and the year.
    CertificatePlace place() { return {f.where, f.dir.filePath("Temp"), "PC1 - grefier", f.idid, f.year}; }
};

} // namespace

// The certificate, type, tariff and printout windows, driven as a clerk
// drives them.
class DocumentWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void issueFromTheDialog()
    {
        Desk d;
        // One type serving "APIA" must exist so that prepare can preselect it; prepare then takes
        // the number from the NRADEV counter and the author from the machine setting.
        QVERIFY(CreateCertificateType(d.f.db, d.f.where, {"ADEVERINTA TEREN", "APIA", 0, {2, 3}}).done());
        store::SetNextId(d.f.where, "NRADEV", 124);
        store::WriteMachineSetting(d.f.where, "RAIntocmit", "Ana Rus");
        TAdeverintaF dialog(d.f.db, d.feedback);
        dialog.setOpenDocuments(false);
        dialog.prepare(d.place());
        QCOMPARE(child<QComboBox>(&dialog, "TipAdev")->currentText(), QStringLiteral("ADEVERINTA TEREN"));
        QCOMPARE(child<QLineEdit>(&dialog, "Serveste")->text(), QStringLiteral("APIA"));
        QCOMPARE(child<QLineEdit>(&dialog, "NrAdev")->text(), QStringLiteral("124"));
        QCOMPARE(child<QComboBox>(&dialog, "Titular")->currentText(), QStringLiteral("POPESCU I. ION"));
        QCOMPARE(child<QComboBox>(&dialog, "Titular")->count(), 2);
        QCOMPARE(child<QLineEdit>(&dialog, "Intocmit")->text(), QStringLiteral("Ana Rus"));
        // only a written certificate takes its number
        QCOMPARE(store::PeekId(d.f.where, "NRADEV"), qint64(124));

        // The typed number 125 is used, and after writing the counter moves to 126: one past the
        // number written, not past 124.
        child<QLineEdit>(&dialog, "NrAdev")->setText("125");
        click(&dialog, "ListButon");
        QVERIFY2(QFile::exists(dialog.lastDocument()), qPrintable(texts(d.feedback).join("|")));
        QCOMPARE(store::PeekId(d.f.where, "NRADEV"), qint64(126));

        // Without an author the certificate is refused with a message; finish then stores the
        // empty author, so the machine setting becomes empty.
        child<QLineEdit>(&dialog, "Intocmit")->clear();
        click(&dialog, "ListButon");
        QCOMPARE(texts(d.feedback).last(), QStringLiteral("Cum va cheama?"));
        dialog.finish();
        QCOMPARE(store::ReadMachineSetting(d.f.where, "RAIntocmit"), QString());
    }

    void newTypeAndDelete()
    {
        Desk d;
        TAdeverintaF dialog(d.f.db, d.feedback);
        dialog.setOpenDocuments(false);
        dialog.prepare(d.place());
        // With no type defined, Button3 is refused.
        click(&dialog, "Button3");
        QCOMPARE(texts(d.feedback).last(), QStringLiteral("Nu aveti niciun model definit!"));

        TDefAdev& type = dialog.typeDialog();
        // Queued on the type dialog's context before AddModelButClick opens it; the first MemoBut
        // click, still without a name, must be refused and leave the dialog open.
        QTimer::singleShot(0, &type, [&type] {
            click(&type, "MemoBut"); // no name yet: refused, stays open
            child<QLineEdit>(&type, "Denumire")->setText("cu taxa");
            child<QLineEdit>(&type, "Taxa")->setText("0.50");
            child<QLineEdit>(&type, "Serveste")->setText("banca");
            child<QCheckBox>(&type, "Capitol22")->setChecked(true);
            click(&type, "MemoBut");
        });
        // Returns once the type dialog closes; the new type is then selected, stored upper-case,
        // and its serving text copied into the dialog.
        dialog.AddModelButClick();
        QVERIFY(texts(d.feedback).contains("Nu ati scris Denumirea Adeverintei!"));
        QCOMPARE(texts(d.feedback).last(), QStringLiteral("Puteti aranja putin modelul de aici!"));
        QCOMPARE(child<QComboBox>(&dialog, "TipAdev")->currentText(), QStringLiteral("CU TAXA"));
        QCOMPARE(child<QLineEdit>(&dialog, "Serveste")->text(), QStringLiteral("banca"));
        QList<CertificateType> types;
        QVERIFY(LoadCertificateTypes(d.f.db, &types));
        QCOMPARE(types.size(), 1);
        // Reads the type's model file, or empty bytes if it cannot be opened, so the contains
        // checks fail instead of crashing.
        const QByteArray model = [&] {
            QFile file(TypeModelFile(d.f.dir.path(), types.first().id));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The test expects the 0.50 tax in the model text, and the Capitol22 box to add the "Venit
        // anual" line with its [Venit] marker.
        QVERIFY(model.contains("Incasat taxa de timbru 0.50 lei"));
        QVERIFY(model.contains("Venit anual: [Venit]"));

        // The Da answer confirms the delete; the second delete, with no type left, is refused.
        d.feedback.queueAnswers({common::ResultDa});
        click(&dialog, "Button2");
        QVERIFY(texts(d.feedback).contains("Doriti sa stergeti adeverinta CU TAXA ?"));
        QCOMPARE(child<QComboBox>(&dialog, "TipAdev")->count(), 0);
        click(&dialog, "Button2");
        QCOMPARE(texts(d.feedback).last(), QStringLiteral("Nu mai aveti ce sterge!"));

        // BitBtn1 still writes an RTF document when no type is left.
        click(&dialog, "BitBtn1");
        QVERIFY(dialog.lastDocument().endsWith(".rtf"));
        QVERIFY(QFile::exists(dialog.lastDocument()));
    }

    void tariffs()
    {
        Desk d;
        TVenituriF dialog(d.feedback);
        dialog.setPlace(d.f.where);
        // A new folder has no tariffs, so the fields start empty.
        dialog.LoadTariffs();
        QCOMPARE(child<QLineEdit>(&dialog, "TI1")->text(), QString());
        child<QLineEdit>(&dialog, "HCL")->setText("hcl 12/2011");
        child<QLineEdit>(&dialog, "TI1")->setText("100.5");
        child<QLineEdit>(&dialog, "A6")->setText("25");
        click(&dialog, "MemoBut");
        const IncomeTariffs t = LoadTariffs(d.f.where);
        // HCL is stored upper-case. Amounts are kept as whole numbers at ten thousand per unit, so
        // 100.5 becomes 1005000 and 25 becomes 250000; TI1 maps to intra[0] and A6 to perHead[5].
        QCOMPARE(t.hcl, QStringLiteral("HCL 12/2011"));
        QCOMPARE(t.intra[0], qint64(1005000));
        QCOMPARE(t.perHead[5], qint64(250000));
        dialog.LoadTariffs();
        // Reloading shows 100.5, the stored value divided back.
        QCOMPARE(child<QLineEdit>(&dialog, "TI1")->text(), QStringLiteral("100.5"));
    }

    void printout()
    {
        Desk d;
        TSelRAL dialog(d.f.db, d.feedback);
        dialog.setOpenDocuments(false);
        dialog.prepare(d.f.where, d.f.year);
        // prepare fills the locality, the volume and a continuation row of 15 from the fixture.
        QCOMPARE(child<QComboBox>(&dialog, "LocalitC")->currentText(), QStringLiteral("Valea Mare"));
        QCOMPARE(child<QComboBox>(&dialog, "VolumC")->currentText(), QStringLiteral("3"));
        QCOMPARE(child<QLineEdit>(&dialog, "Alonja1")->text(), QStringLiteral("15"));
        // Position 0 is refused as invalid and 9 as not present; the dialog stays rejected after
        // both.
        child<QLineEdit>(&dialog, "Pozitia0")->setText("0");
        click(&dialog, "MemoBut");
        QCOMPARE(texts(d.feedback).last(), QStringLiteral("Pozitia aleasa este aiurea!"));
        child<QLineEdit>(&dialog, "Pozitia0")->setText("9");
        click(&dialog, "MemoBut");
        QCOMPARE(texts(d.feedback).last(), QStringLiteral("Nu exista Pozitia aleasa!"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // An existing position, with continuation row 10 and the two-page box checked, accepts the
        // dialog and stores 10 as the continuation row.
        child<QLineEdit>(&dialog, "Pozitia0")->setText("7");
        child<QLineEdit>(&dialog, "Alonja1")->setText("10");
        child<QCheckBox>(&dialog, "List2Pag")->setChecked(true);
        click(&dialog, "MemoBut");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString out = d.f.dir.filePath("out");
        QDir().mkpath(out);
        // The document is written in out; it must contain the holder's name and neither CAPITOLUL
        // XII nor Cap. 12.
        const QString document = dialog.PrintPosition({out, d.f.dir.path(), out});
        QVERIFY(QFile::exists(document));
        QCOMPARE(ContinuationRow(d.f.where), 10);
        QFile file(document);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray doc = file.readAll();
        QVERIFY(doc.contains("POPESCU I. ION"));
        QVERIFY(!doc.contains("CAPITOLUL XII") && !doc.contains("Cap. 12"));
    }
};

ZAVOK_TEST(DocumentWindowsTest)
#include "document_windows_test.moc"
