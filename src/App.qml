import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// The root: a window whose design units follow its size, the dark theme, and the page stack
// that mirrors the router.
ApplicationWindow {
    id: window

    width: 360
    height: 690
    // Start-up applies the window options, then shows it.
    visible: false
    title: "Korvane"
    color: "transparent"
    font.family: "Plasma"
    font.pixelSize: Units.sp(14)

    // Dark theme; everything but the primary colour keeps the usual dark defaults.
    palette {
        window: "#303030"
        windowText: "#ffffff"
        base: "#424242"
        alternateBase: "#303030"
        text: "#ffffff"
        button: "#424242"
        buttonText: "#ffffff"
        brightText: "#ffffff"
        highlight: Theme.primary
        highlightedText: "#ffffff"
        link: Theme.primary
        mid: "#616161"
        dark: "#212121"
        light: "#757575"
        placeholderText: "#99ffffff"
        toolTipBase: "#616161"
        toolTipText: "#ffffff"
    }

    Binding {
        target: Units.scale
        property: "size"
        value: Qt.size(window.width, window.height)
    }

    StackView {
        id: pages

        objectName: "pages"

        anchors.fill: parent
        initialItem: Router.screenFor(Router.stack[0])

        // Pages get their location only when it is the error page that shows it.
        function properties(location) {
            return Router.isKnown(location) ? {} : { "location": location }
        }
    }

    Connections {
        target: Router

        function onReplaced(location) {
            pages.replace(Router.screenFor(location), pages.properties(location))
        }
        function onPushed(location) {
            pages.push(Router.screenFor(location), pages.properties(location))
        }
        function onPopped() {
            pages.pop()
        }
    }
}
