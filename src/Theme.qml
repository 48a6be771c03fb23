pragma Singleton
import QtQuick

// Theme values the screens share.
QtObject {
    readonly property color primary: "#4260ff"
}
