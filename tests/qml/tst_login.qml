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

        name: "LoginScreen"
        when: windowShown

        Component {
            id: loginComponent

            LoginScreen {
                width: 360
                height: 690
            }
        }

        readonly property var uuidV4: /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/

        function init() {
            AuthCubit.reset()
            Router.reset()
            Router.stack = ["/login"]
            UrlLauncher.reset()
            Console.reset()
        }

        function test_eachScreenHasItsOwnSession() {
            const first = createTemporaryObject(loginComponent, root)
            waitForRendering(first)
            const second = createTemporaryObject(loginComponent, root)
            waitForRendering(second)
            verify(uuidV4.test(first.sessionId), first.sessionId)
            verify(uuidV4.test(second.sessionId), second.sessionId)
            verify(first.sessionId !== second.sessionId)
        }

        function test_press_data() {
            return [
                { tag: "browser opens", broken: false },
                { tag: "browser fails", broken: true }
            ]
        }

        function test_press(data) {
            UrlLauncher.broken = data.broken
            const screen = createTemporaryObject(loginComponent, root)
            waitForRendering(screen)
            const button = findChild(screen, "walletButton")
            const page = "https://wallet.example.test/login?session_id=" + screen.sessionId

            mouseClick(button)
            mouseClick(button)
            compare(UrlLauncher.opened, [page, page])
            compare(AuthCubit.checks.length, 2, "each press checks, whatever the browser did")
            compare(AuthCubit.checks[0].sessionId, screen.sessionId)
            compare(AuthCubit.checks[1].sessionId, screen.sessionId)

            AuthCubit.finishCheck(0, false)
            compare(Router.calls, [], "not confirmed: the screen stays")
            AuthCubit.finishCheck(1, true)
            compare(Router.calls, ["replace /main"])
            AuthCubit.finishCheck(0, true)
            compare(Router.calls, ["replace /main"], "a later confirmation does not navigate again")
        }

        function test_confirmationAfterTheScreenWentIsDropped() {
            const screen = createTemporaryObject(loginComponent, root)
            waitForRendering(screen)
            mouseClick(findChild(screen, "walletButton"))
            screen.destroy()
            wait(0)
            AuthCubit.finishCheck(0, true)
            compare(Router.calls, [])
        }
    }
}
