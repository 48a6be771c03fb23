#pragma once

#include <QByteArray>
#include <QString>

// Writes files that hold secrets. A permission refusal is raised as FileAccessDenied, any other
// failure as FileError.
class FileWriter
{
public:
    virtual ~FileWriter() = default;
    // Creates the file, readable and writable by this user only, unless it exists already.
    virtual void create(const QString &path) = 0;
    // Replaces the whole content of the existing file.
    virtual void replaceContent(const QString &path, const QByteArray &content) = 0;
};
