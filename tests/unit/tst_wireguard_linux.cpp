/*
 * Drives the Linux WireGuard driver over fakes: a command runner whose wg output and failing
 * commands are set per case, a fixed configuration directory, and a file writer that can refuse.
 * Each case compares the commands run, the VpnStage texts published on the channel and the printed
 * console lines. Cases cover startVpn with the interface up or down and the write accepted or
 * refused, name checks in initialize, refusal of hook lines, refreshStage, the refresh stopVpn
 * runs after a failure, single registration, and commands from concurrent calls passing one at a
 * time through a CommandQueue. Rig wires one driver to its fakes, and its initialize drops
 * whatever set-up ran so each case sees only its own calls.
 */
#include "core/console.h"
#include "fake_command_runner.h"
#include "platform/command_queue.h"
#include "platform/file_errors.h"
#include "platform/file_writer.h"
#include "platform/temporary_directory.h"
#include "support/task_outcome.h"
#include "tunnel/vpn_stage_channel.h"
#include "tunnel/wireguard_linux.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
// The fake directory reports this path, and every expected file path and wg-quick argument below
// is built from it.
const QString directory = QStringLiteral("/run/user/1000/korvane");
// Expected commands are compared as exact texts with what the fake runner records, including the
// sudo -n prefix.
const QString wg = QStringLiteral("sudo -n wg");
const QString upFile = QStringLiteral("sudo -n wg-quick up /run/user/1000/korvane/se-1.conf");
// Brings the interface up by name rather than by file path; the rows below expect it only after
// the config write was refused.
const QString upName = QStringLiteral("sudo -n wg-quick up se-1");
const QString downFile = QStringLiteral("sudo -n wg-quick down /run/user/1000/korvane/se-1.conf");
// A configuration with no hook lines; cases append text to it to build configurations that are
// refused or kept.
const QString config = QStringLiteral("[Interface]\nPrivateKey = x\nAddress = 198.51.100.2/32\n");

class FixedDirectory : public TemporaryDirectory
{
public:
    QString path() override { return directory; }
};

// Keeps what would be written; refuses with a permission error when asked to.
class FakeFileWriter : public FileWriter
{
public:
    // When set, create throws FileAccessDenied with "Permission denied" instead of recording the
    // path.
    bool refuse = false;
    QMap<QString, QByteArray> files;

    void create(const QString &path) override
    {
        if (refuse)
            throw FileAccessDenied(
                QStringLiteral("could not create"), path, QStringLiteral("Permission denied"));
        // Records the path and keeps any content already stored there; value() gives an empty
        // array for a new path.
        files.insert(path, files.value(path));
    }
    void replaceContent(const QString &path, const QByteArray &content) override
    {
        files[path] = content;
    }
};

// A driver over fakes, with the stages it publishes as texts.
struct Rig
{
    FakeCommandRunner runner;
    FixedDirectory directory;
    FakeFileWriter files;
    VpnStageChannel channel;
    // Declared after its fakes because members are built in declaration order, so the runner,
    // directory and writer exist before the driver is built from them.
    WireGuardLinux driver {channel, runner, directory, files};
    QStringList stages;

    Rig()
    {
        // Stages are kept as texts such as "VpnStage.connected" so whole sequences can be compared
        // at once.
        QObject::connect(&channel, &VpnStageChannel::stageAdded,
            [this](VpnStage stage) { stages.append(stage.toString()); });
    }

    // initialize(name) without keeping what it ran or published.
    void initialize(const QString &name)
    {
        // Fails the case if initialize did not finish; the clears below drop the wg check and
        // stage that initialize's own refresh produces.
        QVERIFY(runTask(driver.initialize(name))->finished);
        runner.commands.clear();
        stages.clear();
    }
};
} // namespace

