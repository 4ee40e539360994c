/*
 * Turns a reply's servers into what the run needs: one function reads the protocol from the first
 * server's address, the other moves the servers into the run's list and derives their statistics
 * addresses. The protocol has to be read first, while the reply still owns its list.
 */
#include "engine/steps/preparation/server_list.h"

#include <fmt/format.h>

#include "engine/network/url/protocol.h"
#include "engine/network/url/url.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::step {

zelto::ProtocolType server_list_protocol(const std::vector<web_service::Server>& servers) {
    const std::string& address = servers.front().downloadUrl;
    const auto url = network::Url::parse(address);
    if (!url) {
        logging::loggers::step()->error("unknown protocol for url {}", address);
        return zelto::ProtocolType::Http;
    }
    if (const auto protocol = network::protocolFromScheme(url->scheme())) {
        return *protocol;
    }
    logging::loggers::step()->warn("unknown sheme {}", url->scheme());
    return zelto::ProtocolType::Http;
}

void add_servers(std::vector<web_service::Server> servers, test::RunState& run) {
    const test::ExtendedServerParameters* override_urls =
        run.extendedParameters && run.extendedParameters->server ? &*run.extendedParameters->server
                                                                 : nullptr;
    for (web_service::Server& reply_server : servers) {
        // The reference is good for this iteration only, since the next emplace_back may
        // reallocate the list.
        web_service::Server& server = run.servers.emplace_back(std::move(reply_server));
        if (override_urls != nullptr) {
            server.downloadUrl = override_urls->downloadUrl.value_or(server.downloadUrl);
            server.uploadUrl = override_urls->uploadUrl.value_or(server.uploadUrl);
            server.latencyUrl = override_urls->latencyUrl.value_or(server.latencyUrl);
        }
        // Parsed after the overrides, so the statistics address follows the host that is really
        // downloaded from. A skipped server adds no entry: three servers with one bad address give
        // two statistics addresses, so indexes of the two lists need not match.
        const auto download = network::Url::parse(server.downloadUrl);
        if (!download) {
            logging::loggers::step()->error("invalid downlaod url {}", server.downloadUrl);
            continue;
        }
        auto statistics = network::Url::parse(
            fmt::format("{}://{}/tcpinfo", download->scheme(), download->authority()));
        if (statistics) {
            run.tcpInfoUrls.push_back(std::move(*statistics));
        }
    }
}

}  // namespace test_manager::step
