#pragma once

class QQmlEngine;
class QQmlNetworkAccessManagerFactory;

// Gives `engine` the picture sources the screens use: "image://grey/..." and
// "image://flagdisc/...". Flags are fetched through managers made by `network`.
void installImageProviders(QQmlEngine &engine, QQmlNetworkAccessManagerFactory &network);
