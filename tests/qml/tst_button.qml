import QtQuick
import QtTest
import Korvane

Item {
    id: root

    width: 360
    height: 690

    TestCase {
        id: test

        name: "AppButtonGradient1"
        when: windowShown

        Component {
            id: buttonComponent

            AppButtonGradient1 {
                width: 360
            }
        }

        Component {
            id: spyComponent

            SignalSpy {
                signalName: "tap"
            }
        }

        function barColors(button) {
            const stops = findChild(button, "bar").gradient.stops
            return [stops[0].color, stops[1].color]
        }

        function test_looks_data() {
            return [
                { tag: "idle", loading: false, text: 1, spinner: 0, barAlpha: 1 },
                { tag: "busy", loading: true, text: 0, spinner: 1, barAlpha: 128 / 255 }
            ]
        }

        function test_looks(data) {
            const button = createTemporaryObject(buttonComponent, root, { "isLoading": data.loading })
            const taps = createTemporaryObject(spyComponent, root, { "target": button })

            compare(findChild(button, "signInText").opacity, data.text)
            compare(findChild(button, "spinner").opacity, data.spinner)
            const bar = barColors(button)
            fuzzyCompare(bar[0].a, data.barAlpha, 0.002)
            fuzzyCompare(bar[1].a, data.barAlpha, 0.002)
            verify(Qt.colorEqual(Qt.rgba(bar[0].r, bar[0].g, bar[0].b, 1), "#0024e1"))
            verify(Qt.colorEqual(Qt.rgba(bar[1].r, bar[1].g, bar[1].b, 1), "#4260ff"))

            mouseClick(button)
            mouseClick(button, button.width / 2, 2) // in the margin above the ring
            compare(taps.count, 2)
        }

        function test_crossFade() {
            const button = createTemporaryObject(buttonComponent, root, { "isLoading": false })
            const text = findChild(button, "signInText")
            const spinner = findChild(button, "spinner")
            const ring = findChild(button, "ring").gradient.stops
            const ringColors = [ring[0].color, ring[1].color]

            button.isLoading = true
            wait(120)
            verify(text.opacity > 0 && text.opacity < 1, "the text fades out")
            verify(spinner.opacity > 0 && spinner.opacity < 1, "the spinner fades in")
            tryCompare(spinner, "opacity", 1, 400)
            compare(text.opacity, 0)
            verify(!text.visible)

            button.isLoading = false
            wait(120)
            verify(text.opacity > 0 && text.opacity < 1)
            tryCompare(text, "opacity", 1, 400)
            verify(!spinner.visible, "the spinner stops once hidden")

            verify(Qt.colorEqual(ring[0].color, ringColors[0]) && Qt.colorEqual(ring[1].color, ringColors[1]))
            verify(Qt.colorEqual(ring[0].color, "#8396fb") && Qt.colorEqual(ring[1].color, "#0024e1"))
        }
    }
}
