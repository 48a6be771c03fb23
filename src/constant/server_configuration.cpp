/*
 * Builds the program's server records, their printed text form and their hash. A fixed table gives
 * each location's city, country, two-letter country code, interface name and availability. The
 * build's deployment file gives, at the same position, each location's address, host name and
 * service origin. buildCatalogue joins the two row by row, and serverList builds that list once on
 * first use and then hands out the same list. toString and qHash both walk the eight fields in
 * declaration order, so a new field has to be added to both.
 */
#include "server_configuration.h"

#include "core/text_form.h"

#include <deployment_values.h>

ServerData::ServerData(QString city, QString country, QString flag, QString interfaceName,
    QString serverAddress, QString providerBundleIdentifier, QString baseURL, bool available)
    : _city(std::move(city))
    , _country(std::move(country))
    , _flag(std::move(flag))
    , _interfaceName(std::move(interfaceName))
    , _serverAddress(std::move(serverAddress))
    , _providerBundleIdentifier(std::move(providerBundleIdentifier))
    , _baseURL(std::move(baseURL))
    , _available(available)
{ }

// Fields are written in constructor order; the boolean prints as true or false through toText.
QString ServerData::toString() const
{
    return TextForm(QStringLiteral("ServerData"))
        .field(u"city", _city)
        .field(u"country", _country)
        .field(u"flag", _flag)
        .field(u"interfaceName", _interfaceName)
        .field(u"serverAddress", _serverAddress)
        .field(u"providerBundleIdentifier", _providerBundleIdentifier)
        .field(u"baseURL", _baseURL)
        .field(u"available", _available)
        .done();
}

// The type name goes into the hash first. All eight fields that the defaulted operator== compares
// are hashed too, so equal records always hash equal.
size_t qHash(const ServerData &server, size_t seed)
{
    return recordHash(QLatin1StringView("ServerData"), seed, server.city(), server.country(),
        server.flag(), server.interfaceName(), server.serverAddress(),
        server.providerBundleIdentifier(), server.baseURL(), server.available());
}

namespace {
// One row of the built-in table. The deployment values for the same location sit at the same index
// in deployment::servers.
struct Location
{
    const char *city;
    const char *country;
    // Only used to form the flag picture's URL path.
    const char *countryCode;
    const char *interfaceName;
    bool available;
};

// clang-format off
constexpr Location locations[] = {
    {"Madrid", "Spain", "ES", "se-1", true},
    {"Paris", "France", "FR", "se-1", true},
    {"Milan", "Italy", "IT", "se-1", true},
    {"Sydney", "Australia", "AU", "se-1", true},
    {"Seoul", "South Korea", "KR", "se-1", true},
    {"Stockholm", "Sweden", "SE", "se-1", true},
    {"Amsterdam", "Netherlands", "NL", "nl-1", false},
    {"Washington", "United States", "US", "usa-3", false},
    {"Los Angeles", "United States", "US", "usa-1", true},
    {"Texas", "United States", "US", "usa-1", false},
    {"Berlin", "Germany", "DE", "de-1", true},
    {"Frankfurt", "Germany", "DE", "de-1", true},
    {"Singapore", "Singapore", "SG", "sg-1", true},
    {"Singapore", "Singapore", "SG", "sg-1", true},
    {"Hanoi", "Vietnam", "VN", "hn-1", true},
    {"Tokyo", "Japan", "JP", "jp-1", false},
    {"Seoul", "South Korea", "KR", "kr-1", false},
    {"Sydney", "Australia", "AU", "au-1", false},
    {"Paris", "France", "FR", "fr-1", false},
    {"Madrid", "Spain", "ES", "es-1", false},
    {"Rome", "Italy", "IT", "it-1", false},
    {"Zurich", "Switzerland", "CH", "ch-1", false},
    {"London", "England", "GB", "gb-1", false},
    {"Copenhagen", "Denmark", "DK", "dk-1", false},
    {"Warsaw", "Poland", "PL", "pl-1", false},
    {"Auckland", "New Zealand", "NZ", "nz-1", false},
    {"São Paulo", "Brazil", "BR", "br-1", false},
    {"Toronto", "Canada", "CA", "ca-1", false},
};
// clang-format on

static_assert(std::size(locations) == deployment::servers.size(),
    "the deployment file gives values for every location, in catalogue order");

// Row i of the table is paired with entry i of deployment::servers. The static_assert above makes
// both the same length, so the index never runs past either one.
QList<ServerData> buildCatalogue()
{
    QList<ServerData> catalogue;
    for (std::size_t i = 0; i < std::size(locations); ++i) {
        const Location &location = locations[i];
        const deployment::ServerValues &values = deployment::servers[i];
        // The flag URL is the deployment's flag service origin, a slash, the country code, then a
        // fixed picture path; for Madrid that gives <origin>/ES/shiny/64.png. Names are read as
        // UTF-8, so São Paulo keeps its accent.
        catalogue.append(
            ServerData(QString::fromUtf8(location.city), QString::fromUtf8(location.country),
                QString::fromUtf8(deployment::flagImageService) + u'/'
                    + QLatin1StringView(location.countryCode) + QStringLiteral("/shiny/64.png"),
                QString::fromUtf8(location.interfaceName), QString::fromUtf8(values.serverAddress),
                QString::fromUtf8(values.providerBundleIdentifier),
                QString::fromUtf8(values.baseURL), location.available));
    }
    return catalogue;
}
} // namespace

const QList<ServerData> &serverList()
{
    // A function-local static is built only on the first call, and the language makes that
    // initialization thread-safe. Every later call returns a reference to the same list without
    // rebuilding or copying it.
    static const QList<ServerData> catalogue = buildCatalogue();
    return catalogue;
}
