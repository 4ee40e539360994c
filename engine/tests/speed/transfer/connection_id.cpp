#include "engine/tests/speed/transfer/connection_id.h"

#include <cstdint>

#include "engine/runtime/utils/random.h"

namespace test_manager::common {

namespace {

// Unbiased index below `bound` from 32-bit draws: multiply, and reject the
// few products whose low half falls in the uneven remainder.
std::uint32_t uniform_below(std::mt19937& generator, std::uint32_t bound) {
    std::uint64_t product = static_cast<std::uint64_t>(generator()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0U - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(generator()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace

ConnectionId make_connection_id() {
    std::mt19937& generator = utils::thread_generator();
    ConnectionId id{};
    for (char& c : id) {
        c = kIdAlphabet[uniform_below(generator, static_cast<std::uint32_t>(kIdAlphabet.size()))];
    }
    return id;
}

}  // namespace test_manager::common
