#include "engine/runtime/utils/random.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <string_view>

namespace utils {

namespace {

// The first 62 characters of the Base64 alphabet; '+' and '/' are never drawn.
constexpr std::string_view kAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
constexpr int kLastAlnum = 61;

// 256 bits from getrandom(2); std::random_device only when the call is
// unavailable (an old kernel or a seccomp filter).
void fill_seed(std::array<std::uint32_t, 8>& words) {
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    std::size_t filled = 0;
    while (filled < sizeof(words)) {
        const ssize_t got = getrandom(bytes + filled, sizeof(words) - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::random_device device;
            for (std::uint32_t& word : words) {
                word = device();
            }
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
}

std::mt19937 seeded_generator() {
    std::array<std::uint32_t, 8> words{};
    fill_seed(words);
    std::seed_seq seed(words.begin(), words.end());
    return std::mt19937(seed);
}

}  // namespace

std::expected<std::string, std::string> random_alnum_string() {
    try {
        std::random_device device;
        std::uniform_int_distribution<int> position(0, kLastAlnum);
        std::string text(16, '\0');
        for (char& c : text) {
            c = kAlphabet[static_cast<std::size_t>(position(device))];
        }
        return text;
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

std::string random_string(std::size_t length) {
    std::string text(length, '\0');
    fill_random_string(text);
    return text;
}

void fill_random_string(std::string& text) {
    // 62^5 < 2^32: a draw below four times 62^5 gives five characters at
    // once, its five digits in base 62, each uniform over the alphabet and
    // independent of the others. The draws above it (15 %) are thrown away,
    // as a distribution would throw them. A distribution call per character
    // costs more than twice as much, on the upload payload of every test.
    static_assert(std::mt19937::min() == 0 && std::mt19937::max() == 0xffff'ffffU);
    constexpr std::uint32_t kSymbols = kLastAlnum + 1;
    constexpr int kPerDraw = 5;
    constexpr std::uint32_t kBlock = kSymbols * kSymbols * kSymbols * kSymbols * kSymbols;
    constexpr std::uint32_t kAccepted = kBlock * (0xffff'ffffU / kBlock);
    std::mt19937& generator = thread_generator();
    char* out = text.data();
    char* const end = out + text.size();
    while (out != end) {
        std::uint32_t draw = static_cast<std::uint32_t>(generator());
        if (draw >= kAccepted) {
            continue;
        }
        draw %= kBlock;
        for (int i = 0; i < kPerDraw && out != end; ++i) {
            *out++ = kAlphabet[draw % kSymbols];
            draw /= kSymbols;
        }
    }
}

std::mt19937& thread_generator() {
    thread_local std::mt19937 generator = seeded_generator();
    return generator;
}

}  // namespace utils
