/*
 * Keeps a failed command's details and renders them as one printable line.
 */
#include "command_error.h"

CommandError::CommandError(
    Command command, std::optional<int> exitStatus, QString lastErrorLine, QString reason)
    : _command(std::move(command))
    , _exitStatus(exitStatus)
    , _lastErrorLine(std::move(lastErrorLine))
    , _reason(std::move(reason))
{ }

QString CommandError::toString() const
{
    QString text = QStringLiteral("CommandError: ") + _command.display();
    // With status 2 and last line "busy", the text is "CommandError: prog arg exited with status
    // 2: busy". Without a status, the reason takes the status's place.
    if (_exitStatus)
        text += QStringLiteral(" exited with status ") + QString::number(*_exitStatus);
    else
        text += QStringLiteral(" failed: ") + _reason;
    if (!_lastErrorLine.isEmpty())
        text += QStringLiteral(": ") + _lastErrorLine;
    return text;
}
