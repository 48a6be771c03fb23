#pragma once

#include <QByteArray>
#include <QString>

// Simple drawings of the catalogue's flags, 64 x 64 PNG, for the gallery's flag server.
QByteArray galleryFlagPng(const QString &countryCode);
