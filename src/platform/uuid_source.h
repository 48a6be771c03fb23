#pragma once

#include <QObject>

// Random identifiers for the screens.
class UuidSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A new random version 4 UUID: 36 characters, lowercase hexadecimal digits in groups of
    // 8-4-4-4-12 joined by hyphens.
    Q_INVOKABLE QString v4() const;
};
