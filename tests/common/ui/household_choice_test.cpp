/*
 * Checks HouseholdChoice, which adds locality, type and volume combo boxes to a dialog according
 * to a bit mask, fills them from the Volume table and reports the selection. Each row builds three
 * volumes and picks entries as a clerk would. Some rows fill the lists again before reading back.
 * The test then compares what chosenLocality, chosenType and chosenVolume report, with '-'
 * standing for no choice.
 */
#include "../../dbase/fixture.h"
#include "common/ui/household_choice.h"
#include "test_registry.h"

#include <QComboBox>
#include <QDialog>

using common::ui::HouseholdChoice;

namespace {

// Volume 1 of ARINI (type 1), volume 7 of VALEA (type 2), volume 2 of
// ARINI (type 3).
void makeVolumes(dbase::Database& db)
{
    using dbase::FieldSpec;
    QVERIFY2(db.createTable("Volume", {FieldSpec::number("IDVOL", 10), FieldSpec::text("LOCALIT", 40),
                                       FieldSpec::number("TIPRA", 2), FieldSpec::number("VOLUM", 6)}),
             qPrintable(db.lastError()));
    // ARINI appears twice and the volume numbers are stored as 1, 7, 2, so the lists must drop
    // duplicates and sort.
    QVERIFY(db.exec("INSERT INTO VOLUME VALUES (1, 'ARINI', 1, 1), (2, 'VALEA', 2, 7), (3, 'ARINI', 3, 2)"));
}

QStringList entries(const QComboBox* combo)
{
    QStringList items;
    // A null combo, one the mask left out, gives an empty list.
    for (int i = 0; combo && i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

} // namespace

// The locality, type and volume lists of the report dialogs: filled from
// the register behind "* indiferent *", which chooses nothing, and read back
// as the selection a report takes.
class HouseholdChoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesTheHouseholds_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("localityType");
        QTest::addColumn<QStringList>("picked"); // locality, type, volume as the clerk picks them
        QTest::addColumn<bool>("refilled");
        QTest::addColumn<QStringList>("localities");
        QTest::addColumn<QStringList>("chosen"); // locality, type, volume; "-" for nothing

        const int all = HouseholdChoice::Locality | HouseholdChoice::Type | HouseholdChoice::Volume;
        const QString any = QStringLiteral("* indiferent *");
        const QStringList everyLocality{any, "ARINI", "VALEA"};
        // With localityType 0 every locality is listed.
        QTest::newRow("nothing chosen")
            << all << 0 << QStringList{any, any, any} << false << everyLocality << QStringList{"-", "-", "-"};
        QTest::newRow("a locality") << all << 0 << QStringList{"VALEA", any, any} << false << everyLocality
                                    << QStringList{"VALEA", "-", "-"};
        QTest::newRow("a type and a volume")
            << all << 0 << QStringList{any, "2", "7"} << false << everyLocality << QStringList{"-", "2", "7"};
        // A second fill sets every list back to * indiferent *, so the earlier picks are lost.
        QTest::newRow("shown again: back on * indiferent *")
            << all << 0 << QStringList{"ARINI", "3", "1"} << true << everyLocality
            << QStringList{"-", "-", "-"};
        // localityType 2 lists only the locality that has a type 2 volume.
        QTest::newRow("localities of one type")
            << all << 2 << QStringList{"VALEA", any, any} << false << QStringList{any, "VALEA"}
            << QStringList{"VALEA", "-", "-"};
        // Only the locality list exists, so the empty picks for type and volume are never used.
        QTest::newRow("a locality list alone")
            << int(HouseholdChoice::Locality) << 0 << QStringList{"ARINI", "", ""} << false << everyLocality
            << QStringList{"ARINI", "-", "-"};
    }

    void choosesTheHouseholds()
    {
        QFETCH(int, parts);
        QFETCH(int, localityType);
        QFETCH(QStringList, picked);
        QFETCH(bool, refilled);
        QFETCH(QStringList, localities);
        QFETCH(QStringList, chosen);
        fixture::Folder f;
        makeVolumes(f.db);
        QDialog dialog;
        HouseholdChoice choice(&dialog, parts);
        // the dialogs and their tests find the lists by these names
        QCOMPARE(dialog.findChild<QComboBox*>("Localit"), choice.locality());
        QCOMPARE(dialog.findChild<QComboBox*>("TipRA"), choice.type());
        QCOMPARE(dialog.findChild<QComboBox*>("Volum"), choice.volume());
        // A part left out of the mask has no combo box.
        QCOMPARE(bool(choice.type()), bool(parts & HouseholdChoice::Type));

        choice.fill(f.db, localityType);
        QCOMPARE(entries(choice.locality()), localities);
        if (choice.type()) {
            // The type list is fixed at 1 to 4, including 4, which no volume has.
            QCOMPARE(entries(choice.type()), (QStringList{"* indiferent *", "1", "2", "3", "4"}));
        }
        if (choice.volume()) {
            // Volume numbers are listed in ascending order after the * indiferent * entry.
            QCOMPARE(entries(choice.volume()), (QStringList{"* indiferent *", "1", "2", "7"}));
        }
        const QList<QComboBox*> lists{choice.locality(), choice.type(), choice.volume()};
        for (int i = 0; i < lists.size(); ++i) {
            if (lists[i]) {
                lists[i]->setCurrentText(picked[i]);
                // On a non-editable combo setCurrentText only selects an existing entry, so this
                // check fails if the picked text is not listed.
                QCOMPARE(lists[i]->currentText(), picked[i]);
            }
        }
        if (refilled) {
            choice.fill(f.db, localityType);
        }
        // Turns an empty result into '-' and a set one into text: a QString value is used as is,
        // the others go through QString::number.
        const auto shown = [](const auto& value) {
            if (!value) {
                return QStringLiteral("-");
            }
            if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>) {
                return *value;
            } else {
                return QString::number(*value);
            }
        };
        QCOMPARE((QStringList{shown(choice.chosenLocality()), shown(choice.chosenType()),
                              shown(choice.chosenVolume())}),
                 chosen);
    }
};

ZAVOK_TEST(HouseholdChoiceTest)
#include "household_choice_test.moc"
