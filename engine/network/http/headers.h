// Header maps of requests and responses, and the checks that keep a header
// from breaking the message it is written into.
//
// Header names compare ignoring case everywhere: a request holds one value per
// name (setting "connection" replaces "Connection"), a response keeps every
// line it received, duplicates in the order received.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace network::http {

// Byte-wise order after lower-casing ASCII letters; a name that is a prefix
// of another comes first.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

bool equals_ignoring_case(std::string_view a, std::string_view b);

// Request and session headers: owned names and values, written in map order.
using HeaderMap = std::map<std::string, std::string, CaseInsensitiveLess>;

// Response headers: views into the response's head text.
using ResponseHeaders = std::multimap<std::string_view, std::string_view, CaseInsensitiveLess>;

// A name that can be written as "<name>: ": not empty, and without CR, LF,
// NUL, ":", space or tab.
bool is_valid_header_name(std::string_view name);

// A value that stays on its own line: without CR, LF or NUL.
bool is_valid_header_value(std::string_view value);

// True when the comma-separated list (a "Connection" value, for instance)
// holds `token`, ignoring case and blanks around the entries.
bool has_token(std::string_view list, std::string_view token);

}  // namespace network::http
