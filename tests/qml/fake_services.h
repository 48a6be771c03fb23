#pragma once

class QQmlEngine;
class QQmlNetworkAccessManagerFactory;

// Puts the fakes of tests/qml/fakes in the place of the "Korvane.Services" singletons, each
// engine getting its own instances. The identifiers come from the real UUID source. With
// `withRouter` false the router is left for the caller to provide.
void registerFakeServices(bool withRouter = true);

// What an engine needs to show the screens: the module's import path and the image providers.
void prepareEngine(QQmlEngine &engine, QQmlNetworkAccessManagerFactory &network);
