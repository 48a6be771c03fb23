.pragma library

// The 28 locations of the catalogue, with made-up deployment values; flags under `flagService`.
const entries = [
    ["Madrid", "Spain", "ES", "se-1", true],
    ["Paris", "France", "FR", "se-1", true],
    ["Milan", "Italy", "IT", "se-1", true],
    ["Sydney", "Australia", "AU", "se-1", true],
    ["Seoul", "South Korea", "KR", "se-1", true],
    ["Stockholm", "Sweden", "SE", "se-1", true],
    ["Amsterdam", "Netherlands", "NL", "nl-1", false],
    ["Washington", "United States", "US", "usa-3", false],
    ["Los Angeles", "United States", "US", "usa-1", true],
    ["Texas", "United States", "US", "usa-1", false],
    ["Berlin", "Germany", "DE", "de-1", true],
    ["Frankfurt", "Germany", "DE", "de-1", true],
    ["Singapore", "Singapore", "SG", "sg-1", true],
    ["Singapore", "Singapore", "SG", "sg-1", true],
    ["Hanoi", "Vietnam", "VN", "hn-1", true],
    ["Tokyo", "Japan", "JP", "jp-1", false],
    ["Seoul", "South Korea", "KR", "kr-1", false],
    ["Sydney", "Australia", "AU", "au-1", false],
    ["Paris", "France", "FR", "fr-1", false],
    ["Madrid", "Spain", "ES", "es-1", false],
    ["Rome", "Italy", "IT", "it-1", false],
    ["Zurich", "Switzerland", "CH", "ch-1", false],
    ["London", "England", "GB", "gb-1", false],
    ["Copenhagen", "Denmark", "DK", "dk-1", false],
    ["Warsaw", "Poland", "PL", "pl-1", false],
    ["Auckland", "New Zealand", "NZ", "nz-1", false],
    ["São Paulo", "Brazil", "BR", "br-1", false],
    ["Toronto", "Canada", "CA", "ca-1", false]
]

function servers(flagService) {
    return entries.map(function (entry, index) {
        return {
            "city": entry[0],
            "country": entry[1],
            "flag": flagService + "/" + entry[2] + "/shiny/64.png",
            "interfaceName": entry[3],
            // Entries 3 and 6 share an address.
            "serverAddress": "203.0.113." + (index === 5 ? 13 : 11 + index),
            "providerBundleIdentifier": entry[0].toLowerCase().replace(/ /g, "-") + ".example.test",
            "baseURL": "http://127.0.0.1:" + (47611 + index),
            "available": entry[4]
        }
    })
}

// Where the fakes point flags at unless told otherwise: nothing listens there.
const noFlagService = "http://127.0.0.1:9"
