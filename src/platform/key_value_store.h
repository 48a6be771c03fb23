#pragma once

#include <QString>

#include <optional>

// A persistent store of texts under names. Both operations finish before they return; both
// raise an error when the store cannot be read or written.
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    // Absent when nothing is stored under `key`; a TypeError when something other than a text is.
    virtual std::optional<QString> text(const QString &key) = 0;
    virtual void setText(const QString &key, const QString &value) = 0;
};
