// The web service's replies, as the client reads them once the envelope is
// open, and what the configuration steps then take from them. Input: one byte
// whose low four bits pick the reply (the ten services, then the
// infrastructure status page) and whose high four bits are the test-type mask
// of a getServers reply, then the reply's plain text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/api/test_config/test_config_browse_data.h"
#include "engine/api/test_config/test_config_speed_data.h"
#include "engine/api/test_config/test_config_stream_data.h"
#include "engine/network/probes/infra_check_reply.h"
#include "engine/network/url/url.h"
#include "engine/steps/preparation/server_list.h"
#include "engine/steps/preparation/speed_config_merge.h"
#include "engine/tests/run/run_state.h"
#include "engine/web_service/builders/browse_config_applier.h"
#include "engine/web_service/client/request_bodies.h"
#include "engine/web_service/client/services.h"
#include "engine/web_service/messages/pool_description.h"
#include "engine/web_service/replies/apply_server_config.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::check;
namespace ws = web_service;

// The log form of a reply: valid JSON with every secret member masked, or a
// note of its length.
void check_masked(std::string_view text) {
    const std::string masked = ws::mask_secrets(text);
    // No JSON text can begin with "<", so this prefix identifies the note of the length, and there
    // is no document left to examine.
    if (masked.starts_with("<")) {
        return;
    }
    // The false argument turns exceptions off: text that does not parse gives a discarded value,
    // which the next check reports, instead of an exception.
    const auto document = nlohmann::json::parse(masked, nullptr, false);
    check(!document.is_discarded(), "a masked reply is JSON");
    // An explicit stack of nodes takes the place of recursion, so a deeply nested reply costs heap
    // memory and not call stack. The pointers lead into document, which stays unchanged until the
    // walk ends.
    std::vector<const nlohmann::json*> open = {&document};
    while (!open.empty()) {
        const nlohmann::json& node = *open.back();
        open.pop_back();
        if (node.is_object()) {
            for (const auto& [key, value] : node.items()) {
                if (key == "token" || key == "Token" || key == "userCredential") {
                    // The whole value has to be the string "***", so a number, null or object left
                    // under one of these keys fails as well. In {"a":[{"token":"x"}]} the walk
                    // reaches the token through the object and then the array.
                    check(value == "***", "a secret member is masked");
                } else {
                    open.push_back(&value);
                }
            }
        } else if (node.is_array()) {
            for (const auto& element : node) {
                open.push_back(&element);
            }
        }
    }
}

// As the speed configuration step takes a getServers reply: the speed
// settings for every phase, the protocol, the servers and the pool.
void take_servers(ws::get_servers::Response reply, std::uint32_t test_type_mask) {
    zelto::pimpl::TestConfigSpeed speed;
    test::RunState run;
    test_manager::step::merge_speed_config(reply.speedConfig, test_type_mask, speed, run);
    // An empty list skips both list steps, so neither is exercised without at least one server.
    // The speed settings above and the pool below are still taken.
    if (!reply.serverList.empty()) {
        test_manager::step::server_list_protocol(reply.serverList);
        // The count is read before the move, because the list can't be relied on to keep its size
        // afterwards.
        const std::size_t count = reply.serverList.size();
        test_manager::step::add_servers(std::move(reply.serverList), run);
        check(run.servers.size() == count, "every server joins the run");
        // This is an upper bound, not an equality: three servers may give anything from zero to
        // three addresses.
        check(run.tcpInfoUrls.size() <= count, "at most one statistics address per server");
        for (const network::Url& url : run.tcpInfoUrls) {
            check(url.path() == "/tcpinfo", "a statistics address has the path /tcpinfo");
        }
    }
    // The result is dropped; what counts is that the conversion gets through whatever pool the
    // reply held.
    ws::to_info_pool(reply.pool);
}

