import QtQuick
import QtQuick.Controls.Basic
import Korvane

// A single-line text field with an outline of radius 4.0 and a label that sits inside while the
// field is empty and idle, and floats up into a gap of 4.0 around it in the outline once the
// field has the focus or text. The hint shows while the field has the focus and no text.
TextField {
    id: field

    property string label
    property string hint
    readonly property bool floated: activeFocus || text.length > 0

    readonly property color outlineColor: activeFocus ? Theme.primary : "#61ffffff"
    readonly property real outlineWidth: 1.0
    readonly property real labelGap: 4.0
    readonly property real floatedScale: 0.75

    // 0 with the label inside the field, 1 with the label on the outline.
    property real floatProgress: floated ? 1 : 0
    Behavior on floatProgress { NumberAnimation { duration: 167; easing.type: Easing.OutCubic } }

    implicitHeight: 56
    leftPadding: 12
    rightPadding: 12
    topPadding: 16
    bottomPadding: 16
    verticalAlignment: TextInput.AlignVCenter
    color: "white"
    selectionColor: Theme.primary
    selectedTextColor: "white"
    placeholderText: ""
    font.pixelSize: Units.sp(16)
    selectByMouse: true

    Accessible.role: Accessible.EditableText
    Accessible.name: label
    Accessible.onPressAction: forceActiveFocus()

    Label {
        objectName: "hint"
        x: field.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        text: field.hint
        font: field.font
        color: "#99ffffff"
        visible: field.activeFocus && field.text.length === 0
    }

    // Each copy spans the whole field; its clipping parent decides what shows.
    component OutlineCopy: Rectangle {
        color: "transparent"
        radius: 4.0
    }

    background: Item {
        id: frame

        // The stretch of the top edge left open for the floated label.
        readonly property real gapStart: field.leftPadding - field.labelGap
        readonly property real gapWidth: field.floatProgress
            * (floatingLabel.implicitWidth * field.floatedScale + 2 * field.labelGap)

        implicitWidth: 200
        implicitHeight: 56

        // The outline is drawn three times, each copy clipped to a region that leaves out the
        // gap, so the gap stays see-through over any background.
        Item {
            width: frame.gapStart
            height: frame.height
            clip: true
            OutlineCopy {
                width: frame.width
                height: frame.height
                border.width: field.outlineWidth
                border.color: field.outlineColor
            }
        }
        Item {
            x: frame.gapStart + frame.gapWidth
            width: frame.width - x
            height: frame.height
            clip: true
            OutlineCopy {
                x: -parent.x
                width: frame.width
                height: frame.height
                border.width: field.outlineWidth
                border.color: field.outlineColor
            }
        }
        Item {
            x: frame.gapStart
            y: 2 * field.outlineWidth
            width: frame.gapWidth
            height: frame.height - y
            clip: true
            OutlineCopy {
                x: -parent.x
                y: -parent.y
                width: frame.width
                height: frame.height
                border.width: field.outlineWidth
                border.color: field.outlineColor
            }
        }

        Label {
            id: floatingLabel

            objectName: "label"
            text: field.label
            font: field.font
            color: field.activeFocus ? Theme.primary : "#99ffffff"
            transformOrigin: Item.Left
            x: field.leftPadding
            y: (1 - field.floatProgress) * (frame.height - height) / 2
               - field.floatProgress * height / 2
            scale: 1 - field.floatProgress * (1 - field.floatedScale)
        }
    }
}
