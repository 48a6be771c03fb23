#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/KorvaneBareWindow/BareWindow.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(360, 690);
    view.show();
    return QGuiApplication::exec();
}
