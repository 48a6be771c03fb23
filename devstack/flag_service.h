#pragma once

class QHttpServer;
class QHttpServerResponse;
class QString;

// Flag pictures, 64 pixels wide, for every country of the catalogue: GET /<code>/shiny/64.png
// with an upper-case ISO 3166-1 code. They never change, so clients may cache them for a day.
class FlagService
{
public:
    void route(QHttpServer &server);

private:
    static QHttpServerResponse flag(const QString &code);
};
