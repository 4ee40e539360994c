// What a test series hands to every run: the engine objects the steps use
// (test::TestServices), the series' callbacks and slots (test::TestRunContext)
// and its result settings (test::SeriesResultInfo). All are built by the
// engine process for one series and outlive its runs; every pointer is
// non-owning.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/async/async_latch.h"

namespace zelto {
class ViewContainer;
}
namespace event {
class EventManager;
}
namespace web_service {
class WebServiceManager;
}
namespace detection::network {
class Manager;
}
namespace core {
class ResultQueue;
struct EngineData;
}  // namespace core

namespace test {

struct TestServices {
    event::EventManager* events = nullptr;
    web_service::WebServiceManager* webService = nullptr;
    detection::network::Manager* detection = nullptr;
    core::ResultQueue* resultQueue = nullptr;
};

// A view for the browse or stream steps, of the given width and height.
using ViewFactory = std::function<zelto::ViewContainer*(std::uint32_t, std::uint32_t)>;
// The engine process's slot for the environment-metadata latch: the steps
// that wait for the host's metadata put a latch here, the host's answer
// completes it.
using MetadataLatchSlot = std::optional<utils::event_loop::AsyncLatch<std::string>>;

struct TestRunContext {
    core::EngineData* data = nullptr;
    MetadataLatchSlot* metadataLatch = nullptr;
    ViewFactory* streamViewFactory = nullptr;
    ViewFactory* browseViewFactory = nullptr;
    // Resets the network notifiers, restarts the IP-family check and the
    // network-information request of the engine process.
    std::function<void()> refreshNetwork{};
};

struct SeriesResultInfo {
    bool skipResultsSend = false;
    std::string scenarioRunId;
};

}  // namespace test
