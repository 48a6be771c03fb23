/*
 * Joins the program and its arguments with single spaces for messages.
 */
#include "command.h"

QString Command::display() const
{
    QString text = program;
    for (const QString &argument : arguments) {
        text += u' ';
        // Without quotes, an empty argument would vanish: ["-f", ""] prints as prog -f ''.
        if (argument.isEmpty() || argument.contains(u' '))
            text += u'\'' + argument + u'\'';
        else
            text += argument;
    }
    return text;
}
