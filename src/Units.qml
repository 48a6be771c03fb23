pragma Singleton
import QtQuick
import Korvane

// Design units over the 360 x 690 canvas, for the window's current size. Functions rather than
// plain factors so that sizes read the way the layout describes them: Units.w(10).
QtObject {
    readonly property DesignScale scale: DesignScale {}

    // Width units.
    function w(value) { return value * scale.widthFactor }
    // Height units.
    function h(value) { return value * scale.heightFactor }
    // Radius units.
    function r(value) { return value * scale.radiusFactor }
    // Font units.
    function sp(value) { return value * scale.fontFactor }
    // Fractions of the window's width and height.
    function sw(fraction) { return fraction * scale.size.width }
    function sh(fraction) { return fraction * scale.size.height }
}
