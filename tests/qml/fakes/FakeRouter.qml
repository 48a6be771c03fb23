pragma Singleton
import QtQml

// Records navigation instead of doing it.
QtObject {
    property var stack: ["/main", "/select-server"]
    // "replace /main", "push /select-server", "pop", in order.
    property var calls: []

    function replace(location) { calls = calls.concat(["replace " + location]) }
    function push(location) { calls = calls.concat(["push " + location]) }
    function pop() { calls = calls.concat(["pop"]) }

    function reset() {
        stack = ["/main", "/select-server"]
        calls = []
    }
}
