import QtQuick
import QtTest
import Korvane
import Korvane.Services

Item {
    id: root

    width: 360
    height: 690

    TestCase {
        id: test

        name: "SelectServerScreen"
        when: windowShown

        Component {
            id: screenComponent

            SelectServerScreen {
                width: 360
                height: 690
            }
        }

        function init() {
            ServerCubit.reset()
            Router.reset()
        }

        function rowAt(list, index) {
            list.positionViewAtIndex(index, ListView.Contain)
            return list.itemAtIndex(index)
        }

        function test_allLocationsInCatalogueOrder() {
            const screen = createTemporaryObject(screenComponent, root)
            waitForRendering(screen)
            const list = findChild(screen, "serverList")
            compare(list.count, 28)
            const names = []
            for (let i = 0; i < list.count; ++i)
                names.push(rowAt(list, i).text)
            const expected = ServerCatalogue.servers.map(function (server) {
                return server.city + ", " + server.country + ", " + server.serverAddress
            })
            compare(names, expected)
            compare(names[0], "Madrid, Spain, 203.0.113.11")
        }

        function test_pick_data() {
            return [
                { tag: "available", index: 0, city: "Madrid", alpha: 204 },
                { tag: "unavailable", index: 6, city: "Amsterdam", alpha: 26 },
                { tag: "last", index: 27, city: "Toronto", alpha: 26 }
            ]
        }

        function test_pick(data) {
            const screen = createTemporaryObject(screenComponent, root)
            waitForRendering(screen)
            const row = rowAt(findChild(screen, "serverList"), data.index)
            const card = findChild(row, "card")
            compare(Math.round(card.color.a * 255), data.alpha)
            compare(Math.round(card.color.r * 255) + Math.round(card.color.g * 255) + Math.round(card.color.b * 255), 0)

            mouseClick(row)
            compare(ServerCubit.calls, ["selectAndConnect " + data.city])
            compare(ServerCubit.selected[0], ServerCatalogue.servers[data.index])
            compare(Router.calls, ["pop"])
        }

        function test_backLeavesEverythingAsItWas() {
            const screen = createTemporaryObject(screenComponent, root)
            waitForRendering(screen)
            const back = findChild(screen, "back")
            verify(back.visible)
            mouseClick(back)
            compare(Router.calls, ["pop"])
            compare(ServerCubit.calls, [])
        }
    }
}
