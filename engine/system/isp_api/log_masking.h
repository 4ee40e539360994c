// How the ISP API calls appear in logs: the provider's interface takes
// credentials in headers, query parameters and payloads, and none of them may
// reach a log line. One rule decides what is secret (is_secret_name); the
// writers below apply it to each part of a call.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/runtime/json/mask_members.h"

namespace isp_api {

// The masked form of a secret value.
inline constexpr std::string_view kMasked = utils::json::kMaskedValue;

// Authorization, Proxy-Authorization, Cookie, Set-Cookie, and any name holding
// "token", "secret", "key", "password" or "credential", ignoring case.
bool is_secret_name(std::string_view name);

// {"Name": "value", ...} in map order, secret values masked.
std::string headers_for_log(const std::map<std::string, std::string>& headers);

// A JSON text compactly with every secret member masked at any depth; a form
// text ("name=value&...") with secret values masked; the empty text as it is;
// any other text only by its size, since a secret in it cannot be told apart.
std::string body_for_log(std::string_view body);

// The URL text with the values of secret query parameters masked.
std::string url_for_log(std::string_view url);

}  // namespace isp_api
