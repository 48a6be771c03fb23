pragma Singleton
import QtQml

QtObject {
    property var opened: []
    // Makes open() fail the hardest way it could: by throwing.
    property bool broken: false

    function open(url) {
        opened = opened.concat([url])
        if (broken)
            throw new Error("no browser")
    }

    function reset() {
        opened = []
        broken = false
    }
}
