// The one spelling of an IP address that comparisons use: the system's text
// form of the parsed address ("2001:db8::1" for "2001:0DB8:0:0::1").
#pragma once

#include <string>
#include <string_view>

namespace network {

// The text form of `text` parsed as IPv4, else IPv6; `text` unchanged when it
// is neither.
std::string normalized_ip(std::string_view text);

}  // namespace network
