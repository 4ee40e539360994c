/*
 * Builds the User-Agent, headers and URL of a task's requests from its TaskConfig, with
 * build_request_headers calling build_user_agent for the same kind.
 */
#include "engine/tests/speed/transfer/request_identity.h"

#include <fmt/format.h>

namespace test_manager::common {

std::string build_user_agent(const TaskConfig& config, std::string_view kind) {
    return fmt::format("zelto-{}-{}-Test/App:{}-{}/Engine:{}", config.app_platform, kind,
                       config.app_id, config.app_version, config.engine_version);
}

network::http::HeaderMap build_request_headers(const TaskConfig& config,
                                               std::string_view connection, std::string_view kind) {
    network::http::HeaderMap headers;
    headers.emplace("Connection", std::string(connection));
    // to_text only views the id inside `config`, so a copy is made for the map.
    headers.emplace("zelto-Connection-ID", std::string(to_text(config.connection_id)));
    headers.emplace("User-Agent", build_user_agent(config, kind));
    return headers;
}

std::expected<network::Url, std::string> build_task_url(const TaskConfig& config,
                                                        std::int64_t seconds) {
    return network::Url::parse(
        fmt::format("{}?th={}&r={}", config.url.text(), config.thread_index, seconds));
}

}  // namespace test_manager::common
