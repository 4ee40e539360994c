// Resolving a URL reference (such as the "Location" of a redirect) against
// the URL of the request it answers.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "engine/network/url/url.h"

namespace network {

// The reference resolved against `base` as HTTP clients do for "Location":
//   "https://other/x"  taken as it is;
//   "//other/x"        the base's scheme;
//   "/x?q"             the base's scheme and authority;
//   "?q"               the base's path with a new query;
//   "x", "../x"        merged with the directory of the base's path;
// and "." and ".." segments removed from the path. A fragment ("#..." ) is
// dropped, since it is never sent. The result is parsed with Url::parse, whose
// error text is returned when it fails (for example a reference with a scheme
// but no "://", or an empty authority).
std::expected<Url, std::string> resolve_reference(const Url& base, std::string_view reference);

}  // namespace network
