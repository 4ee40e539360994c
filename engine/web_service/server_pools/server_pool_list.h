// test::ServerPoolList: the list of server pools that the host may offer its
// user (Info.serversPoolsList), refreshed from "getPoolList" in two stages:
//
//   1. the ids of every pool (one request, dual-stack endpoint); a failure
//      leaves the list as it was
//   2. the list is emptied (event ...ServersPoolsReady, empty list), then the
//      pools are asked for in chunks of 500 ids, one request at a time, each
//      chunk appended and published with ...ServersPoolsReady
//   3. ...ServersPoolsReset once every chunk arrived; a failure at any stage
//      logs its text on "server-pool-list" and ends with ...ServersPoolsError,
//      keeping the chunks already appended
//
// Refreshing flag (who moves it):
//   clear --refresh() starts a task--> set --that task ends, whichever way--> clear
// While it is set, refresh() does nothing, whatever protocol it carries.
//
// Loop-thread only. The requests wait under this object; destroying it
// cancels them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "engine/api/info/info_pool_data.h"
#include "engine/api/protocol_type.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace core {
struct EngineData;
}

namespace event {
class EventManager;
}

namespace web_service {
class WebServiceManager;
}

namespace test {

class ServerPoolList : public utils::event_loop::AsyncScope {
public:
    static constexpr std::size_t pool_ids_per_request = 500;

    template <class T>
    using Fetched = std::expected<T, std::string>;

    ServerPoolList(web_service::WebServiceManager& manager, event::EventManager& events,
                   core::EngineData& data, utils::event_loop::AsyncContext* parent);
    ~ServerPoolList() override;

    // Starts a refresh unless one runs. Without a protocol, pools of every
    // protocol are listed.
    void refresh(std::optional<zelto::ProtocolType> protocol = std::nullopt);
    bool refreshing() const { return refreshing_; }

    // The refresh itself (see the top of this file); clears the refreshing
    // flag when it ends.
    utils::async::Task<void> refresh_task(std::optional<zelto::ProtocolType> protocol);

    // The ids of every pool, in reply order; or the builder's text, "response
    // error: <message>", or "missing PoolListIds in response".
    utils::async::Task<Fetched<std::vector<std::uint32_t>>> fetch_pool_ids(
        std::optional<zelto::ProtocolType> protocol);
    // The pools of `pool_ids`, in reply order; failures as above, with
    // "missing PoolList in response".
    utils::async::Task<Fetched<std::vector<zelto::pimpl::InfoPool>>> fetch_pools(
        std::optional<zelto::ProtocolType> protocol, std::vector<std::uint32_t> pool_ids);

private:
    utils::async::Task<void> fill_list(std::optional<zelto::ProtocolType> protocol);
    void fail(const std::string& text);

    web_service::WebServiceManager& manager_;
    event::EventManager& events_;
    core::EngineData& data_;
    bool refreshing_ = false;
    // The last refresh; replacing it releases a finished task's frame.
    utils::async::Task<void> refresh_task_;
};

}  // namespace test
