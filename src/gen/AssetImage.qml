import QtQuick

// Draws a picture as AssetGenImage.image() describes it. Its height follows the picture's
// proportions unless it is given one. With `greyscale` the picture goes through the grey filter
// of the "grey" image provider.
Image {
    required property var form
    property bool greyscale: false

    source: greyscale ? "image://grey/" + form.path : form.source
    width: form.width
    height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
    fillMode: form.fillMode
    // Decoded at the size it is drawn, which keeps a large picture crisp when drawn small.
    sourceSize.width: Math.ceil(form.width)
}
