// The connection identifier that every transfer of one download or upload
// phase sends in "zelto-Connection-ID": eight characters from a-z, A-Z, 0-9.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace test_manager::common {

using ConnectionId = std::array<char, 8>;

inline constexpr std::string_view kIdAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Eight uniform draws from the calling thread's generator; any thread.
ConnectionId make_connection_id();

inline std::string_view to_text(const ConnectionId& id) {
    return {id.data(), id.size()};
}

}  // namespace test_manager::common
