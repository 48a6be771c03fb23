/*
 * Reads and writes text values in an INI file through QSettings, checking the status so an
 * unparsable file or a failed write raises an error.
 */
#include "settings_store.h"

#include "core/errors.h"

#include <QStandardPaths>

SettingsStore::SettingsStore(const QString &filePath)
    : _settings(filePath, QSettings::IniFormat)
{ }

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/korvane/korvane.ini");
}

std::optional<QString> SettingsStore::text(const QString &key)
{
    // A file that cannot be parsed raises an error instead of reading as though every key were
    // absent.
    if (_settings.status() == QSettings::FormatError)
        throw Exception(
            QStringLiteral("The key-value store %1 cannot be read").arg(_settings.fileName()));
    const QVariant value = _settings.value(key);
    // A key that is not there gives nullopt, not an empty text.
    if (!value.isValid())
        return std::nullopt;
    // An INI value written by hand as `a, b` reads back as a list, not a text.
    if (value.typeId() != QMetaType::QString)
        throw TypeError(
            QStringLiteral("The key-value store holds something other than a text under \"%1\"")
                .arg(key));
    return value.toString();
}

void SettingsStore::setText(const QString &key, const QString &value)
{
    _settings.setValue(key, value);
    // sync() writes the file at once, so the status checked next reflects this write.
    _settings.sync();
    if (_settings.status() != QSettings::NoError)
        throw Exception(QStringLiteral("Could not write \"%1\" to the key-value store %2")
                            .arg(key, _settings.fileName()));
}
