// What the web-service client tests share: a loop, the local web service
// (trusted through ZELTO_EXTRA_CA_FILE), the engine data and events, and a
// manager built against them with a token source the test controls.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_data/engine_data.h"
#include "engine/core/event_manager/event_manager.h"
#include "engine/network/socket/run_task.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"
#include "engine/web_service/authentication/token_provider.h"
#include "engine/web_service/client/web_service_manager.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"
#include "support/peers/web_service/web_service_peer.h"
#include "support/scoped_env.h"
#include "support/test_loop.h"

namespace web_service_test {

using zelto_test::keep_result;
using zelto_test::run_to_end;

// Hands out a fixed answer and counts what the manager asks of it.
class FixedTokens : public web_service::authentication::TokenProvider {
public:
    void start(web_service::authentication::RequestFunction) override { ++starts; }
    void restart(web_service::authentication::RequestFunction) override { ++restarts; }
    utils::async::Task<web_service::authentication::TokenResult> current_token() override {
        co_return answer;
    }
    void refused(const std::string& token) override { refusals.push_back(token); }

    web_service::authentication::TokenResult answer = std::string("fixed-token-7f3a");
    int starts = 0;
    int restarts = 0;
    std::vector<std::string> refusals;
};

using zelto_test::log_lines;

inline int event_id(zelto::EventType type) {
    return static_cast<int>(type);
}

class ServiceTest : public testing::Test {
protected:
    ServiceTest() : trust_("ZELTO_EXTRA_CA_FILE", peer.ca_pem_path()) {
        if (tokens.answer) {
            peer.accept_token(*tokens.answer);
        }
    }

    // The manager against the peer; local families IPv4 send no probe.
    web_service::WebServiceManager& make_manager(
        std::optional<utils::network::AddressFamily> local_families =
            utils::network::AddressFamily::IPv4,
        std::optional<std::string> override_base_url = std::nullopt,
        std::int64_t request_timeout_ms = 10000) {
        manager.reset();
        manager = std::make_unique<web_service::WebServiceManager>(
            data, events, tokens, local_families, request_timeout_ms,
            override_base_url.value_or(peer.base_url()),
            *network::Url::parse(peer.infra_check_url()), &root);
        return *manager;
    }

    template <typename T>
    std::optional<T> run(utils::async::Task<T> task) {
        return run_to_end(loop, std::move(task));
    }

    zelto_test::TestLoop loop;
    zelto_test::LogCapture log;
    zelto_test::peers::WebServicePeer peer;
    zelto_test::ScopedEnv trust_;
    core::EngineData data;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    FixedTokens tokens;
    utils::event_loop::AsyncScope root;
    utils::event_loop::AsyncScope caller{&root};
    // Last: destroyed first, while the loop and the peer still stand.
    std::unique_ptr<web_service::WebServiceManager> manager;
};

}  // namespace web_service_test
