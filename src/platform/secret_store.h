#pragma once

#include <QCoroTask>
#include <QString>

// The desktop's store of secrets.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // Stores `secret` under `name`, replacing an earlier value; finishes once it is stored and
    // raises an error when it could not be.
    virtual QCoro::Task<> write(QString name, QString secret) = 0;
};
