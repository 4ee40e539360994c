#include "engine/runtime/utils/random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using ::testing::MatchesRegex;

TEST(RandomText, DrawsLettersAndDigitsOfTheRequestedLength) {
    const auto alnum = utils::random_alnum_string();
    ASSERT_TRUE(alnum.has_value()) << alnum.error();
    EXPECT_THAT(*alnum, MatchesRegex("[a-zA-Z0-9]{16}"));

    EXPECT_EQ(utils::random_string(0), "");
    EXPECT_THAT(utils::random_string(40), MatchesRegex("[a-zA-Z0-9]{40}"));
}

TEST(RandomText, CoversTheWholeAlphabetAndNothingElse) {
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        for (char c : utils::random_string(64)) {
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 62u);
    EXPECT_FALSE(seen.contains('+'));
    EXPECT_FALSE(seen.contains('/'));
}

// The payload generator draws several characters at a time: a fault in how
// one draw is split would favour some characters at some places, every few
// characters. No character is favoured at any place of a period up to 8.
TEST(RandomText, IsFlatAtEveryPlaceOfAShortPeriod) {
    constexpr std::size_t kSymbols = 62;
    constexpr std::size_t kLength = kSymbols * 840 * 40;  // 840: a multiple of 1 to 8
    const std::string text = utils::random_string(kLength);
    const std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (std::size_t period = 1; period <= 8; ++period) {
        for (std::size_t place = 0; place < period; ++place) {
            std::array<double, kSymbols> counts{};
            for (std::size_t i = place; i < text.size(); i += period) {
                const std::size_t symbol = alphabet.find(text[i]);
                ASSERT_NE(symbol, std::string_view::npos) << text[i];
                ++counts[symbol];
            }
            const double expected = static_cast<double>(kLength / period) / kSymbols;
            double chiSquare = 0;
            for (double count : counts) {
                chiSquare += (count - expected) * (count - expected) / expected;
            }
            // 61 degrees of freedom: about 61 +- 11 when flat; 150 is
            // exceeded by chance about once in 4 * 10^8 (36 places: once in
            // 10^7 runs). Splitting every draw, without the bound, gives
            // several hundred.
            EXPECT_LT(chiSquare, 150) << "period " << period << " place " << place;
        }
    }
}

// The generator used to be reseeded with the calendar second at every call, so
// every caller within a second drew the same text.
TEST(ThreadGenerator, CallsWithinOneSecondDrawDifferentTexts) {
    EXPECT_NE(utils::random_string(16), utils::random_string(16));
    EXPECT_EQ(&utils::thread_generator(), &utils::thread_generator());
}

TEST(ThreadGenerator, EachThreadDrawsItsOwnSequence) {
    constexpr int kThreads = 4;
    std::vector<std::string> first_draws(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&first_draws, i] { first_draws[i] = utils::random_string(16); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const std::set<std::string> distinct(first_draws.begin(), first_draws.end());
    EXPECT_EQ(distinct.size(), first_draws.size());
}

}  // namespace
