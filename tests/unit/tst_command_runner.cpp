/*
 * Checks ProcessCommandRunner, which runs a program directly with an argument list, and
 * CommandQueue, which passes commands to an inner runner one after another. The data tables cover
 * output split into lines, non-zero exits, error text with configuration values masked, a missing
 * program and a timeout. The queue test uses FakeCommandRunner, whose delay keeps each command
 * running long enough that any overlap would show in mostAtOnce.
 */
#include "fake_command_runner.h"
#include "platform/command_queue.h"
#include "platform/process_command_runner.h"
#include "support/task_outcome.h"

#include <QTest>

using namespace std::chrono_literals;

class TestCommandRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsTheProgramWithItsArguments_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QStringList>("lines");

        // No shell reads the arguments: nothing is expanded, split or run.
        QTest::newRow("arguments as they are")
            << Command {"printf", {"%s|", "a b", "$(echo no)", "*", ";true"}}
            << QStringList {"a b|$(echo no)|*|;true|"};
        // printf turns the escapes into line breaks; the carriage return before a newline is
        // dropped and the empty line between two newlines is kept, giving four lines.
        QTest::newRow("lines") << Command {"printf", {"one\\ntwo\\r\\n\\nlast"}}
                               << QStringList {"one", "two", "", "last"};
        // Standard input is empty: a command that reads it ends instead of waiting forever.
        QTest::newRow("reads standard input") << Command {"cat", {}} << QStringList {};
    }

    void runsTheProgramWithItsArguments()
    {
        QFETCH(Command, command);
        QFETCH(QStringList, lines);
        ProcessCommandRunner runner;

        const auto outcome = runTask(runner.run(command));

        QVERIFY(outcome->finished);
        QCOMPARE(outcome->errorText(), QString());
        QCOMPARE(*outcome->value, lines);
    }

    void failures_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("error");

        // The error keeps only the last non-blank line of standard error, trimmed: the first line
        // and the trailing empty line are left out.
        QTest::newRow("non-zero exit")
            << Command {"sh", {"-c", "echo first >&2; echo '  last line ' >&2; echo >&2; exit 3"}}
            << "CommandError: sh -c 'echo first >&2; echo '  last line ' >&2; echo >&2; exit 3' "
               "exited with status 3: last line";
        // A line quoting a PrivateKey setting and a key-like value must come back masked, as
        // (hidden) and (key hidden), not as written.
        QTest::newRow("configuration values in the error")
            << Command {"sh",
                   {"-c", "echo \"Line unrecognized: \\`PrivateKey=oops'; "
                          "key=aGVsbG8gd29ybGQgaGVsbG8gd29ybGQgaGVsbG8gd28=\" >&2; exit 1"}}
            << "CommandError: sh -c 'echo \"Line unrecognized: \\`PrivateKey=oops'; "
               "key=aGVsbG8gd29ybGQgaGVsbG8gd29ybGQgaGVsbG8gd28=\" >&2; exit 1' exited with "
               "status 1: Line unrecognized: `(hidden)'; key=(key hidden)";
        // failures compares by prefix, so whatever follows failed: in this row is not fixed by the
        // test.
        QTest::newRow("no such program") << Command {"korvane-no-such-program", {"x"}}
                                         << "CommandError: korvane-no-such-program x failed: ";
        QTest::newRow("no answer in time")
            << Command {"sleep", {"5"}} << "CommandError: sleep 5 failed: no answer within 300 ms";
    }

    void failures()
    {
        QFETCH(Command, command);
        QFETCH(QString, error);
        // A 300 ms limit makes the sleep row fail quickly, while the other rows end well within
        // it.
        ProcessCommandRunner runner(300ms);

        const auto outcome = runTask(runner.run(command));

        QVERIFY(outcome->finished);
        QVERIFY2(outcome->errorText().startsWith(error), qPrintable(outcome->errorText()));
    }

    void queueRunsOneCommandAtATimeInOrder()
    {
        FakeCommandRunner inner;
        inner.delay = 20ms;
        // inner.commands records the start order and mostAtOnce the highest number of commands
        // running together; with 20 ms per command, any overlap among the three queued runs would
        // raise it above 1.
        inner.failing = {QStringLiteral("first")};
        CommandQueue queue(inner);

        const auto first = startTask(queue.run({"first", {}}));
        const auto second = startTask(queue.run({"second", {}}));
        const auto third = startTask(queue.run({"third", {}}));
        QVERIFY(waitFor(first) && waitFor(second) && waitFor(third));

        QCOMPARE(inner.mostAtOnce, 1);
        QCOMPARE(inner.commands, (QStringList {"first", "second", "third"}));
        // A failed command hands the turn on like any other.
        QVERIFY(first->error);
        QVERIFY(!second->error && !third->error);
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_command_runner.moc"
