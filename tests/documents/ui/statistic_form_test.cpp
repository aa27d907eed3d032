/*
 * Checks TStatistica's MakeStatisticalForm, which shows no dialog, on a freshly created register
 * with its own folders instead of ReportDesk, since the form goes under the Temp folder of
 * windowsDir. Each data row ends with one titled message. A writable Temp gets RapStat0.rtf
 * written, returned and passed to the opener; a blocked one returns an empty path and opens
 * nothing.
 */
#include "common/ui/feedback.h"
#include "dbase/database.h"
#include "documents/ui/statistic_form.h"
#include "store/process_state.h"
#include "store/schema_setup.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using common::ui::Feedback;

// TStatistica: no dialog; the progress window runs, the form is written to
// the machine's Temp folder and opened, and a message names it; a form that
// cannot be written says why and opens nothing.
class StatisticFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOpensAndNamesTheForm_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        // A plain file named Temp sits where the Temp folder would go, so the form cannot be
        // written there.
        QTest::newRow("Temp is a file") << false;
    }

    void writesOpensAndNamesTheForm()
    {
        QFETCH(bool, writable);
        QTemporaryDir home;
        dbase::Database db;
        store::ProcessState state;
        state.folders.programDir = home.path();
        state.folders.dataDir = QDir(home.path()).filePath("Data");
        state.folders.windowsDir = QDir(home.path()).filePath("Windows");
        QVERIFY(QDir().mkpath(state.folders.dataDir));
        QVERIFY(QDir().mkpath(state.folders.windowsDir));
        if (!writable) {
            QFile blocker(QDir(state.folders.windowsDir).filePath("Temp"));
            // Opening for writing creates the empty file; it closes when blocker leaves this
            // block.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(db.open(state.folders.dataDir));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        Feedback feedback;
        feedback.setScripted(true);
        QStringList opened;
        // The opener only records paths, so nothing is launched.
        documents::ui::TStatistica form(
            db, feedback, state, [] { return 2012; }, [&opened](const QString& path) { opened << path; });

        const QString written = form.MakeStatisticalForm();
        QCOMPARE(feedback.shown().size(), 1);
        const common::ui::ShownMessage& message = feedback.shown().first();
        QCOMPARE(message.title, QStringLiteral("Raport Statistic"));
        if (writable) {
            const QString expected = QDir(state.folders.windowsDir).filePath("Temp/RapStat0.rtf");
            QCOMPARE(written, expected);
            QCOMPARE(opened, QStringList{expected});
            QCOMPARE(message.text,
                     "Formularul R.AGR. a fost scris in\r" + QDir::toNativeSeparators(expected));
            QVERIFY(QFile::exists(expected));
        } else {
            QVERIFY(written.isEmpty());
            QVERIFY(opened.isEmpty());
            // Only the start of the refusal is fixed; the full text is printed if the check fails.
            QVERIFY2(message.text.startsWith("Nu am voie sa scriu in"), qPrintable(message.text));
        }
    }
};

ZAVOK_TEST(StatisticFormTest)
#include "statistic_form_test.moc"
