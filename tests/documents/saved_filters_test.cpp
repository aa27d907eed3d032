/*
 * Tests saved asset filters. ParseSavedFilter and SavedFilterText are checked on stored texts, and
 * SaveFilter, FindSavedFilter, LoadSavedFilters and DeleteSavedFilter on a fixture register's
 * settings. A text is a joining word followed by semicolon-separated conditions, each made of five
 * colon-separated fields, and every sound text must print back unchanged. Saving under an existing
 * name, and deleting, return a question until the answer is supplied, and names are found without
 * regard to case. Definitions sit in the FILTRE settings section under keys such as D1 and D2,
 * which the test writes directly to plant a damaged entry.
 */
#include "documents/saved_filters.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "store/settings.h"
#include "test_registry.h"

#include <QTest>

using documents::AssetCondition;
using documents::FilterQuestion;
using documents::SavedFilter;

// Saved filters of the lists by assets: kept as data beside the register,
// read back field by field and checked again; a stored text that is not a
// sound condition is refused, never run.
class SavedFiltersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBackOnlySoundDefinitions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("problem");
        // A condition's fields are chapter, row, a third field, minimum and a fifth bound. Sound
        // texts must parse and also print back exactly.
        QTest::newRow("two conditions, all") << "SI;2A:1:1:10000:0;7:1:1:20000:50000" << true << "";
        QTest::newRow("one is enough") << "SAU;9:44:1:10000:0" << true << "";
        QTest::newRow("no joining word") << "ORICE;9:44:1:10000:0" << false << "nu spune";
        QTest::newRow("no condition") << "SI" << false << "nu are nicio conditie";
        QTest::newRow("unknown chapter") << "SI;12:1:1:10000:0" << false << "conditia 1 nu se poate citi";
        // Each field must parse on its own, so text carrying SQL in a bound or in the chapter is
        // refused as unreadable.
        QTest::newRow("SQL in a bound") << "SI;2A:1:1:1 OR 1=1:0" << false << "conditia 1 nu se poate citi";
        QTest::newRow("SQL in the chapter")
            << "SI;2A) OR (1=1:1:1:1:0" << false << "conditia 1 nu se poate citi";
        QTest::newRow("negative bound") << "SI;2A:1:1:-5:0" << false << "conditia 1 nu se poate citi";
        // The row is checked against the rows its chapter has.
        QTest::newRow("row past the chapter") << "SI;3:99:1:10000:0" << false << "nu are randul 99";
        QTest::newRow("both bounds 0") << "SI;3:1:1:0:0" << false << "Nu ati specificat nicio valoare!";
        QTest::newRow("pieces with decimals") << "SI;9:1:1:25000:0" << false << "valoare intreaga";
        // One damaged later condition fails the whole text, and the message gives its number.
        QTest::newRow("second condition damaged") << "SI;3:1:1:10000:0;3:1" << false << "conditia 2";
    }

    void readsBackOnlySoundDefinitions()
    {
        QFETCH(QString, text);
        QFETCH(bool, sound);
        QFETCH(QString, problem);
        SavedFilter filter;
        QString why;
        QCOMPARE(documents::ParseSavedFilter(text, &filter, &why), sound);
        // For sound rows the expected problem is empty, which any why contains.
        QVERIFY2(why.contains(problem), qPrintable(why));
        if (sound) {
            // Printing back must reproduce the stored text, so parsing and printing agree on order
            // and format.
            QCOMPARE(documents::SavedFilterText(filter), text);
        }
    }

    void saveReplaceLoadDelete()
    {
        Register reg;
        // The name is stored trimmed, with inner spaces collapsed and double quotes turned into
        // single quotes, as the lookup below shows.
        const SavedFilter big{
            QStringLiteral("  Mari  \"proprietari\" "),
            true,
            {{QStringLiteral("2A"), 1, 1, 10000, 0}, {QStringLiteral("7"), 1, 1, 20000, 0}}};
        QVERIFY(documents::SaveFilter(reg.where, big, {}).done());
        QVERIFY(documents::SaveFilter(reg.where, {"Albinari", false, {{"8", 72, 1, 10000, 0}}}, {}).done());

        // the same name again asks before replacing; Nu keeps the old one
        const SavedFilter other{
            QStringLiteral("MARI 'PROPRIETARI'"), false, {{QStringLiteral("3"), 1, 1, 50000, 0}}};
        // This name differs only in case, so it counts as the same filter.
        const common::CommandResult asked = documents::SaveFilter(reg.where, other, {});
        QVERIFY(asked.isQuestion());
        QVERIFY(asked.question == common::QuestionId(FilterQuestion::ReplaceFilter));
        common::Answers no;
        no.give(FilterQuestion::ReplaceFilter, false);
        QCOMPARE(documents::SaveFilter(reg.where, other, no).status, common::CommandStatus::Cancelled);

        SavedFilter found;
        QString problem;
        // The lookup ignores case, and after the refusal the old filter is still there with both
        // of its conditions.
        QVERIFY2(documents::FindSavedFilter(reg.where, "mari 'proprietari'", &found, &problem),
                 qPrintable(problem));
        QCOMPARE(found.name, QStringLiteral("Mari 'proprietari'"));
        QVERIFY(found.anyCondition);
        QCOMPARE(found.conditions.size(), 2);
        QCOMPARE(found.conditions.at(1).chapter, QStringLiteral("7"));
        QCOMPARE(found.conditions.at(1).minimum, 20000);

        // Supplying the answer up front replaces the filter, and the stored name takes the new
        // spelling.
        QVERIFY(documents::SaveFilter(reg.where, other, {FilterQuestion::ReplaceFilter}).done());
        QVERIFY(documents::FindSavedFilter(reg.where, "Mari 'proprietari'", &found, &problem));
        QCOMPARE(found.conditions.size(), 1);
        QVERIFY(!found.anyCondition);

        QStringList names;
        for (const SavedFilter& f : documents::LoadSavedFilters(reg.where)) {
            names << f.name;
        }
        QCOMPARE(names, (QStringList{"Albinari", "MARI 'PROPRIETARI'"}));

        // a damaged entry is named, left out of the list and kept when others change
        QVERIFY(store::WriteSetting(reg.where, "FILTRE", "D2", "SI;2A:1:1:x:0"));
        // Albinari is left out of the list and named in the problem text.
        QVERIFY(documents::LoadSavedFilters(reg.where, &problem).size() == 1);
        QVERIFY2(problem.contains("Albinari"), qPrintable(problem));
        QVERIFY(!documents::FindSavedFilter(reg.where, "Albinari", &found, &problem));
        QVERIFY2(problem.contains("deteriorat"), qPrintable(problem));

        // deleting asks first
        QVERIFY(documents::DeleteSavedFilter(reg.where, "mari 'proprietari'", {}).isQuestion());
        QVERIFY(documents::DeleteSavedFilter(reg.where, "mari 'proprietari'", {FilterQuestion::DeleteFilter})
                    .done());
        QVERIFY(!documents::FindSavedFilter(reg.where, "MARI 'PROPRIETARI'", &found, &problem));
        // After the delete, the damaged definition is read under D1, so the remaining entries move
        // up and keep their text.
        QCOMPARE(store::ReadSetting(reg.where, "FILTRE", "D1"), QStringLiteral("SI;2A:1:1:x:0"));
        // Deleting an unknown name fails even when the answer is given.
        QVERIFY(!documents::DeleteSavedFilter(reg.where, "nimic", {FilterQuestion::DeleteFilter}).done());
    }

    void refusesWhatCannotBeKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("conditions");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no name") << "   " << 1 << "Dati un nume filtrului!";
        // Forty-one characters, one past the limit that the message names.
        QTest::newRow("name too long") << QString(41, u'A') << 1 << "cel mult 40";
        QTest::newRow("no condition") << "Gol" << 0 << "Nu ati pus nicio conditie!";
    }

    void refusesWhatCannotBeKept()
    {
        QFETCH(QString, name);
        QFETCH(int, conditions);
        QFETCH(QString, problem);
        Register reg;
        SavedFilter filter{name, false, {}};
        for (int i = 0; i < conditions; ++i) {
            filter.conditions << AssetCondition{QStringLiteral("3"), 1, 1, 10000, 0};
        }
        const common::CommandResult result = documents::SaveFilter(reg.where, filter, {});
        QVERIFY(!result.done());
        QVERIFY2(result.notice.text.contains(problem), qPrintable(result.notice.text));
        // A refused save leaves nothing stored.
        QVERIFY(documents::LoadSavedFilters(reg.where).isEmpty());
    }
};

ZAVOK_TEST(SavedFiltersTest)
#include "saved_filters_test.moc"
