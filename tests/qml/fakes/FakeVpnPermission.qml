pragma Singleton
import QtQml

// Answers the permission calls with what the test set.
QtObject {
    property bool held: true
    property bool granted: false
    property int checks: 0
    property int requests: 0

    function answer(value) {
        return { "then": function (callback) { callback(value) } }
    }

    function checkPermission() { checks += 1; return answer(held) }
    function requestPermission() { requests += 1; return answer(granted) }

    function reset() {
        held = true
        granted = false
        checks = 0
        requests = 0
    }
}
