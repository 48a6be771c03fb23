pragma Singleton
import QtQuick

// The catalogue of the program's pictures.
QtObject {
    readonly property AssetGenImage bgBenefit: AssetGenImage {
        path: "assets/images/bg-benefit.png"
    }
    readonly property AssetGenImage logo: AssetGenImage {
        path: "assets/images/logo.png"
    }
    readonly property AssetGenImage bgStars: AssetGenImage {
        path: "assets/images/BG-STARS.png"
    }
}
