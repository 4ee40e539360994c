// The extended test parameters of a test configuration's metadata, read as the
// configuration analysis reads them and applied as the speed configuration
// step applies them. Input: the metadata text.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/api/test_config/test_config_speed_data.h"
#include "engine/network/url/url.h"
#include "engine/tests/run/run_state.h"
#include "engine/tests/run/extended_parameters.h"
#include "engine/steps/preparation/server_list.h"
#include "engine/steps/preparation/speed_config_merge.h"
#include "engine/web_service/replies/pool_and_server.h"
#include "engine/web_service/replies/speed_config.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::check;
namespace step = test_manager::step;

// Parses arbitrary metadata and, when it yields extended parameters, runs them through the merge
// and server steps on a fresh run. The reply side is fixed, an empty speed configuration and one
// server, so differences in the resulting server come from the parameters. The checks then compare
// that server with a newly built reply and derive the expected statistics address from its final
// download address.
std::vector<web_service::Server> reply_servers() {
    std::vector<web_service::Server> servers(1);
    servers[0].downloadUrl = "https://s1.example.test:8080/download";
    servers[0].uploadUrl = "https://s1.example.test:8080/upload";
    servers[0].latencyUrl = "https://s1.example.test:8080/latency";
    return servers;
}

void apply(test::ExtendedParameters parameters) {
    test::RunState run;
    // The parameters are stored before both steps, because the checks below expect add_servers to
    // have applied the addresses found in them.
    run.extendedParameters = std::move(parameters);
    zelto::pimpl::TestConfigSpeed speed;
    step::merge_speed_config(web_service::SpeedConfig{},
                             step::kMaskDownload | step::kMaskUpload | step::kMaskLatency, speed,
                             run);
    step::add_servers(reply_servers(), run);

    check(run.servers.size() == 1, "the reply's server joins the run");
    const web_service::Server& server = run.servers.front();
    const auto reply = reply_servers();
    // Each address is replaced on its own: a member that was not given falls back to the reply's,
    // so parameters with only a download address leave upload and latency as they were.
    if (const auto& urls = run.extendedParameters->server) {
        check(server.downloadUrl == urls->downloadUrl.value_or(reply[0].downloadUrl) &&
                  server.uploadUrl == urls->uploadUrl.value_or(reply[0].uploadUrl) &&
                  server.latencyUrl == urls->latencyUrl.value_or(reply[0].latencyUrl),
              "given addresses replace the server's");
    }
    // The final address is parsed, not the reply's, since the metadata may have put any text
    // there. Text that does not parse must leave tcpInfoUrls empty, which also keeps front() below
    // from being called on an empty list.
    const auto download = network::Url::parse(server.downloadUrl);
    check(run.tcpInfoUrls.size() == (download ? 1u : 0u),
          "a download address that parses gives a statistics address");
    if (download) {
        const network::Url& statistics = run.tcpInfoUrls.front();
        check(statistics.scheme() == download->scheme() &&
                  statistics.authority() == download->authority() &&
                  statistics.target() == "/tcpinfo",
              "the statistics address is the download address's server at /tcpinfo");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view metadata(reinterpret_cast<const char*>(data), size);
    const auto parsed = test::parse_extended_parameters(metadata);
    // There are two levels here: an empty outer value means the metadata could not be read, an
    // empty inner one that it was read but holds no parameters.
    if (!parsed) {
        return 0;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // can report as a broken property.
    const auto document = nlohmann::json::parse(metadata, nullptr, false);
    check(!document.is_discarded(), "metadata that reads is JSON");
    // The order matters: the document is const, and operator[] on a const object needs the key to
    // exist, so contains has to come first. An explicit null counts as not given.
    const bool given = document.is_object() && document.contains("extended_parameters") &&
                       !document["extended_parameters"].is_null();
    check(parsed->has_value() == given, "parameters are read exactly when the member is given");
    if (*parsed) {
        apply(**parsed);
    }
    return 0;
}
