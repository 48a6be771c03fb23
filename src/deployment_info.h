#pragma once

#include <QObject>
#include <QString>

// The build's deployment values that the screens need to show or open.
class DeploymentInfo : public QObject
{
    Q_OBJECT
    /// Origin of the wallet sign-in page; the login screen appends "/login?session_id=<id>".
    Q_PROPERTY(QString walletSignInSite READ walletSignInSite CONSTANT)

public:
    explicit DeploymentInfo(QString walletSignInSite, QObject *parent = nullptr)
        : QObject(parent)
        , _walletSignInSite(std::move(walletSignInSite))
    { }

    QString walletSignInSite() const { return _walletSignInSite; }

private:
    QString _walletSignInSite;
};
