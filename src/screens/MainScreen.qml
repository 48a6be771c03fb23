import QtQuick
import QtQuick.Controls.Basic
import Korvane
import Korvane.Services

// The connection panel in the middle and the signed-in wallet address along the bottom. On
// opening, the screen asks for the tunnel's real state and makes sure of the VPN permission.
Page {
    id: screen

    background: Rectangle {
        color: "black"
    }

    // The address comes from the wallet-session state as it is when the screen is laid out; the
    // screen does not follow that state.
    function readWalletLine() {
        walletLine.text = AuthCubit.variant === "authorized" ? AuthCubit.walletAddress : ""
    }

    function checkPermission() {
        // The answers may come after the screen is gone; keep what they need.
        const permission = VpnPermission
        const output = Console
        permission.checkPermission().then(function (held) {
            if (held === true)
                return
            permission.requestPermission().then(function (granted) {
                output.printLine("granted: " + (granted === true ? "true" : "false"))
            })
        })
    }

    Component.onCompleted: {
        readWalletLine()
        ServerCubit.checkConnection()
        checkPermission()
    }

    // A new layout for a new window size reads the address again.
    Connections {
        target: Units.scale

        function onChanged() {
            screen.readWalletLine()
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width

        VpnConnectionStats {
            width: parent.width
        }

        Item {
            width: 1
            height: Units.h(5)
        }
    }

    footer: Label {
        id: walletLine

        objectName: "walletLine"
        leftPadding: Units.w(100)
        rightPadding: Units.w(100)
        topPadding: Units.h(10)
        bottomPadding: Units.h(10)
        font.family: "Poppins"
        color: "white"
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
