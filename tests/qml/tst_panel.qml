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

        name: "VpnConnectionStats"
        when: windowShown

        Component {
            id: panelComponent

            VpnConnectionStats {
                width: 360
            }
        }

        function init() {
            ServerCubit.reset()
            Router.reset()
        }

        function cleanup() {
            Units.scale.size = Qt.size(360, 690)
        }

        function shownPicture(panel) {
            const shown = ["colourLogo", "greyLogo", "spinner"].filter(function (name) {
                return findChild(panel, name).opacity === 1
            })
            return shown.join(",")
        }

        function test_looks_data() {
            return [
                { tag: "connected", state: "connected", ring: "#d1002f", width: 4.0, picture: "colourLogo", status: "Connected", action: "Disconnect", calls: ["disconnect"] },
                { tag: "connecting", state: "connecting", ring: "#ffffff", width: 1.0, picture: "spinner", status: "Connecting", action: "Connecting", calls: [] },
                { tag: "disconnected", state: "disconnected", ring: "#ffffff", width: 1.0, picture: "greyLogo", status: "Not Connected", action: "Connect", calls: ["connect"] },
                { tag: "disconnecting", state: "disconnecting", ring: "#ffffff", width: 1.0, picture: "greyLogo", status: "Not Connected", action: "Connect", calls: ["connect"] },
                { tag: "failed", state: "failed", ring: "#ffffff", width: 1.0, picture: "greyLogo", status: "Not Connected", action: "Connect", calls: ["connect"] }
            ]
        }

        function test_looks(data) {
            ServerCubit.connectionState = data.state
            const panel = createTemporaryObject(panelComponent, root)
            waitForRendering(panel)
            const button = findChild(panel, "connectButton")
            const ring = findChild(panel, "ring")

            verify(Qt.colorEqual(ring.border.color, data.ring), String(ring.border.color))
            compare(ring.border.width, data.width)
            compare(shownPicture(panel), data.picture)
            compare(findChild(panel, "status").text, data.status)
            compare(button.text, data.action)

            mouseClick(button)
            compare(ServerCubit.calls, data.calls)
            // The corner of the square is outside the circle.
            mouseClick(button, 2, 2)
            compare(ServerCubit.calls, data.calls)

            mouseClick(findChild(panel, "changeServer"))
            compare(Router.calls, ["push /select-server"], "Change Server works in every state")
        }

        function test_pictureSwitch() {
            ServerCubit.connectionState = "connecting"
            const panel = createTemporaryObject(panelComponent, root)
            waitForRendering(panel)
            const spinner = findChild(panel, "spinner")
            const colour = findChild(panel, "colourLogo")
            const grey = findChild(panel, "greyLogo")
            const ring = findChild(panel, "ring")

            ServerCubit.emitState("connected")
            // The ring changes at once, the pictures cross-fade.
            verify(Qt.colorEqual(ring.border.color, "#d1002f"))
            compare(ring.border.width, 4.0)
            wait(200)
            verify(spinner.opacity > 0 && spinner.opacity < 1)
            verify(colour.opacity > 0 && colour.opacity < 1)
            tryCompare(colour, "opacity", 1, 600)
            compare(spinner.opacity, 0)
            verify(!spinner.visible, "the spinner stops once hidden")

            ServerCubit.emitState("disconnecting")
            tryCompare(grey, "opacity", 1, 700)
            // Pictures of the same kind: nothing moves.
            ServerCubit.emitState("disconnected")
            compare(grey.opacity, 1)
            ServerCubit.emitState("failed")
            compare(grey.opacity, 1)
            compare(colour.opacity, 0)
            compare(spinner.opacity, 0)
        }

        function test_chip() {
            const panel = createTemporaryObject(panelComponent, root)
            waitForRendering(panel)
            const flag = findChild(panel, "chipFlag")
            compare(findChild(panel, "country").text, "Spain")
            verify(flag.source.toString().indexOf(encodeURIComponent(ServerCatalogue.servers[0].flag)) > 0)

            ServerCubit.emitState("connecting", ServerCatalogue.servers[8])
            compare(findChild(panel, "country").text, "United States")
            const losAngeles = flag.source
            ServerCubit.emitState("connecting", ServerCatalogue.servers[9])
            compare(findChild(panel, "country").text, "United States")
            compare(flag.source, losAngeles, "the chip shows the country, not the city")

            // Nobody serves the flags here: the disc stays empty at its size.
            tryCompare(flag, "status", Image.Error, 5000)
            compare(flag.width, 30)
            compare(flag.height, 30)
        }

        function test_widerWindow() {
            Units.scale.size = Qt.size(720, 690)
            ServerCubit.connectionState = "connecting"
            const panel = createTemporaryObject(panelComponent, root, { "width": 720 })
            waitForRendering(panel)
            const button = findChild(panel, "connectButton")
            compare(button.width, 216)
            compare(findChild(panel, "spinner").width, 70)
            compare(findChild(panel, "ring").border.width, 1.0)
            compare(findChild(panel, "colourLogo").width, 108)
        }
    }
}
