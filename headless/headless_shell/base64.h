// Standard Base64 (RFC 4648, with padding), as DevTools carries binary data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace headless_shell {

std::string base64_encode(std::string_view bytes);
// Nullopt for a character outside the alphabet or a bad length; whitespace is
// not accepted.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace headless_shell
