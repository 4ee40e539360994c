/*
 * Fills the server pool list in the engine data with coroutines on the event loop and reports
 * progress to the host through events. A refresh passes from refresh(), which bars overlapping
 * runs, through refresh_task(), which turns exceptions into the error path, to fill_list(), which
 * does the two-stage fetch. The fetchers return failures as text and emit nothing; logging and the
 * error event stay with their callers.
 */
#include "engine/web_service/server_pools/server_pool_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/network/socket/address_family.h"
#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/web_service/builders/pool_list_builder.h"
#include "engine/web_service/client/web_service_manager.h"
#include "engine/web_service/messages/pool_description.h"

namespace test {

using utils::async::Task;

namespace {

constexpr auto kReady = event::compact_index(zelto::ZeltoEventTestSpeedServersPoolsReady);
constexpr auto kReset = event::compact_index(zelto::ZeltoEventTestSpeedServersPoolsReset);
constexpr auto kError = event::compact_index(zelto::ZeltoEventTestSpeedServersPoolsError);

// Clears the flag when the refresh coroutine ends, by return or by exception.
class ClearOnExit {
public:
    explicit ClearOnExit(bool& flag) : flag_(flag) {}
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;
    ~ClearOnExit() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

ServerPoolList::ServerPoolList(web_service::WebServiceManager& manager, event::EventManager& events,
                               core::EngineData& data, utils::event_loop::AsyncContext* parent)
    : AsyncScope(parent), manager_(manager), events_(events), data_(data) {}

// The body runs before the members are destroyed, so waiting requests are cancelled while the
// refresh task and the references its coroutine uses still exist.
ServerPoolList::~ServerPoolList() {
    cancel(utils::event_loop::ResumeReason::Interrupted);
}

void ServerPoolList::refresh(std::optional<zelto::ProtocolType> protocol) {
    if (refreshing_) {
        return;
    }
    // Set before the task is created: if the coroutine body ended during that call, a flag set
    // afterwards would stay set and block later refreshes.
    refreshing_ = true;
    refresh_task_ = refresh_task(protocol);
}

Task<void> ServerPoolList::refresh_task(std::optional<zelto::ProtocolType> protocol) {
    // Declared outside the try block, so the flag is still set while fail() runs in the handler. A
    // refresh() called from inside an event emitted by this run is therefore ignored.
    const ClearOnExit clear(refreshing_);
    try {
        co_await fill_list(protocol);
    } catch (const std::exception& error) {
        // The host waits for Reset or Error; an escaped exception must not
        // leave it waiting.
        fail(error.what());
    }
}

Task<void> ServerPoolList::fill_list(std::optional<zelto::ProtocolType> protocol) {
    auto ids = co_await fetch_pool_ids(protocol);
    if (!ids) {
        fail(ids.error());
        co_return;
    }
    data_.info.serversPoolsList.clear();
    // With no ids the loop below is skipped, and the host gets this one Ready for an empty list,
    // then Reset.
    events_.emit(kReady);
    data_.info.serversPoolsList.reserve(ids->size());

    // For 1200 ids the ranges are 0-500, 500-1000 and 1000-1200: three requests, and four Ready
    // events counting the one above.
    for (std::size_t first = 0; first < ids->size(); first += pool_ids_per_request) {
        const std::size_t end = std::min(ids->size(), first + pool_ids_per_request);
        std::vector<std::uint32_t> chunk(ids->begin() + static_cast<std::ptrdiff_t>(first),
                                         ids->begin() + static_cast<std::ptrdiff_t>(end));
        // The chunk is moved into a by-value parameter, so the called coroutine owns its ids while
        // it is suspended.
        auto pools = co_await fetch_pools(protocol, std::move(chunk));
        if (!pools) {
            fail(pools.error());
            co_return;
        }
        auto& list = data_.info.serversPoolsList;
        list.insert(list.end(), std::make_move_iterator(pools->begin()),
                    std::make_move_iterator(pools->end()));
        events_.emit(kReady);
    }
    events_.emit(kReset);
}

Task<ServerPoolList::Fetched<std::vector<std::uint32_t>>> ServerPoolList::fetch_pool_ids(
    std::optional<zelto::ProtocolType> protocol) {
    const auto request = web_service::builders::make_pool_list_request(data_, protocol, true);
    if (!request) {
        co_return std::unexpected(request.error());
    }
    auto reply = co_await manager_.request(*request, this, utils::network::AddressFamily::Any);
    if (!reply) {
        co_return std::unexpected(fmt::format("response error: {}", reply.error().message));
    }
    // An absent field is a failure, while a present but empty list is a success with no ids.
    if (!reply->poolListIds) {
        co_return std::unexpected(std::string("missing PoolListIds in response"));
    }
    co_return std::move(*reply->poolListIds);
}

Task<ServerPoolList::Fetched<std::vector<zelto::pimpl::InfoPool>>> ServerPoolList::fetch_pools(
    std::optional<zelto::ProtocolType> protocol, std::vector<std::uint32_t> pool_ids) {
    const auto request =
        web_service::builders::make_pool_list_request(data_, protocol, std::move(pool_ids));
    if (!request) {
        co_return std::unexpected(request.error());
    }
    auto reply = co_await manager_.request(*request, this, utils::network::AddressFamily::Any);
    if (!reply) {
        co_return std::unexpected(fmt::format("response error: {}", reply.error().message));
    }
    if (!reply->poolList) {
        co_return std::unexpected(std::string("missing PoolList in response"));
    }
    std::vector<zelto::pimpl::InfoPool> pools;
    pools.reserve(reply->poolList->size());
    for (const auto& pool : *reply->poolList) {
        pools.push_back(web_service::to_info_pool(pool));
    }
    co_return pools;
}

void ServerPoolList::fail(const std::string& text) {
    // The text is passed as an argument, not as the format string, because braces in a server's
    // message would otherwise be read as placeholders.
    logging::loggers::server_pool_list()->error("{}", text);
    events_.emit(kError);
}

}  // namespace test
