// How every speed-test request identifies itself: the User-Agent, the
// request headers of a task and the task URL.
//
//   User-Agent  "zelto-<platform>-<Kind>-Test/App:<app id>-<app version>/Engine:<engine version>"
//   headers     "Connection", "User-Agent", "zelto-Connection-ID"
//   task URL    "<server url>?th=<thread index>&r=<seconds since 1970>"
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "engine/network/http/headers.h"
#include "engine/network/url/url.h"
#include "engine/tests/speed/transfer/task_config.h"

namespace test_manager::common {

// `kind`: "Download", "Upload" or "Latency". The texts go in unescaped.
std::string build_user_agent(const TaskConfig& config, std::string_view kind);

// The three headers every request of the task carries.
network::http::HeaderMap build_request_headers(const TaskConfig& config,
                                               std::string_view connection, std::string_view kind);

// The server URL with the task's query appended, even behind a query the
// URL already has. The parser's error text when the result does not parse.
std::expected<network::Url, std::string> build_task_url(const TaskConfig& config,
                                                        std::int64_t seconds);

}  // namespace test_manager::common
