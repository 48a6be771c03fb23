import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// Where the program starts: the logo grows out of the centre while a spinner runs; after two
// seconds the wallet session is restored, and the state that brings decides where to go.
Page {
    id: screen

    // The logo's size as a fraction of its full size, 0 to 1 over two seconds.
    property real growth: 0
    // Set once the screen has replaced itself; it acts on nothing after that.
    property bool navigated: false

    background: Image {
        source: Assets.bgBenefit.provider()
        fillMode: Image.PreserveAspectCrop
    }

    Item {
        id: column

        anchors.fill: parent

        // The room the logo and the spinner leave; half of it goes above the logo, half below.
        readonly property real free: Math.max(0, height - logo.height - spinner.height - Units.h(20))

        AssetImage {
            id: logo

            objectName: "logo"
            anchors.horizontalCenter: parent.horizontalCenter
            y: column.free / 2
            form: Assets.logo.image(Units.sw(0.5), Image.PreserveAspectCrop)
            scale: screen.growth
            // It starts at no size at all, so the first frame need not wait for its decoding;
            // the logo is square, so its box is known before then.
            asynchronous: true
            height: width
        }

        DancingSquareSpinner {
            id: spinner

            anchors.horizontalCenter: parent.horizontalCenter
            y: logo.y + logo.height + column.free / 2
            color: "#f44336"
            size: Units.sp(100)
            duration: 1200
        }
    }

    NumberAnimation on growth {
        from: 0
        to: 1
        duration: 2000
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1.0, 1.0]
    }

    Timer {
        interval: 2000
        running: true
        onTriggered: AuthCubit.init()
    }

    // Only states emitted from now on count; the one held when the screen was built does not.
    Connections {
        target: AuthCubit
        enabled: !screen.navigated

        function onStateChanged() {
            if (AuthCubit.variant === "authorized")
                screen.leaveFor("/main")
            else if (AuthCubit.variant === "unauthorized")
                screen.leaveFor("/login")
        }
    }

    function leaveFor(location) {
        navigated = true
        Router.replace(location)
    }
}
