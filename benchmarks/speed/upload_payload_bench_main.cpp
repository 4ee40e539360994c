// zelto_upload_payload_bench [BYTES] [ROUNDS]: the time to fill the upload
// payload of a test (4 MiB unless given) with the engine's random text, beside
// a fill that makes one distribution call per character, in the same run and
// on the same generator. Prints, for each, the median and the fastest of the
// rounds (21 unless given):
//
//   payload bytes 4194304 engine_ms <median> <fastest> per_character_ms <median> <fastest> ratio
//   <medians>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/utils/random.h"

namespace {

void fillPerCharacter(std::string& text) {
    constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937& generator = utils::thread_generator();
    std::uniform_int_distribution<int> position(0, static_cast<int>(alphabet.size()) - 1);
    for (char& c : text) {
        c = alphabet[static_cast<std::size_t>(position(generator))];
    }
}

double milliseconds(const std::function<void()>& fill) {
    const auto start = std::chrono::steady_clock::now();
    fill();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t bytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4'194'304;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    if (bytes == 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: zelto_upload_payload_bench [BYTES] [ROUNDS]\n");
        return 2;
    }
    std::string text(bytes, '\0');
    std::vector<double> engine;
    std::vector<double> perCharacter;
    // Alternated, so that a busy moment of the machine falls on both.
    for (int round = 0; round < rounds; ++round) {
        engine.push_back(milliseconds([&] { utils::fill_random_string(text); }));
        perCharacter.push_back(milliseconds([&] { fillPerCharacter(text); }));
    }
    const auto median = [](std::vector<double> times) {
        std::ranges::sort(times);
        return times[times.size() / 2];
    };
    std::printf("payload bytes %zu engine_ms %.2f %.2f per_character_ms %.2f %.2f ratio %.3f\n",
                bytes, median(engine), std::ranges::min(engine), median(perCharacter),
                std::ranges::min(perCharacter), median(engine) / median(perCharacter));
    return 0;
}
