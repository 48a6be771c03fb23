#pragma once

#include "core/qml_answer.h"

#include <QObject>

// The permission checks as the screens see them.
class QmlVpnPermission : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Each gives an answer object whose then(callback) gets a boolean.
    Q_INVOKABLE QmlAnswer *checkPermission();
    Q_INVOKABLE QmlAnswer *requestPermission();
};
