#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcessEnvironment;

// How the stack runs. Secrets come from the environment only, so they never show in a process
// list; none of them is ever printed.
struct StackSettings
{
    // The account API's one user.
    QString username = QStringLiteral("korvane");
    QString password = QStringLiteral("korvane-local");
    // Signs the access tokens; random for each run unless set.
    QByteArray tokenSecret;
    // What the configuration services expect in "apiKey".
    QString configApiKey;
    // Empty: no lab, a made-up server and no peers.
    QString labRunDir;
    QString labScript;
    int maxPeers = 16;

    // From the command line and the environment; prints usage and exits on a bad command line.
    static StackSettings fromCommandLine(
        const QStringList &arguments, const QProcessEnvironment &environment);
};
