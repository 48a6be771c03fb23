import QtQuick

// One picture of the program's assets, named by its path inside the module.
QtObject {
    required property string path

    // The picture as an image source, for a background that covers a box.
    function provider() {
        return "qrc:/Korvane/" + path
    }

    // How to draw the picture: `width` logical pixels wide, fitted by `fit` (an Image fill
    // mode; stretched when left out). AssetImage draws what this describes.
    function image(width, fit) {
        return {
            "path": path,
            "source": provider(),
            "width": width,
            "fillMode": fit === undefined ? Image.Stretch : fit
        }
    }
}
