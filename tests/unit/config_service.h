#pragma once

#include "support/scripted_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>

// A location's configuration service on loopback. Gives its answers in turn and repeats the
// last one; keeps what it was asked.
class ConfigService
{
public:
    using Answer = ScriptedReply;

    static Answer configuration(const QString &text)
    {
        const QJsonObject body {{"configuration", QJsonObject {{"string", text}, {"id", 7}}}};
        return {200, QJsonDocument(body).toJson(QJsonDocument::Compact)};
    }

    explicit ConfigService(const QList<Answer> &answers) { _server.answer(answers, true); }

    QString origin() const { return _server.url().toString(); }
    bool listening() const { return _server.listening(); }
    const QList<ReceivedRequest> &requests() const { return _server.requests(); }

private:
    ScriptedHttpServer _server;
};
