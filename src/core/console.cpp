#include "console.h"

#include <cstdio>

namespace console {

namespace {
Capture *current = nullptr;
}

void printLine(const QString &line)
{
    // A line break inside a message would split one diagnostic over two lines.
    QString single = line;
    single.replace(u'\r', u' ').replace(u'\n', u' ');
    if (current)
        current->_lines.append(single);
    const QByteArray bytes = single.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

Capture::Capture()
    : _outer(current)
{
    current = this;
}

Capture::~Capture()
{
    current = _outer;
}

} // namespace console
