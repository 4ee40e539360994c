// The engine location as the web service's replies set it: a GeoIP position
// (type 3001) with the reply's time, or type 3000 when a netInfo reply knows
// no position. Hello and netInfo share the two steps (time, position); what
// each does around them, and on which logger, is theirs.
//
// Location::timestamp counts 100-nanosecond units since 1970-01-01 UTC.
#pragma once

#include <spdlog/logger.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/api/info/location_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/web_service/replies/isp_blocks.h"
#include "engine/web_service/replies/net_info_reply.h"

namespace location {

// 100-nanosecond units since 1970-01-01 UTC; 0 for an earlier time.
std::uint64_t location_ticks(std::chrono::system_clock::time_point time);

// The reply's "DateTime" becomes the timestamp. A text that does not parse
// keeps the timestamp and logs the parser's text at error level on `log`.
void set_location_time(zelto::pimpl::Location& location, const std::string& date_time,
                       spdlog::logger& log);

// Latitude and longitude from the GeoIP block, type 3001; logs "start update
// location" at debug level on `log`.
void set_geoip_position(zelto::pimpl::Location& location, const web_service::GeoIp& geo_ip,
                        spdlog::logger& log);

// What every successful netInfo reply does to the engine location (made
// present when it is not): the time; the position and type 3001 with "GeoIp",
// else type 3000 with the coordinates kept; then 24000 LocationUpdated.
// Logs on "NetInfo Manager".
void refresh_from_net_info(std::optional<zelto::pimpl::Location>& location,
                           const web_service::net_info::Response& reply,
                           event::EventManager& events);

}  // namespace location
