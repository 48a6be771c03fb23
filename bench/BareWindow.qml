import QtQuick

Rectangle {
    color: "#303030"
}
