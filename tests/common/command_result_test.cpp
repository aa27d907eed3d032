#include "common/command_result.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Two subsystems' questions, numbered alike.
enum class Asked
{
    First,
    Second,
    Last = 40, // past what a 32-bit mask could hold
};
enum class Other
{
    First,
};

} // namespace

template <> inline constexpr bool common::IsQuestionEnum<Asked> = true;
template <> inline constexpr bool common::IsQuestionEnum<Other> = true;

// The answers a command is run again with.
class CommandResultTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersKeepEveryQuestionApart()
    {
        common::Answers answers{Asked::First};
        answers.give(Asked::Last, false);
        QVERIFY(answers.given(Asked::First) && answers.yes(Asked::First));
        QVERIFY(answers.given(Asked::Last) && !answers.yes(Asked::Last));
        QVERIFY(!answers.given(Asked::Second));
        // The same number in another enum is another question.
        QVERIFY(!answers.given(Other::First));
        answers.give(Other::First, false);
        QVERIFY(answers.yes(Asked::First));
        // A later answer to the same question replaces the earlier one.
        answers.give(Asked::Last, true);
        QVERIFY(answers.yes(Asked::Last));
    }

    void askCancelsOnNoUnlessTheClerkChooses()
    {
        const common::CommandResult asked =
            common::ask(Asked::Second, "Titlu", "Text?", common::KindConfirmare);
        QVERIFY(asked.isQuestion());
        QVERIFY(asked.question == Asked::Second);
        QVERIFY(!(asked.question == Other::First));
        QVERIFY(!asked.eitherAnswer);
        QCOMPARE(asked.notice.buttons, common::ButtonDa | common::ButtonNu);
        QCOMPARE(asked.notice.kind, common::KindConfirmare);
        const common::CommandResult chosen = common::choose(Asked::Second, "Titlu", "Text?");
        QVERIFY(chosen.isQuestion() && chosen.eitherAnswer);
    }
};

ZAVOK_TEST(CommandResultTest)
#include "command_result_test.moc"
