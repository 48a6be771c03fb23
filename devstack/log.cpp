/*
 * Writes each diagnostic as one prefixed line on standard output, with any CR or LF turned into a
 * space and the stream flushed at once.
 */
#include "log.h"

#include <cstdio>

void logLine(const QString &line)
{
    QString single = line;
    single.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray bytes = "devstack: " + single.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}
