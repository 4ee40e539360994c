// What the request-pipeline tests share: a loop, a socket factory of their
// own (so each test starts with an empty pool) and a plain loopback peer.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../socket/run_task.h"
#include "engine/network/client/request_pipeline.h"
#include "engine/network/socket/socket_factory.h"
#include "engine/runtime/async/async_context.h"
#include "support/peers/http_peer.h"
#include "support/test_loop.h"

namespace zelto_test {

// Members are destroyed in reverse order, so the peer goes first and the loop outlives the factory
// and its pooled connections.
class ClientTest : public testing::Test {
protected:
    // A URL that does not parse fails the test without ending it; the empty Url keeps the helper
    // from reading a missing value.
    network::Url url(const std::string& path = "/") const {
        auto parsed = network::Url::parse(peer.url(path));
        EXPECT_TRUE(parsed) << parsed.error();
        return parsed.value_or(network::Url());
    }

    // The options only point at the fixture's factory, so they must not outlive it.
    network::http::SessionOptions options() {
        network::http::SessionOptions options;
        options.factory = &factory;
        return options;
    }

    // Drives the loop until the request ends. The outer result tells whether it ended at all, the
    // inner one how; a request that never ended comes back as UnknownError, so callers check one
    // level only.
    std::expected<network::http::Response, network::http::Error> get(
        const std::string& path, const network::http::SessionOptions& session) {
        auto result = run_to_end(loop, network::http::perform(url(path), session, &root));
        EXPECT_TRUE(result) << "the request did not end";
        return result
                   ? std::move(*result)
                   : std::unexpected(network::http::Error(network::http::ErrorCode::UnknownError));
    }
    std::expected<network::http::Response, network::http::Error> get(const std::string& path) {
        return get(path, options());
    }

    TestLoop loop;
    network::SocketFactory factory;
    utils::event_loop::AsyncContext root;
    peers::HttpPeer peer;
};

}  // namespace zelto_test
