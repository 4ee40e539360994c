/*
 * Translates between the engine's public codes and the web service's enums, one switch for each
 * vocabulary. The enumerators are paired by name, so neither side depends on the numbers of the
 * other. The maps from a code give an empty optional for whatever they do not list, while the one
 * map back to a code falls to a fixed value instead.
 */
#include "engine/web_service/messages/code_maps.h"

namespace web_service {

std::optional<NetworkType> network_type_from_code(zelto::NetworkInterfaceType code) {
    switch (code) {
        case zelto::NetworkInterfaceType::Wifi:
            return NetworkType::Wifi;
        case zelto::NetworkInterfaceType::Mobile:
            return NetworkType::Mobile;
        case zelto::NetworkInterfaceType::Ethernet:
            return NetworkType::Ethernet;
        // Because of this default, a code newly added to the engine's enum passes silently as one
        // without a counterpart until it gets a case here; the same holds for the other switches.
        default:
            return std::nullopt;
    }
}

std::optional<NetworkType> network_type_from_code_or_other(zelto::NetworkInterfaceType code) {
    // Only the extra code is handled here and the rest is delegated, so a type added to
    // network_type_from_code reaches both functions.
    if (code == zelto::NetworkInterfaceType::Other) {
        return NetworkType::Other;
    }
    return network_type_from_code(code);
}

// The unqualified LocationType is this namespace's enum for the web service, and
// zelto::LocationType is the engine's. They share enumerator names, so the qualifier alone tells
// input from output.
std::optional<LocationType> location_type_from_code(zelto::LocationType code) {
    switch (code) {
        case zelto::LocationType::GeoIp:
            return LocationType::GeoIp;
        case zelto::LocationType::Network:
            return LocationType::Network;
        case zelto::LocationType::Gps:
            return LocationType::Gps;
        case zelto::LocationType::User:
            return LocationType::User;
        default:
            return std::nullopt;
    }
}

std::optional<Platform> platform_from_name(std::string_view name) {
    // Tested before the lookup, so that an absent name counts as a desktop and not as an unknown
    // word.
    if (name.empty()) {
        return Platform::Desktop;
    }
    return enum_from_name<Platform>(name);
}

std::optional<Protocol> speed_protocol_from_code(zelto::ProtocolType code) {
    switch (code) {
        case zelto::ProtocolType::Ws:
            return Protocol::Ws;
        case zelto::ProtocolType::Wss:
            return Protocol::Wss;
        case zelto::ProtocolType::Http:
            return Protocol::Http;
        case zelto::ProtocolType::Https:
            return Protocol::Https;
        default:
            return std::nullopt;
    }
}

// Some pairs differ in spelling: Canceled becomes Cancelled, NetworkDown becomes NetDown and
// NetworkChanged becomes NetChanged. Code 1001 gives Status::Ok, while 1000 reaches the default
// and gives no value.
std::optional<Status> status_from_code(zelto::TestStatusType code) {
    switch (code) {
        case zelto::TestStatusOk:
            return Status::Ok;
        case zelto::TestStatusCanceled:
            return Status::Cancelled;
        case zelto::TestStatusError:
            return Status::Error;
        case zelto::TestStatusFailed:
            return Status::Failed;
        case zelto::TestStatusTimeout:
            return Status::Timeout;
        case zelto::TestStatusNetworkDown:
            return Status::NetDown;
        case zelto::TestStatusNetworkChanged:
            return Status::NetChanged;
        case zelto::TestStatusSkip:
            return Status::Skip;
        case zelto::TestStatusAborted:
            return Status::Aborted;
        case zelto::TestStatusFcpTimeout:
            return Status::FcpTimeout;
        case zelto::TestStatusDisabled:
            return Status::Disabled;
        default:
            return std::nullopt;
    }
}

std::optional<StreamProvider> stream_provider_from_code(zelto::StreamProviderType code) {
    switch (code) {
        case zelto::StreamProviderType::None:
            // None is a value of the vocabulary here, unlike in location_type_from_code: the
            // optional is filled and holds StreamProvider::None. An empty optional means an
            // unlisted code, so callers must not treat the two alike.
            return StreamProvider::None;
        case zelto::StreamProviderType::Url:
            return StreamProvider::Url;
        case zelto::StreamProviderType::Youtube:
            return StreamProvider::Youtube;
        default:
            return std::nullopt;
    }
}

zelto::StreamProviderType stream_provider_to_code(StreamProvider provider) {
    switch (provider) {
        case StreamProvider::Url:
            return zelto::StreamProviderType::Url;
        case StreamProvider::Youtube:
            return zelto::StreamProviderType::Youtube;
        // StreamProvider::None has no case of its own and is answered here together with values
        // outside the list. The three listed codes therefore survive a trip through both
        // functions, but an unlisted value comes back as None and cannot be told from it.
        default:
            return zelto::StreamProviderType::None;
    }
}

std::optional<TestType> test_type_from_code(zelto::TestType code) {
    switch (code) {
        case zelto::TestType::SpeedDownload:
            return TestType::SpeedDownload;
        case zelto::TestType::SpeedUpload:
            return TestType::SpeedUpload;
        case zelto::TestType::SpeedLatency:
            return TestType::SpeedLatency;
        case zelto::TestType::Speed:
            return TestType::Speed;
        case zelto::TestType::Browse:
            return TestType::Browse;
        case zelto::TestType::Streaming:
            return TestType::Streaming;
        case zelto::TestType::Full:
            return TestType::Full;
        // The file variants have values of their own and are not folded into SpeedDownload and
        // SpeedUpload.
        case zelto::TestType::SpeedDownloadFile:
            return TestType::SpeedDownloadFile;
        case zelto::TestType::SpeedUploadFile:
            return TestType::SpeedUploadFile;
        default:
            return std::nullopt;
    }
}

}  // namespace web_service