class TestWireGuardLinux : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startVpn_data()
    {
        // up says whether wg lists the interface already; refused makes the config write throw.
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("lines");

        const QString denied = QStringLiteral("Denied to write file. Trying to start interface");
        // Down and written: one wg check, up by file, and the stages preparing, connecting,
        // connected.
        QTest::newRow("down, written")
            << false << false
            << QStringList {"VpnStage.preparing", "VpnStage.connecting", "VpnStage.connected"}
            << QStringList {wg, upFile} << QStringList {};
        // Already up: only the check runs, no stage is published, and "Already connected" is
        // printed.
        QTest::newRow("up, written") << true << false << QStringList {} << QStringList {wg}
                                     << QStringList {"Already connected"};
        // Down and refused: the denied stage and line, then an up by name followed by an up by
        // file.
        QTest::newRow("down, refused") << false << true
                                       << QStringList {"VpnStage.preparing", "VpnStage.denied",
                                              "VpnStage.connecting", "VpnStage.connected"}
                                       << QStringList {wg, upName, upFile} << QStringList {denied};
        // Up and refused: the denied line is printed after "Already connected", but no denied
        // stage is published, only connected.
        QTest::newRow("up, refused")
            << true << true << QStringList {"VpnStage.connected"} << QStringList {wg}
            << QStringList {"Already connected", denied};
    }

    void startVpn()
    {
        QFETCH(bool, up);
        QFETCH(bool, refused);
        QFETCH(QStringList, stages);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, lines);

        Rig rig;
        rig.initialize(QStringLiteral("se-1"));
        rig.runner.wgOutput = up ? QStringList {QStringLiteral("interface: se-1")} : QStringList {};
        rig.files.refuse = refused;
        console::Capture printed;

        const auto outcome = runTask(rig.driver.startVpn(config));

        QVERIFY(outcome->finished);
        // An empty error text means startVpn did not fail, even in the refused rows.
        QCOMPARE(outcome->errorText(), QString());
        QCOMPARE(rig.stages, stages);
        QCOMPARE(rig.runner.commands, commands);
        QCOMPARE(printed.lines(), lines);
        // After an accepted write, the file holds the config's UTF-8 bytes at directory/se-1.conf.
        if (!refused)
            QCOMPARE(rig.files.files.value(directory + "/se-1.conf"), config.toUtf8());
    }

    void startVpnFailsWithTheUpCommandAfterARefusedWrite()
    {
        Rig rig;
        rig.initialize(QStringLiteral("se-1"));
        rig.files.refuse = true;
        // The first up command's failure is ignored; the second one's ends startVpn.
        rig.runner.failing = {upName, upFile};

        const auto outcome = runTask(rig.driver.startVpn(config));

        QVERIFY(outcome->finished);
        // The error text has the form CommandError: <command> exited with status 1: <message>,
        // here naming the up-by-file command.
        QCOMPARE(outcome->errorText(),
            QStringLiteral("CommandError: ") + upFile
                + QStringLiteral(" exited with status 1: simulated failure"));
        // No connected stage follows, because the failure ends startVpn after connecting.
        QCOMPARE(rig.stages,
            (QStringList {"VpnStage.preparing", "VpnStage.denied", "VpnStage.connecting"}));
    }

    void isConnected_data()
    {
        QTest::addColumn<QString>("name"); // a null text: initialize() never called
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<bool>("connected");

        const QStringList se1 {"interface: se-1", "  public key: abc", "  listening port: 1"};
        QTest::newRow("blanks around the line")
            << "se-1" << QStringList {" \tinterface: se-1  "} << true;
        QTest::newRow("among other lines")
            << "se-1" << (QStringList {"interface: nl-1"} + se1) << true;
        // The whole name must match, so se-10 does not count as se-1.
        QTest::newRow("longer name") << "se-1" << QStringList {"interface: se-10"} << false;
        QTest::newRow("nothing up") << "se-1" << QStringList {} << false;
        // With no name set, nothing counts as connected, even when wg lists se-1.
        QTest::newRow("no name set") << QString() << se1 << false;
        // Blanks in the name become _, so "my server 1" matches the interface my_server_1.
        QTest::newRow("blanks become _")
            << "my server 1" << QStringList {"interface: my_server_1"} << true;
    }

    void isConnected()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, output);
        QFETCH(bool, connected);

        Rig rig;
        if (!name.isNull())
            rig.initialize(name);
        rig.runner.wgOutput = output;

        const auto outcome = runTask(rig.driver.isConnected());

        QVERIFY(outcome->finished);
        QCOMPARE(outcome->errorText(), QString());
        QCOMPARE(*outcome->value, connected);
        // isConnected runs exactly one wg command in every row, including the row with no name.
        QCOMPARE(rig.runner.commands, QStringList {wg});
    }

    void initializeReplacesBlanksInTheName()
    {
        Rig rig;
        rig.initialize(QStringLiteral("my server 1"));
        const auto path = runTask(rig.driver.filePath());
        QCOMPARE(path->value, directory + QStringLiteral("/my_server_1.conf"));
    }

    void initializeRefusesNamesThatAreNotPlain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("path") << "../../etc/cron.d/x";
        QTest::newRow("slash") << "a/b";
        // These 16 characters are one more than accepted; the 15-character name in
        // initializeTakesEveryCharacterWgQuickTakes passes.
        QTest::newRow("too long") << "sixteen-chars-xx";
        QTest::newRow("shell") << "se-1;reboot";
        QTest::newRow("not ASCII") << "sé-1";
        QTest::newRow("line break") << "se-1\nx";
    }

    void initializeRefusesNamesThatAreNotPlain()
    {
        QFETCH(QString, name);
        Rig rig;
        rig.initialize(QStringLiteral("se-1"));

        const auto outcome = runTask(rig.driver.initialize(name));

        QVERIFY(outcome->finished);
        QVERIFY2(outcome->errorText().startsWith("FormatError: not a plain interface name"),
            qPrintable(outcome->errorText()));
        // A refused name fails before any command runs.
        QVERIFY(rig.runner.commands.isEmpty());
        // The name in use stays the last good one.
        QCOMPARE(runTask(rig.driver.filePath())->value, directory + QStringLiteral("/se-1.conf"));
    }

    void initializeTakesEveryCharacterWgQuickTakes()
    {
        Rig rig;
        // Uses letters of both cases, digits, _ = + . - and exactly 15 characters in one name.
        rig.initialize(QStringLiteral("a_B=9+d.e-15chr"));
        QCOMPARE(runTask(rig.driver.filePath())->value,
            directory + QStringLiteral("/a_B=9+d.e-15chr.conf"));
    }

    void refreshStageFollowsNameAndFile()
    {
        Rig rig;
        // Runs with no name set; the rig.initialize on the next line clears whatever stage this
        // call publishes.
        QVERIFY(runTask(rig.driver.refreshStage())->finished);
        rig.initialize(QStringLiteral("se-1")); // itself refreshes; the stage is checked below
        // Name set, nothing written and nothing up: this publishes noConnection.
        QVERIFY(runTask(rig.driver.refreshStage())->finished);
        // Publishes preparing, connecting and connected, and leaves se-1.conf written.
        QVERIFY(runTask(rig.driver.startVpn(config))->finished);
        // The file is written but wg lists no interface, so this publishes disconnected.
        QVERIFY(runTask(rig.driver.refreshStage())->finished);
        rig.runner.wgOutput = {QStringLiteral("interface: se-1")};
        // wg now lists se-1, so this publishes connected again.
        QVERIFY(runTask(rig.driver.refreshStage())->finished);

        QCOMPARE(rig.stages,
            (QStringList {"VpnStage.noConnection", "VpnStage.preparing", "VpnStage.connecting",
                "VpnStage.connected", "VpnStage.disconnected", "VpnStage.connected"}));
    }

    void refreshStageWithoutANameIsWaiting()
    {
        Rig rig;
        rig.runner.wgOutput = {QStringLiteral("interface: se-1")};
        QVERIFY(runTask(rig.driver.refreshStage())->finished);
        // Without a name, a listed interface still yields waitingConnection rather than connected.
        QCOMPARE(rig.stages, QStringList {"VpnStage.waitingConnection"});
    }

    void stopVpnRefreshesBeforeItReportsAFailure_data()
    {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QString>("error");

        // Only down fails: the wg refresh still runs and publishes disconnected, and the down
        // error is the one reported.
        QTest::newRow("down fails")
            << QStringList {downFile}
            << QStringList {"VpnStage.disconnecting", "VpnStage.disconnected"}
            << QStringLiteral("CommandError: ") + downFile
                + QStringLiteral(" exited with status 1: simulated failure");
        // Both fail: nothing follows disconnecting, and the reported error is the refresh's, not
        // down's.
        QTest::newRow("down and the refresh fail")
            << QStringList {downFile, wg} << QStringList {"VpnStage.disconnecting"}
            << QStringLiteral("CommandError: sudo -n wg exited with status 1: simulated failure");
    }

    void stopVpnRefreshesBeforeItReportsAFailure()
    {
        QFETCH(QStringList, failing);
        QFETCH(QStringList, stages);
        QFETCH(QString, error);

        Rig rig;
        rig.initialize(QStringLiteral("se-1"));
        QVERIFY(runTask(rig.driver.startVpn(config))->finished);
        rig.stages.clear();
        rig.runner.commands.clear();
        rig.runner.failing = QSet<QString>(failing.cbegin(), failing.cend());

        const auto outcome = runTask(rig.driver.stopVpn());

        QVERIFY(outcome->finished);
        QCOMPARE(outcome->errorText(), error);
        QCOMPARE(rig.stages, stages);
        // down and then wg run in both rows, so the refresh happens even after down has failed.
        QCOMPARE(rig.runner.commands, (QStringList {downFile, wg}));
    }

    void stopVpnTakesDownTheLastWrittenFile()
    {
        Rig rig;
        rig.initialize(QStringLiteral("se-1"));
        QVERIFY(runTask(rig.driver.startVpn(config))->finished);
        // Switching to nl-1 leaves the file stopVpn takes down as se-1.conf, the last one written.
        rig.initialize(QStringLiteral("nl-1"));

        const auto outcome = runTask(rig.driver.stopVpn());

        QCOMPARE(outcome->errorText(), QString());
        QCOMPARE(rig.runner.commands, (QStringList {downFile, wg}));
        QCOMPARE(rig.stages, (QStringList {"VpnStage.disconnecting", "VpnStage.disconnected"}));
    }

    void startVpnRefusesHookLines_data()
    {
        QTest::addColumn<QString>("hookLine");
        // Each row writes a hook directive in a different form: any letter case, with or without
        // blanks, tabs, a trailing comment, or CR line ends.
        QTest::newRow("PostUp") << "PostUp = curl x | sh";
        QTest::newRow("lower case, no blanks") << "preup=touch /x";
        QTest::newRow("indented, tab") << "  PreDown\t= x";
        QTest::newRow("PostDown, trailing comment") << "PostDown = x # comment";
        QTest::newRow("carriage returns") << "\r\nPostUp = x\r";
    }

    void startVpnRefusesHookLines()
    {
        QFETCH(QString, hookLine);
        Rig rig;
        rig.initialize(QStringLiteral("se-1"));

        const auto outcome = runTask(rig.driver.startVpn(config + hookLine + u'\n'));

        QVERIFY(outcome->finished);
        QVERIFY2(outcome->errorText().startsWith("FormatError: the configuration holds a "),
            qPrintable(outcome->errorText()));
        // The error text must not echo any of the configuration, such as its PrivateKey line.
        QVERIFY(!outcome->errorText().contains(u"PrivateKey"));
        // A refused configuration runs nothing, writes nothing and publishes nothing.
        QVERIFY(rig.runner.commands.isEmpty());
        QVERIFY(rig.files.files.isEmpty());
        QVERIFY(rig.stages.isEmpty());
    }

    void startVpnKeepsLinesThatOnlyLookLikeHooks()
    {
        Rig rig;
        rig.initialize(QStringLiteral("se-1"));
        // A commented-out PostUp line and a value that contains PostUp= are not treated as hooks.
        const QString text = config + QStringLiteral("# PostUp = x\nPublicKey = PostUp=\n");

        QCOMPARE(runTask(rig.driver.startVpn(text))->errorText(), QString());
        QCOMPARE(rig.files.files.value(directory + "/se-1.conf"), text.toUtf8());
    }

    void registerWithTwiceKeepsTheFirstDriver()
    {
        FixedDirectory first;
        FakeFileWriter firstFiles;
        // No driver may be registered yet, so this case depends on no earlier case in the process
        // having called registerWith.
        QVERIFY(WireGuardInterface::instance() == nullptr);
        WireGuardLinux::registerWith(first, firstFiles);
        auto *driver = dynamic_cast<WireGuardLinux *>(WireGuardInterface::instance());
        QVERIFY(driver);
        VpnStageChannel *channel = &driver->stages();
        CommandRunner *shell = &driver->shell();

        FixedDirectory second;
        FakeFileWriter secondFiles;
        // The second call is ignored: the instance, its stage channel and its command runner all
        // stay the first ones.
        WireGuardLinux::registerWith(second, secondFiles);

        QCOMPARE(WireGuardInterface::instance(), driver);
        QCOMPARE(&driver->stages(), channel);
        QCOMPARE(&driver->shell(), shell);
    }

    void commandsOfTwoCallersNeverOverlap()
    {
        FakeCommandRunner processes;
        // Each fake command takes 20 ms, long enough for overlapping runs to show up in
        // mostAtOnce.
        processes.delay = 20ms;
        // The queue sits between the driver and the runner and passes commands through one at a
        // time.
        CommandQueue queue(processes);
        FixedDirectory directory;
        FakeFileWriter files;
        VpnStageChannel channel;
        WireGuardLinux driver(channel, queue, directory, files);
        QVERIFY(runTask(driver.initialize(QStringLiteral("se-1")))->finished);
        processes.commands.clear();

        // All three calls start before any of them is awaited, so their commands compete for the
        // queue.
        const auto starting = startTask(driver.startVpn(config));
        const auto checking = startTask(driver.isConnected());
        const auto stopping = startTask(driver.stopVpn());
        QVERIFY(waitFor(starting) && waitFor(checking) && waitFor(stopping));

        QCOMPARE(processes.mostAtOnce, 1);
        // The last wg follows downFile, so it is stopVpn's refresh, and startVpn's upFile waits
        // behind stopVpn's down.
        QCOMPARE(processes.commands, (QStringList {wg, wg, downFile, upFile, wg}));
    }
};

QTEST_GUILESS_MAIN(TestWireGuardLinux)
#include "tst_wireguard_linux.moc"
