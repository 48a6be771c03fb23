import QtQuick

// A flag picture from the network, drawn as a disc as large as the item. A picture that cannot
// be loaded leaves the disc empty.
Image {
    // The picture's http(s) address.
    property string flag
    // "cover": the picture fills the disc; "contain": all of it shows, never enlarged.
    property string fit: "contain"

    source: flag.length > 0 ? "image://flagdisc/" + fit + "/" + encodeURIComponent(flag) : ""
    sourceSize: Qt.size(Math.ceil(width), Math.ceil(height))
    asynchronous: true
    fillMode: Image.PreserveAspectFit
}
