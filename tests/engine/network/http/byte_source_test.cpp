/*
 * Reads byte sources to their end and compares the joined text. The drain helper does the reading
 * with a buffer of a chosen size, so the same source can be checked with reads that split its text
 * at different places.
 */
#include "engine/network/http/byte_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using network::http::ByteSource;
using network::http::RepeatingTextSource;

std::string drain(ByteSource& source, std::size_t capacity) {
    std::string out;
    std::vector<char> buffer(capacity);
    while (const std::size_t n = source.read(buffer.data(), buffer.size())) {
        EXPECT_LE(n, capacity);
        out.append(buffer.data(), n);
    }
    // Reads once more after the end: a source must keep returning 0 and not start over.
    EXPECT_EQ(source.read(buffer.data(), buffer.size()), 0u);
    return out;
}

TEST(RepeatingTextSource, WrapsTheTextUntilTheTotalWhateverTheReadSizes) {
    const std::string text = "abcd";
    // Sizes below, equal to and above the text's 4 bytes, and one above the total of 10. With 7
    // the reads give "abcdabc" and then "dab".
    for (std::size_t capacity : {1u, 3u, 4u, 7u, 64u}) {
        RepeatingTextSource source(text, 10);
        EXPECT_EQ(drain(source, capacity), "abcdabcdab") << capacity;
    }
    // An empty text can never fill the total of 10, so the source has to end at once instead of
    // looping.
    const std::string empty;
    RepeatingTextSource nothing(empty, 10);
    EXPECT_EQ(drain(nothing, 8), "");
}

TEST(SequenceSource, ReadsEachSourceToItsEndInTurn) {
    const std::string a = "ab";
    const std::string b = "xyz";
    network::Url url = *network::Url::parse("http://h/");
    network::http::BaseRequest request(network::http::Method::Put, url);
    std::vector<std::unique_ptr<ByteSource>> sources;
    sources.push_back(std::make_unique<network::http::RequestHeadSource>(request));
    // Empty from the start: its 0 must move the sequence on to the next source and not end it.
    sources.push_back(std::make_unique<RepeatingTextSource>(a, 0));
    sources.push_back(std::make_unique<RepeatingTextSource>(a, 3));
    sources.push_back(std::make_unique<RepeatingTextSource>(b, 4));
    network::http::SequenceSource sequence(std::move(sources));
    EXPECT_EQ(drain(sequence, 5), request.head() + "aba" + "xyzx");
}

}  // namespace
