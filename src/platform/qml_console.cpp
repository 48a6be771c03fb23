/*
 * Passes a line from the screens to console::printLine unchanged.
 */
#include "qml_console.h"

#include "core/console.h"

void QmlConsole::printLine(const QString &text) const
{
    console::printLine(text);
}
