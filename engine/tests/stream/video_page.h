// test_manager::stream::fetchVideoPage: the text of a video page or of a DASH
// manifest, fetched with the headers the stream configuration asks for, so
// the web service can read the streams out of it.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>

#include "engine/network/http/error.h"
#include "engine/network/socket/address_family.h"
#include "engine/network/url/url.h"
#include "engine/runtime/async/async_context.h"
#include "engine/runtime/async/task.h"

namespace test_manager::stream {

// A GET of `page` that follows redirects, with `headers` set on every request
// (each logged "{}: {}" at info level on the default logger, a secret-looking
// value masked) over `family`. Yields the body of
// a 200 answer; another status gives error 9 "status code {}"; a transport
// error is passed on. Cancelling `owner` cancels the fetch.
utils::async::Task<std::expected<std::string, network::http::Error>> fetchVideoPage(
    network::Url page, const std::map<std::string, std::string>& headers,
    utils::network::AddressFamily family, utils::event_loop::AsyncContext* owner);

}  // namespace test_manager::stream
