#pragma once

#include <QString>
#include <QStringList>

// The program's diagnostics: single lines on standard output, flushed at once.
namespace console {

void printLine(const QString &line);

// While alive, keeps every printed line (and still prints it). For tests.
class Capture
{
public:
    Capture();
    ~Capture();
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    const QStringList &lines() const { return _lines; }
    void clear() { _lines.clear(); }

private:
    friend void printLine(const QString &line);
    QStringList _lines;
    Capture *_outer = nullptr;
};

} // namespace console
