// Maps between the engine's public codes (blocks of their own: 2001 Wi-Fi,
// 4003 HTTP, 1001 a successful test) and the web service's vocabularies
// (vocabularies.h). A code without a counterpart gives no value; each caller
// decides what that means (a fallback, or its own failure text). Pure
// functions, usable on any thread.
#pragma once

#include <optional>
#include <string_view>

#include "engine/api/info/location.h"
#include "engine/api/network/network_interface_type.h"
#include "engine/api/protocol_type.h"
#include "engine/api/stream_provider_type.h"
#include "engine/api/test_status_type.h"
#include "engine/api/test_type.h"
#include "engine/web_service/messages/vocabularies.h"

namespace web_service {

// Wi-Fi, mobile and Ethernet only: 2010 (other) gives none here, so request
// builders fall back to "ethernet".
std::optional<NetworkType> network_type_from_code(zelto::NetworkInterfaceType code);
// As above, and 2010 gives "other": the form of the save-result document.
std::optional<NetworkType> network_type_from_code_or_other(zelto::NetworkInterfaceType code);

// GeoIP, network, GPS and user; none and fused give none.
std::optional<LocationType> location_type_from_code(zelto::LocationType code);

// The empty name is "desktop"; any other name must equal a word exactly
// (case included).
std::optional<Platform> platform_from_name(std::string_view name);

std::optional<Protocol> speed_protocol_from_code(zelto::ProtocolType code);

// 1001 to 1008, 1010 to 1012; none (1000) gives none.
std::optional<Status> status_from_code(zelto::TestStatusType code);

std::optional<StreamProvider> stream_provider_from_code(zelto::StreamProviderType code);
// The reverse of stream_provider_from_code; a value outside the list gives
// StreamProviderType::None.
zelto::StreamProviderType stream_provider_to_code(StreamProvider provider);

std::optional<TestType> test_type_from_code(zelto::TestType code);

}  // namespace web_service
