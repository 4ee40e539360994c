// The values that several request builders derive from the engine data in
// the same way: the platform word, the network type, the test type and the
// usable address of each family. The failure texts are the builders' own.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "engine/api/network/network_data.h"
#include "engine/api/network/network_ip_data.h"
#include "engine/api/test_type.h"
#include "engine/core/engine_data/engine_data.h"
#include "engine/web_service/messages/vocabularies.h"

namespace web_service::builders {

// The application's platform text as a platform word ("" is "desktop");
// "Invalid platform type" for a text outside the vocabulary.
std::expected<Platform, std::string> platform_value(const core::EngineData& data);

// Wi-Fi, mobile or Ethernet; any other interface (none, other) is sent as
// "ethernet".
NetworkType network_type_value(const zelto::pimpl::Network& network);

// "Invalid test type" for a code the web service has no word for (0).
std::expected<TestType, std::string> test_type_value(zelto::TestType type);

// The family's record when it is present and available, else null.
const zelto::pimpl::NetworkIp* usable_ip(const std::optional<zelto::pimpl::NetworkIp>& ip);

}  // namespace web_service::builders
