/*
 * Writes the time and position from web-service replies into the engine location. The time and
 * position steps are separate so that other callers can combine them on their own logger;
 * refresh_from_net_info runs both for a netInfo reply and then emits the update event.
 */
#include "engine/web_service/location/geoip_location.h"

#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/runtime/utils/time.h"

namespace location {

std::uint64_t location_ticks(std::chrono::system_clock::time_point time) {
    const std::int64_t ticks = utils::ticks_since_epoch(time);
    // Cast directly, a time before 1970 would wrap to a huge value: -1 would become
    // 18446744073709551615. One second after the epoch gives 10000000.
    return ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks);
}

void set_location_time(zelto::pimpl::Location& location, const std::string& date_time,
                       spdlog::logger& log) {
    const auto time = utils::parse_utc_time(date_time);
    if (!time) {
        log.error("{}", time.error());
        return;
    }
    location.timestamp = location_ticks(*time);
}

void set_geoip_position(zelto::pimpl::Location& location, const web_service::GeoIp& geo_ip,
                        spdlog::logger& log) {
    log.debug("start update location");
    location.latitude = geo_ip.latitude;
    location.longitude = geo_ip.longitude;
    location.type = zelto::LocationType::GeoIp;
}

void refresh_from_net_info(std::optional<zelto::pimpl::Location>& location,
                           const web_service::net_info::Response& reply,
                           event::EventManager& events) {
    spdlog::logger& log = *logging::loggers::net_info_manager();
    // A reference into the optional, so the steps below change the caller's location and not a
    // copy.
    zelto::pimpl::Location& current = location ? *location : location.emplace();
    set_location_time(current, reply.dateTime, log);
    if (reply.geoIp) {
        set_geoip_position(current, *reply.geoIp, log);
    } else {
        log.debug("Location can't retrieved");
        // The old coordinates stay in place, so a reader must check the type before using them.
        current.type = zelto::LocationType::None;
    }
    // Emitted on both branches, and also when the time did not parse.
    events.emit(event::compact_index(zelto::ZeltoEventLocationUpdated));
}

}  // namespace location
