#pragma once

#include "file_writer.h"

// Files through the operating system. A symbolic link at the path is never followed and
// anything but a regular file is refused, so a planted link cannot send a secret elsewhere.
class LocalFileWriter : public FileWriter
{
public:
    void create(const QString &path) override;
    void replaceContent(const QString &path, const QByteArray &content) override;
};