// As the browse configuration step takes its reply: the pages whose
// addresses all parse, merged into default settings.
void take_browse_config(const ws::get_browse_config::Response& reply) {
    std::vector<ws::BrowsePage> pages;
    for (const auto& entry : reply.browseConfig.urls) {
        auto url = network::Url::parse(entry.url);
        // One address that does not parse gives up the whole reply: with three pages and a bad
        // second one, nothing is merged, not even the first.
        if (!url) {
            return;
        }
        pages.push_back({static_cast<std::int32_t>(entry.id), std::move(*url)});
    }
    zelto::pimpl::TestConfigBrowse settings;
    const auto run_pages = ws::builders::apply_browse_config(settings, reply.browseConfig, pages);
    check(run_pages.has_value(), "parsed reply pages are accepted");
    // The comparison covers order as well as content, so a page that is lost, added or moved fails
    // here.
    check(*run_pages == pages, "the run loads the reply's pages");
}

// The sortedness check allows repeats and holds trivially for zero or one resolution, so 720, 720,
// 1080 passes and 1080, 720 does not.
void take_stream_config(const ws::get_stream_config::Response& reply) {
    zelto::pimpl::TestConfigStream settings;
    ws::apply_stream_config(reply.streamConfig, settings);
    check(std::ranges::is_sorted(settings.resolutions.value), "resolutions end up sorted");
}

// Request selects the reply type through ReplyOf, and with it the follow-up step. Services without
// a branch below, such as hello and net_info, are only parsed. The options matter to getServers
// alone.
template <class Request>
void read_reply(std::string_view text, std::uint8_t options) {
    auto reply = ws::parse_reply<ws::ReplyOf<Request>>(text);
    if (!reply) {
        // Arbitrary input often fails to parse, which is fine as long as the error has this one
        // category.
        check(reply.error().category == ws::error_category::kSerialization,
              "a reply that does not read is a serialization error");
        return;
    }
    // The branches must be compile-time ones: each uses members such as poolList or streamConfig
    // that the other reply types need not have.
    if constexpr (std::is_same_v<Request, ws::get_servers::Request>) {
        take_servers(std::move(*reply), options);
    } else if constexpr (std::is_same_v<Request, ws::get_pool_list::Request>) {
        if (reply->poolList) {
            for (const ws::Pool& pool : *reply->poolList) {
                ws::to_info_pool(pool);
            }
        }
    } else if constexpr (std::is_same_v<Request, ws::save_result::Request>) {
        if (reply->pool) {
            ws::to_info_pool(*reply->pool);
        }
    } else if constexpr (std::is_same_v<Request, ws::get_browse_config::Request>) {
        take_browse_config(*reply);
    } else if constexpr (std::is_same_v<Request, ws::get_stream_config::Request>) {
        take_stream_config(*reply);
    }
}

// The same text goes through both readers, which must agree. An answer without messages counts as
// an empty set of messages.
void read_status_page(std::string_view text) {
    const auto response = network::infra_check::read_response(text);
    const auto messages = network::infra_check::read_messages(text);
    check(messages == response.messages.value_or(decltype(messages){}),
          "the messages are those of the status page's answer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The selector byte must exist before data[0] is read. An input of exactly one byte goes on
    // with an empty text.
    if (size < 1) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::uint8_t options = data[0] >> 4;
    // The low four bits reach 15 but there are 11 cases, so 11 to 15 wrap to 0 to 4. The byte 0x34
    // gives options 3 and case 4, getServers; 0x3f gives 15 % 11 = 4 and lands there too.
    switch ((data[0] & 0x0f) % 11) {
        case 0:
            read_reply<ws::authentication::Request>(text, options);
            break;
        case 1:
            read_reply<ws::hello::Request>(text, options);
            break;
        case 2:
            read_reply<ws::net_info::Request>(text, options);
            break;
        case 3:
            read_reply<ws::get_pool_list::Request>(text, options);
            break;
        case 4:
            read_reply<ws::get_servers::Request>(text, options);
            break;
        case 5:
            read_reply<ws::get_browse_config::Request>(text, options);
            break;
        case 6:
            read_reply<ws::get_stream_config::Request>(text, options);
            break;
        case 7:
            read_reply<ws::get_streams::Request>(text, options);
            break;
        case 8:
            read_reply<ws::get_streams_mpd::Request>(text, options);
            break;
        case 9:
            read_reply<ws::save_result::Request>(text, options);
            break;
        case 10:
            read_status_page(text);
            break;
    }
    // Masking is checked on every text, including those the reader above refused, since it takes
    // the raw text and not the parsed reply.
    check_masked(text);
    return 0;
}
