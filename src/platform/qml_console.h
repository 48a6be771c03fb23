#pragma once

#include <QObject>

// Lets the screens write a diagnostic line the same way the rest of the program does.
class QmlConsole : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void printLine(const QString &text) const;
};
