pragma Singleton
import QtQml

// A wallet-session controller whose states and check results the test decides.
QtObject {
    id: cubit

    signal stateChanged()

    property string variant: "initial"
    property string walletAddress: ""
    property string sessionId: ""
    property string userId: ""

    property int initCalls: 0
    // One entry per checkAuthStatus call: { sessionId, callbacks }.
    property var checks: []

    function init() { initCalls += 1 }

    function checkAuthStatus(id) {
        const check = { "sessionId": id, "callbacks": [] }
        checks = checks.concat([check])
        return { "then": function (callback) { check.callbacks.push(callback) } }
    }

    // Completes check number `index` with `result`.
    function finishCheck(index, result) {
        checks[index].callbacks.forEach(function (callback) { callback(result) })
    }

    // Makes `next` the current state and tells the listeners, as an emit does.
    function emitState(next, address) {
        variant = next
        walletAddress = next === "authorized" ? address : ""
        sessionId = next === "authorized" ? "session" : ""
        userId = next === "authorized" ? "user" : ""
        stateChanged()
    }

    // Sets the current state without telling anyone, as if it had been there all along.
    function hold(next, address) {
        variant = next
        walletAddress = next === "authorized" ? address : ""
    }

    function reset() {
        hold("initial", "")
        initCalls = 0
        checks = []
    }
}
