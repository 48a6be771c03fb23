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

        name: "HomeScreen"
        when: windowShown

        Component {
            id: homeComponent

            HomeScreen {
                width: 360
                height: 690
            }
        }

        function init() {
            LoginCubit.reset()
            Router.reset()
        }

        function test_submit_data() {
            return [
                { tag: "empty fields", username: "", password: "" },
                { tag: "surrounding spaces", username: "  ada ", password: " s3cret  " }
            ]
        }

        function test_submit(data) {
            const screen = createTemporaryObject(homeComponent, root)
            waitForRendering(screen)
            findChild(screen, "username").text = data.username
            const password = findChild(screen, "password")
            password.text = data.password
            if (data.password.trim().length > 0)
                verify(password.displayText.indexOf(data.password.trim()) < 0, "the password is hidden")

            mouseClick(findChild(screen, "signUp"))
            compare(LoginCubit.logins.length, 0, "Sign Up does nothing")

            mouseClick(findChild(screen, "signIn"))
            compare(LoginCubit.logins.length, 1)
            compare(LoginCubit.logins[0].username, data.username)
            compare(LoginCubit.logins[0].password, data.password)
            compare(Router.calls, [], "the screen never navigates")
        }

        function test_busyButtonStillSubmits() {
            const screen = createTemporaryObject(homeComponent, root)
            waitForRendering(screen)
            const button = findChild(screen, "signIn")
            compare(button.isLoading, false)
            LoginCubit.loading = true
            compare(button.isLoading, true)
            mouseClick(button)
            mouseClick(button)
            compare(LoginCubit.logins.length, 2)
            LoginCubit.loading = false
            compare(button.isLoading, false)
        }

        function test_lowWindowScrolls() {
            const screen = createTemporaryObject(homeComponent, root, { "height": 400 })
            waitForRendering(screen)
            const signUp = findChild(screen, "signUp")
            verify(signUp.mapToItem(screen, 0, signUp.height).y > screen.height, "cut off at first")
            const column = findChild(screen, "column")
            const flickable = column.parent.parent
            flickable.contentY = flickable.contentHeight - flickable.height
            verify(signUp.mapToItem(screen, 0, signUp.height).y <= screen.height + 0.5,
                   "reachable by scrolling")
        }
    }
}
