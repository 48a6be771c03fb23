pragma Singleton
import QtQml
import "catalogue.js" as Catalogue

QtObject {
    property string flagService: Catalogue.noFlagService
    readonly property var servers: Catalogue.servers(flagService)
}
