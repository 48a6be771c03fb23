/*
 * Serves flag PNGs stored in the application's resources under :/flags, looked up by a two-letter
 * upper-case code.
 */
#include "flag_service.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QRegularExpression>

void FlagService::route(QHttpServer &server)
{
    server.route(QStringLiteral("/<arg>/shiny/64.png"), QHttpServerRequest::Method::Get,
        [](const QString &code) { return flag(code); });
}

QHttpServerResponse FlagService::flag(const QString &code)
{
    // Anything other than exactly two capital letters, such as "de" or "DEU", gets 404 before any
    // resource is looked up.
    static const QRegularExpression countryCode(QStringLiteral("^[A-Z]{2}$"));
    if (!countryCode.match(code).hasMatch())
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    // A well-formed code with no matching resource also gets 404.
    QFile file(QStringLiteral(":/flags/%1.png").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    QHttpServerResponse response(QByteArrayLiteral("image/png"), file.readAll());
    response.setHeader(
        QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("public, max-age=86400"));
    return response;
}
