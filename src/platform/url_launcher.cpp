#include "url_launcher.h"

#include <QDesktopServices>

UrlLauncher::UrlLauncher(Opener opener, QObject *parent)
    : QObject(parent)
    , _opener(opener ? std::move(opener) : Opener(&QDesktopServices::openUrl))
{ }

void UrlLauncher::open(const QString &url)
{
    // The desktop starts the browser on its own; its answer only says whether it tried.
    _opener(QUrl(url, QUrl::StrictMode));
}
