/*
 * Builds the stack's settings from the command line and then the environment. Options are parsed
 * and checked first; after that the password, API key and token secret are read from the
 * environment. Any invalid input ends the process through usageError with status 2 instead of
 * returning, so a returned value has passed every check.
 */
#include "stack_settings.h"

#include "peer_book.h"

#include <deployment_values.h>

#include <QCommandLineParser>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

namespace {

// Prints the message and the full help text to standard error, then exits with status 2.
[[noreturn]] void usageError(const QCommandLineParser &parser, const QString &message)
{
    std::fprintf(
        stderr, "korvane-devstack: %s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    std::exit(2);
}

} // namespace

StackSettings StackSettings::fromCommandLine(
    const QStringList &arguments, const QProcessEnvironment &environment)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves on loopback every address the client's local deployment points at: the account "
        "API, the wallet sign-in site and session status, the flag images and the 28 "
        "configuration services.\n\n"
        "Environment:\n"
        "  KORVANE_DEVSTACK_PASSWORD      the account API user's password (default: "
        "korvane-local)\n"
        "  KORVANE_DEVSTACK_API_KEY       the configuration services' API key (default: the one "
        "compiled into the client)\n"
        "  KORVANE_DEVSTACK_TOKEN_SECRET  the access tokens' signing key (default: random for "
        "each run)"));
    parser.addHelpOption();
    const QCommandLineOption lab(QStringLiteral("lab"),
        QStringLiteral("Add peers to the running lab of <run-dir>."), QStringLiteral("run-dir"));
    const QCommandLineOption noLab(QStringLiteral("no-lab"),
        QStringLiteral("Run without a lab: a made-up server, no peers registered."));
    const QCommandLineOption labScript(QStringLiteral("lab-script"),
        QStringLiteral("The lab script (default: %1).")
            .arg(QStringLiteral(KORVANE_DEFAULT_LAB_SCRIPT)),
        QStringLiteral("path"), QStringLiteral(KORVANE_DEFAULT_LAB_SCRIPT));
    const QCommandLineOption user(QStringLiteral("user"),
        QStringLiteral("The account API's user name (default: korvane)."), QStringLiteral("name"),
        QStringLiteral("korvane"));
    const QCommandLineOption maxPeers(QStringLiteral("max-peers"),
        QStringLiteral("Most peers on the lab's server at once; the oldest goes first "
                       "(default: 16, at most %1).")
            .arg(PeerBook::maxCapacity),
        QStringLiteral("count"), QStringLiteral("16"));
    parser.addOptions({lab, noLab, labScript, user, maxPeers});
    // process handles --help and unknown options itself and ends the process there.
    parser.process(arguments);

    if (!parser.positionalArguments().isEmpty())
        usageError(parser,
            QStringLiteral("unexpected argument %1")
                .arg(parser.positionalArguments().constFirst()));
    // Exactly one of the two options is required; giving both or neither is a usage error.
    if (parser.isSet(lab) == parser.isSet(noLab))
        usageError(parser, QStringLiteral("give either --lab <run-dir> or --no-lab"));

    StackSettings settings;
    // Stays empty under --no-lab, and main takes an empty run directory to mean the offline
    // registry.
    settings.labRunDir = parser.value(lab);
    settings.labScript = parser.value(labScript);
    settings.username = parser.value(user);
    if (settings.username.isEmpty())
        usageError(parser, QStringLiteral("--user must not be empty"));
    bool isNumber = false;
    // toInt reports failure through isNumber. For example, "abc" is refused here, while "300"
    // parses and then fails the range check against maxCapacity.
    settings.maxPeers = parser.value(maxPeers).toInt(&isNumber);
    if (!isNumber || settings.maxPeers < 1 || settings.maxPeers > PeerBook::maxCapacity)
        usageError(parser,
            QStringLiteral("--max-peers takes a number from 1 to %1").arg(PeerBook::maxCapacity));

    // The struct's default is used only when the variable is absent. A variable set to an empty
    // string yields an empty value, which is refused below.
    settings.password
        = environment.value(QStringLiteral("KORVANE_DEVSTACK_PASSWORD"), settings.password);
    settings.configApiKey = environment.value(
        QStringLiteral("KORVANE_DEVSTACK_API_KEY"), QString::fromUtf8(deployment::configApiKey));
    if (settings.password.isEmpty() || settings.configApiKey.isEmpty())
        usageError(parser,
            QStringLiteral("KORVANE_DEVSTACK_PASSWORD and KORVANE_DEVSTACK_API_KEY "
                           "must not be empty when set"));
    // Unlike the password and API key, an empty token secret is not an error. It is replaced by 32
    // random bytes, filled as eight 32-bit words.
    settings.tokenSecret
        = environment.value(QStringLiteral("KORVANE_DEVSTACK_TOKEN_SECRET")).toUtf8();
    if (settings.tokenSecret.isEmpty()) {
        settings.tokenSecret.resize(32);
        QRandomGenerator::system()->fillRange(
            reinterpret_cast<quint32 *>(settings.tokenSecret.data()), 8);
    }
    return settings;
}
