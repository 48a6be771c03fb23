import QtQuick
import QtTest
import Korvane
import Korvane.Services

Item {
    id: root

    width: 360
    height: 690

    TestCase {
        id: test

        name: "MainScreen"
        when: windowShown

        Component {
            id: mainComponent

            MainScreen {
                width: 360
                height: 690
            }
        }

        function init() {
            AuthCubit.reset()
            ServerCubit.reset()
            VpnPermission.reset()
            Console.reset()
            Router.reset()
        }

        function test_walletLine_data() {
            return [
                { tag: "authorized", state: "authorized", address: "0x71C7656EC7ab88b098defB751B7401B5f6d8976F", text: "0x71C7656EC7ab88b098defB751B7401B5f6d8976F" },
                { tag: "unauthorized", state: "unauthorized", address: "", text: "" },
                { tag: "initial", state: "initial", address: "", text: "" }
            ]
        }

        function test_walletLine(data) {
            AuthCubit.hold(data.state, data.address)
            const screen = createTemporaryObject(mainComponent, root)
            waitForRendering(screen)
            const line = findChild(screen, "walletLine")
            compare(line.text, data.text)
            compare(line.font.family, "Poppins")
            compare(line.lineCount <= 1, true)
            // Between the two 100-unit paddings a long address runs out of room.
            compare(line.truncated, data.text.length > 0)

            // The screen does not follow the wallet-session state.
            AuthCubit.emitState(data.state === "authorized" ? "unauthorized" : "authorized", "0xother")
            compare(line.text, data.text)
        }

        function test_startsCheckAndPermissionStep_data() {
            return [
                { tag: "held", held: true, granted: false, requests: 0, lines: [] },
                { tag: "granted on request", held: false, granted: true, requests: 1, lines: ["granted: true"] },
                { tag: "refused", held: false, granted: false, requests: 1, lines: ["granted: false"] }
            ]
        }

        function test_startsCheckAndPermissionStep(data) {
            VpnPermission.held = data.held
            VpnPermission.granted = data.granted
            createTemporaryObject(mainComponent, root)
            compare(ServerCubit.calls, ["checkConnection"])
            compare(VpnPermission.checks, 1)
            compare(VpnPermission.requests, data.requests)
            compare(Console.lines, data.lines)
        }
    }
}
