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
    std::mt19937& generator = thread_generator();
    std::uniform_int_distribution<int> position(0, kLastAlnum);
    for (char& c : text) {
        c = kAlphabet[static_cast<std::size_t>(position(generator))];
    }
}

std::mt19937& thread_generator() {
    thread_local std::mt19937 generator = seeded_generator();
    return generator;
}

}  // namespace utils
