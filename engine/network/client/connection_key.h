// The pool key text of a URL: from the first character of the scheme to the
// last of the authority, exactly as written ("https://host:8443"), so a URL
// with and one without an explicit default port use different connections.
#pragma once

#include <string_view>

#include "engine/network/url/url.h"

namespace network::http {

inline std::string_view connection_key(const Url& url) {
    const std::string_view text = url.text();
    const std::string_view authority = url.authority();
    if (authority.data() < text.data() || authority.data() > text.data() + text.size()) {
        return text;  // a Url that was never parsed
    }
    return text.substr(0,
                       static_cast<std::size_t>(authority.data() + authority.size() - text.data()));
}

}  // namespace network::http
