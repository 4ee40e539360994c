/*
 * Fetches one page over HTTP as a coroutine and reduces the outcome to either the body text or an
 * error. The caller's headers and address family go into the session options first, then the
 * redirect-following request runs under the owner's context, and only its final answer is judged.
 */
#include "engine/tests/stream/video_page.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <string_view>
#include <utility>

#include "engine/network/client/request_pipeline.h"
#include "engine/network/client/session_options.h"
#include "engine/system/isp_api/log_masking.h"

namespace test_manager::stream {

utils::async::Task<std::expected<std::string, network::http::Error>> fetchVideoPage(
    network::Url page, const std::map<std::string, std::string>& headers,
    utils::network::AddressFamily family, utils::event_loop::AsyncContext* owner) {
    // The headers are copied in here before the first suspension, so the caller's map is not
    // touched once the request is under way.
    network::http::SessionOptions options;
    // Providers' headers may carry cookies or tokens: they never reach the log.
    for (const auto& [name, value] : headers) {
        spdlog::default_logger_raw()->info(
            "{}: {}", name,
            isp_api::is_secret_name(name) ? isp_api::kMasked : std::string_view(value));
        options.headers.insert_or_assign(name, value);
    }
    options.family = family;

    auto response = co_await network::http::followRedirects(std::move(page), options, owner);
    if (!response) {
        co_return std::unexpected(std::move(response.error()));
    }
    // Redirects are already followed by now, so anything but exactly 200 is an error, other 2xx
    // answers included: a 204 yields "status code 204".
    if (response->status() != 200) {
        co_return std::unexpected(
            network::http::Error(network::http::ErrorCode::UnknownError,
                                 fmt::format("status code {}", response->status())));
    }
    co_return response->body();
}

}  // namespace test_manager::stream
