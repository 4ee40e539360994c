// What the network-information tests share: the manager of the client tests
// against the local web service, reached through the built-in endpoints of
// each family (127.0.0.1 for IPv4, [::1] for IPv6), and a NetInfoRequest whose
// connectivity probe only records that it was started.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/async/async_awaiter.h"
#include "engine/system/netinfo/net_info_request.h"
#include "engine/web_service/client/service_fixture.h"

namespace net_info_test {

// A token source whose answers wait until release(); afterwards it answers
// at once.
class HeldTokens : public web_service::authentication::TokenProvider {
public:
    explicit HeldTokens(std::string token) : token_(std::move(token)) {}

    void start(web_service::authentication::RequestFunction) override {}
    void restart(web_service::authentication::RequestFunction) override {}
    utils::async::Task<web_service::authentication::TokenResult> current_token() override {
        if (!released_) {
            auto& gate =
                gates_.emplace_back(std::make_unique<utils::event_loop::AsyncAwaiter<void>>());
            co_await *gate;
        }
        co_return token_;
    }

    std::size_t waiting() const { return gates_.size(); }
    void release() {
        released_ = true;
        for (auto& gate : gates_) {
            gate->complete();
        }
    }

private:
    std::string token_;
    bool released_ = false;
    std::vector<std::unique_ptr<utils::event_loop::AsyncAwaiter<void>>> gates_;
};

inline utils::async::Task<void> record_probe(network::FamilyProbe& context,
                                             std::vector<utils::network::AddressFamily>& started) {
    started.push_back(context.targets().family);
    co_return;
}

class NetInfoTest : public web_service_test::ServiceTest {
protected:
    NetInfoTest()
        : ipv4_host_("ZELTO_WEB_SERVICE_HOST_IPV4", "127.0.0.1:" + std::to_string(peer.port())),
          ipv6_host_("ZELTO_WEB_SERVICE_HOST_IPV6", "[::1]:" + std::to_string(peer.port())) {
        data.network.ipV4.emplace();
        data.network.ipV6.emplace();
        use_tokens(tokens);
    }

    void TearDown() override {
        if (net_info) {
            net_info->cancel(utils::event_loop::ResumeReason::Interrupted);
            run(net_info->wait());
            net_info.reset();
        }
    }

    // A manager without override (the families' own endpoints) on `source`,
    // and a NetInfoRequest on it.
    void use_tokens(web_service::authentication::TokenProvider& source) {
        net_info.reset();
        manager = std::make_unique<web_service::WebServiceManager>(
            data, events, source, utils::network::AddressFamily::IPv4, 10000, std::nullopt,
            *network::Url::parse(peer.infra_check_url()), &root);
        net_info = std::make_unique<network::NetInfoRequest>(
            &root, data, events, *manager,
            [this](network::FamilyProbe& context) { return record_probe(context, probes); }, retry);
    }

    // A NetInfoRequest whose first retry of unanswered information waits
    // `first`.
    void use_retry(std::chrono::milliseconds first) {
        retry = first;
        use_tokens(tokens);
    }

    // One refresh to its end.
    std::int32_t refresh(detection::network::IpFamilies families) {
        net_info->restart(families);
        const auto result = run(net_info->last_result());
        EXPECT_TRUE(result) << "the refresh did not end";
        return result.value_or(-1);
    }

    zelto_test::ScopedEnv ipv4_host_;
    zelto_test::ScopedEnv ipv6_host_;
    std::vector<utils::network::AddressFamily>
        probes;  // families whose probe was started, in order
    std::chrono::milliseconds retry = network::kFirstNetInfoRetry;
    std::unique_ptr<network::NetInfoRequest> net_info;
};

}  // namespace net_info_test
