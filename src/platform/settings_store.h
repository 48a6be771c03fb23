#pragma once

#include "key_value_store.h"

#include <QSettings>

// The key-value store as an INI file, by default under the user's XDG configuration directory.
class SettingsStore : public KeyValueStore
{
public:
    explicit SettingsStore(const QString &filePath = defaultFilePath());

    // $XDG_CONFIG_HOME/korvane/korvane.ini (~/.config when the variable is not set).
    static QString defaultFilePath();

    std::optional<QString> text(const QString &key) override;
    void setText(const QString &key, const QString &value) override;

private:
    QSettings _settings;
};
