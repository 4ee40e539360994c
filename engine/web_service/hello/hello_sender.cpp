/*
 * Sends the hello request and copies what the reply tells into the engine data, which it holds by
 * reference. A request that cannot be built or a failed call ends the task before that data is
 * touched. Otherwise each block of the reply is stored first and then announced by its own event.
 * start keeps the running task in kept_, which wait uses to let an owner see it end.
 */
#include "engine/web_service/hello/hello_sender.h"

#include "engine/network/socket/address_family.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/web_service/builders/hello_builder.h"
#include "engine/web_service/location/geoip_location.h"

namespace web_service {

using utils::async::Task;

HelloSender::HelloSender(utils::event_loop::AsyncContext* parent, core::EngineData& data,
                         event::EventManager& events, WebServiceManager& service)
    : AsyncScope(parent), data_(data), events_(events), service_(service) {}

HelloSender::~HelloSender() {
    cancel(utils::event_loop::ResumeReason::Interrupted);
}

void HelloSender::start() {
    kept_ = send_hello();
}

Task<void> HelloSender::wait() {
    if (kept_.valid() && !kept_.done()) {
        co_await kept_;
    }
}

Task<void> HelloSender::send_hello() {
    spdlog::logger& log = *logging::loggers::engine_process();
    const auto request = builders::make_hello_request(data_);
    if (!request) {
        log.error("Error when creating hello request: {}", request.error());
        co_return;
    }
    // Passing this scope as the parent ties the call to it, so that cancelling the sender also
    // ends a request in flight.
    auto reply = co_await service_.request(*request, this, utils::network::AddressFamily::Any);
    if (!reply) {
        log.error("Hello web service fails with error: {}", reply.error().message);
        co_return;
    }
    // The two blocks are independent: a reply may carry both, one or neither.
    if (const auto& terminal = reply->terminal) {
        data_.device.zeltoHashtag = terminal->hashtag;
        data_.device.zeltoBrand = terminal->manufacturer;
        data_.device.zeltoModel = terminal->name;
        events_.emit(event::compact_index(zelto::ZeltoEventDeviceUpdated));
    }
    if (const auto& geo_ip = reply->geoIp) {
        // Only an absent location is created; a present one keeps the fields that the steps below
        // do not set.
        zelto::pimpl::Location& location =
            data_.location ? *data_.location : data_.location.emplace();
        // A time that does not parse stops nothing here: the position is still set and the event
        // still goes out.
        location::set_location_time(location, reply->dateTime, log);
        location::set_geoip_position(location, *geo_ip, log);
        events_.emit(event::compact_index(zelto::ZeltoEventLocationUpdated));
    }
}

}  // namespace web_service
