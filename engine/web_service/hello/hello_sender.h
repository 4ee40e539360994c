// web_service::HelloSender: the "hello" that the engine sends once per start,
// after the first complete network-information refresh. Its reply names the
// device as the web service knows it and gives a GeoIP location.
//
// send_hello, in order:
//   1. the request from the engine data; one that cannot be built logs
//      "Error when creating hello request: {}" (error, "engine-process");
//   2. the manager's call with family Any (token, infrastructure check and the
//      failure's event are the manager's); a failure logs "Hello web service
//      fails with error: {}" (error, "engine-process") and changes nothing;
//   3. "Terminal": the device's zeltoHashtag, zeltoBrand and zeltoModel from
//      "Hashtag", "Manufacturer" and "Name", then 23000 DeviceUpdated;
//   4. "GeoIP": the location's time from "DateTime" (kept, with the parser's
//      text logged, when it does not parse), "start update location" (debug),
//      latitude, longitude, type 3001, then 24000 LocationUpdated.
// A reply without either block changes nothing and emits nothing.
//
// The sender is a scope under the engine process: cancelling it ends a hello
// in flight, and it stays cancelled. Loop thread only; destroy it only after
// wait() has ended.
#pragma once

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/client/web_service_manager.h"

namespace web_service {

class HelloSender : public utils::event_loop::AsyncScope {
public:
    HelloSender(utils::event_loop::AsyncContext* parent, core::EngineData& data,
                event::EventManager& events, WebServiceManager& service);
    ~HelloSender() override;

    // Starts send_hello without awaiting it and keeps its task in place of
    // the previous one.
    void start();

    utils::async::Task<void> send_hello();

    // Ends when the kept hello has; at once when there is none or it has
    // ended. Rethrows its exception.
    utils::async::Task<void> wait();

private:
    core::EngineData& data_;
    event::EventManager& events_;
    WebServiceManager& service_;
    utils::async::Task<void> kept_;
};

}  // namespace web_service
