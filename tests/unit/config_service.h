#pragma once

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

// A location's configuration service on loopback. Gives its answers in turn and repeats the
// last one; keeps what it was asked.
class ConfigService
{
public:
    struct Answer
    {
        int status;
        QByteArray body;
    };
    struct Request
    {
        QByteArray contentType;
        QByteArray body;
    };

    static Answer configuration(const QString &text)
    {
        const QJsonObject body {{"configuration", QJsonObject {{"string", text}, {"id", 7}}}};
        return {200, QJsonDocument(body).toJson(QJsonDocument::Compact)};
    }

    explicit ConfigService(QList<Answer> answers)
        : _answers(std::move(answers))
    {
        _server.route("/public/wireguard/client", QHttpServerRequest::Method::Post,
            [this](const QHttpServerRequest &request) {
                requests.append({request.value("Content-Type"), request.body()});
                const Answer answer = _answers.size() > 1 ? _answers.takeFirst() : _answers.first();
                return QHttpServerResponse("application/json", answer.body,
                    QHttpServerResponse::StatusCode(answer.status));
            });
        _port = _server.listen(QHostAddress::LocalHost);
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }
    bool listening() const { return _port != 0; }

    QList<Request> requests;

private:
    QHttpServer _server;
    QList<Answer> _answers;
    quint16 _port = 0;
};
