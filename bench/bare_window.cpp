// The bare platform for the benchmarks: a Qt Quick window of Korvane's size with one rectangle,
// started the way a small Qt Quick program starts.
//
//   korvane-bare-window [--rotating]
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("rotating"),
        QGuiApplication::arguments().contains(QStringLiteral("--rotating"))}});
    engine.load(QUrl(QStringLiteral("qrc:/KorvaneBareWindow/BareWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
