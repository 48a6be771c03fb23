pragma Singleton
import QtQml

QtObject {
    property var lines: []

    function printLine(text) { lines = lines.concat([text]) }
    function reset() { lines = [] }
}
