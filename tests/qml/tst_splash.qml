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

        name: "SplashScreen"
        when: windowShown

        Component {
            id: splashComponent

            SplashScreen {
                width: 360
                height: 690
            }
        }

        function init() {
            AuthCubit.reset()
            Router.reset()
            Router.stack = ["/splash"]
        }

        function test_navigation_data() {
            return [
                { tag: "authorized", state: "authorized", later: "unauthorized", calls: ["replace /main"] },
                { tag: "unauthorized", state: "unauthorized", later: "authorized", calls: ["replace /login"] },
                { tag: "initial", state: "initial", later: "initial", calls: [] }
            ]
        }

        function test_navigation(data) {
            // The state held when the screen is built is not acted upon.
            AuthCubit.hold("unauthorized", "")
            createTemporaryObject(splashComponent, root)
            compare(AuthCubit.initCalls, 0)
            tryCompare(AuthCubit, "initCalls", 1, 3000)
            compare(Router.calls, [])

            AuthCubit.emitState(data.state, "0xabc")
            compare(Router.calls, data.calls)
            // Once replaced, the screen acts on nothing more.
            AuthCubit.emitState(data.later, "0xabc")
            compare(Router.calls, data.calls)
        }

        function test_logoGrowsAboutItsCentre() {
            const screen = createTemporaryObject(splashComponent, root)
            const logo = findChild(screen, "logo")
            verify(logo.scale < 0.05, "nothing to see at first")
            compare(logo.transformOrigin, Item.Center)
            wait(1000)
            verify(logo.scale > 0.6 && logo.scale < 1, "fast at first, slow at the end")
            tryCompare(logo, "scale", 1, 1500)
            compare(logo.width, 180)
        }
    }
}
