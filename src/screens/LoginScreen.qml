import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// Wallet sign-in. A press opens the wallet's sign-in page in the browser for this screen's
// session, then waits until the session is confirmed and moves on to the main screen.
Page {
    id: screen

    // One new identifier per screen; every press uses it.
    readonly property string sessionId: Uuid.v4()

    // Shared with the checks under way. Once the screen has moved on, or is gone, a later
    // confirmation (from another press) must not navigate again.
    readonly property var navigation: ({ "done": false })

    background: Image {
        source: Assets.bgBenefit.provider()
        fillMode: Image.PreserveAspectCrop
    }

    Component.onDestruction: navigation.done = true

    function connectWallet() {
        const address = Deployment.walletSignInSite + "/login?session_id=" + sessionId
        // Whether the browser came up does not matter: the check below waits either way.
        try {
            UrlLauncher.open(address)
        } catch (error) {
            Console.printLine(String(error))
        }
        // The callback may run after this screen is gone, so it keeps its own references.
        const navigation = screen.navigation
        const router = Router
        AuthCubit.checkAuthStatus(sessionId).then(function (confirmed) {
            if (confirmed !== true || navigation.done)
                return
            navigation.done = true
            router.replace("/main")
        })
    }

    AbstractButton {
        id: walletButton

        objectName: "walletButton"
        anchors.centerIn: parent
        text: "Connect Wallet to Continue"
        leftPadding: Units.w(20)
        rightPadding: Units.w(20)
        topPadding: Units.h(10)
        bottomPadding: Units.h(10)
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: Math.max(36, implicitContentHeight + topPadding + bottomPadding)
        hoverEnabled: true

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: screen.connectWallet()

        contentItem: Label {
            Accessible.ignored: true
            text: walletButton.text
            font: walletButton.font
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Item {
            SoftShadow {
                anchors.fill: parent
                color: "#4d000000"
                offsetY: 2
                blur: 4
                radius: fill.radius
            }

            Rectangle {
                id: fill

                anchors.fill: parent
                color: "black"
                border.color: "#f44336"
                border.width: Units.w(2)
                radius: Units.r(100)
            }

            // Press and hover feedback.
            Rectangle {
                anchors.fill: parent
                radius: fill.radius
                color: "white"
                opacity: walletButton.pressed ? 0.16 : walletButton.hovered ? 0.06 : 0
            }
        }

        onClicked: screen.connectWallet()
    }
}
