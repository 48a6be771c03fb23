#pragma once

#include <QString>

// The stack's diagnostics: one flushed line on standard output, prefixed with "devstack: ".
// No caller passes a password, token, API key or private key.
void logLine(const QString &line);
