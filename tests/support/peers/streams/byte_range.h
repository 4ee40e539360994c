// Internal to the streams peer: which bytes of a file a Range header asks
// for. Pure functions, no sockets.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zelto_test::peers::detail {

struct ByteRangeAnswer {
    enum class Kind {
        whole,          // 200 with the whole file: no Range, or one not understood
        partial,        // 206 with bytes first..last
        unsatisfiable,  // 416: the range starts at or past the end
    };
    Kind kind = Kind::whole;
    std::size_t first = 0;
    std::size_t last = 0;  // inclusive
};

// One range of the "bytes" unit: "a-b", "a-" or the suffix "-n"; a last
// position past the end is cut to the end. A header with several ranges or
// another unit is not understood (the whole file is sent, as RFC 9110 allows).
ByteRangeAnswer parse_byte_range(std::optional<std::string_view> header, std::size_t size);

}  // namespace zelto_test::peers::detail
