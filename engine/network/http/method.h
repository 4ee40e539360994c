// network::http::Method: the request methods and their names.
#pragma once

#include <cstdint>
#include <string_view>

namespace network::http {

enum class Method : std::int32_t {
    Get = 0,
    Head = 1,
    Post = 2,
    Put = 3,
    Delete = 4,
    Connect = 5,
    Options = 6,
    Trace = 7,
    Patch = 8,
};

// The upper-case name ("GET", "HEAD", ...); "Unknown" for any other value.
std::string_view httpMethodName(Method method);

}  // namespace network::http
