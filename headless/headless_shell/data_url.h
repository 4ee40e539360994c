// Reading a data: URL (RFC 2397), for serving its page as the answer to a
// navigation elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace headless_shell {

struct DataUrl {
    std::string
        media_type;  // as written, with its parameters; "text/plain;charset=US-ASCII" when empty
    std::string body;
};

// Nullopt when `url` is not a data: URL or its Base64 is malformed.
// Percent escapes are decoded in both forms; in the Base64 form white space is
// skipped and missing padding is tolerated.
std::optional<DataUrl> parse_data_url(std::string_view url);

}  // namespace headless_shell
