#pragma once

#include <QString>

// What the tunnel driver accepts before a name or a configuration reaches wg-quick, which runs
// as root.

// Raises a FormatError unless `name` is a plain interface name as wg-quick takes it: 1 to 15
// letters, digits or "_=+.-", and neither "." nor "..". The name becomes a file name and a
// command argument, so nothing else may pass.
void requirePlainInterfaceName(const QString &name);

// Raises a FormatError when the configuration holds a PreUp, PostUp, PreDown or PostDown line:
// wg-quick would run its value as a root shell command. The error names the key, never the
// line or any other part of the configuration.
void refuseHookLines(const QString &config);
