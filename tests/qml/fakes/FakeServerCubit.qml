pragma Singleton
import QtQml
import "catalogue.js" as Catalogue

QtObject {
    signal stateChanged()

    property string connectionState: "disconnected"
    property var selectedServer: Catalogue.servers(Catalogue.noFlagService)[0]
    // "checkConnection", "connect", "disconnect", "selectAndConnect <city>", in order.
    property var calls: []
    property var selected: []

    function checkConnection() { calls = calls.concat(["checkConnection"]) }
    function connect() { calls = calls.concat(["connect"]) }
    function disconnect() { calls = calls.concat(["disconnect"]) }
    function selectAndConnect(server) {
        calls = calls.concat(["selectAndConnect " + server.city])
        selected = selected.concat([server])
    }

    function emitState(state, server) {
        connectionState = state
        if (server !== undefined)
            selectedServer = server
        stateChanged()
    }

    function reset() {
        connectionState = "disconnected"
        selectedServer = Catalogue.servers(Catalogue.noFlagService)[0]
        calls = []
        selected = []
    }
}
