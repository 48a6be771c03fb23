pragma Singleton
import QtQml

QtObject {
    signal stateChanged()

    property bool loading: false
    // One { username, password } per login call.
    property var logins: []

    function login(username, password) {
        logins = logins.concat([{ "username": username, "password": password }])
    }

    function reset() {
        loading = false
        logins = []
    }
}
