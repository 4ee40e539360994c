// What the ISP API tests share: replies built without a server, endpoints,
// and the "step" logger's debug lines made visible to LogCapture (the host
// callback normally hears info and above only).
#pragma once

#include <gtest/gtest.h>
#include <spdlog/common.h>
#include <spdlog/sinks/sink.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/network/http/response.h"
#include "engine/network/http/response_head.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/system/isp_api/isp_api_run.h"
#include "support/log_capture.h"

namespace isp_api_test {

// A reply as the client hands it over: `head_lines` are "Name: value" lines.
inline network::http::Response reply(int status, std::string_view reason,
                                     const std::vector<std::string>& head_lines = {},
                                     std::string_view body = {}) {
    std::string raw = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    for (const auto& line : head_lines) {
        raw += line + "\r\n";
    }
    raw += "\r\n";
    auto head = network::http::ResponseHead::parse(raw);
    EXPECT_TRUE(head) << head.error();
    network::http::Response response;
    response.setHead(head.value_or(network::http::ResponseHead()));
    response.onBody(body);
    return response;
}

inline web_service::UrlEndpoint endpoint(std::string_view url,
                                         network::http::Method method = network::http::Method::Get,
                                         std::map<std::string, std::string> headers = {},
                                         std::string payload = {}, std::int64_t timeout = 0) {
    auto parsed = network::Url::parse(std::string(url));
    EXPECT_TRUE(parsed) << parsed.error();
    return web_service::UrlEndpoint{.url = parsed.value_or(network::Url()),
                                    .method = method,
                                    .headers = std::move(headers),
                                    .payload = std::move(payload),
                                    .timeout = timeout};
}

// The messages of the "step" lines of one level, without time and prefix.
inline std::vector<std::string> step_lines(std::string_view level) {
    const std::string prefix = "[step] [" + std::string(level) + "] ";
    std::vector<std::string> lines;
    for (const auto& line : zelto_test::LogCapture::lines()) {
        const auto at = line.text.find(prefix);
        if (at == std::string::npos) {
            continue;
        }
        std::string text = line.text.substr(at + prefix.size());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

}  // namespace isp_api_test
