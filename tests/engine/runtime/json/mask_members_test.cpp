// Masking secret members for the log, on documents of every depth.
#include "engine/runtime/json/mask_members.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/parse_document.h"

namespace {

using nlohmann::json;
using utils::json::kMaxNestingDepth;

bool is_secret(std::string_view name) {
    return name == "token";
}

// {"a":{"a":...{"token":"t"}...}} with depth objects, built without recursion.
json nested_objects(std::size_t depth) {
    json node = {{"token", "t"}};
    for (std::size_t i = 1; i < depth; ++i) {
        json outer = json::object();
        outer["a"] = std::move(node);
        node = std::move(outer);
    }
    return node;
}

// How many objects deep the chain of "a" members goes, and what ends it.
std::pair<std::size_t, json> chain_end(const json& document) {
    std::size_t depth = 0;
    const json* node = &document;
    while (node->is_object() && node->contains("a")) {
        ++depth;
        node = &(*node)["a"];
    }
    return {depth, *node};
}

TEST(MaskMembersTest, SecretsAreMaskedAtAnyDepthTheParserAllows) {
    auto document = utils::json::parse_document(R"({"a":[{"token":{"t":1}},{"b":"x"}]})");
    utils::json::mask_members(document, is_secret);
    EXPECT_EQ(utils::json::compact_text(document), R"({"a":[{"token":"***"},{"b":"x"}]})");

    json deepest = nested_objects(kMaxNestingDepth);
    utils::json::mask_members(deepest, is_secret);
    const auto [depth, end] = chain_end(deepest);
    EXPECT_EQ(depth, kMaxNestingDepth - 1);
    EXPECT_EQ(end, json({{"token", "***"}}));
}

// A document built rather than parsed may nest further: what lies beyond the
// limit is masked whole instead of being walked, and the result can be written.
TEST(MaskMembersTest, DeeperNestingIsMaskedWhole) {
    for (const std::size_t levels : {kMaxNestingDepth + 1, std::size_t{200'000}}) {
        SCOPED_TRACE(levels);
        json document = nested_objects(levels);
        utils::json::mask_members(document, is_secret);
        const auto [depth, end] = chain_end(document);
        EXPECT_EQ(depth, kMaxNestingDepth);
        EXPECT_EQ(end, "***");
        EXPECT_FALSE(utils::json::compact_text(document).empty());
    }
}

}  // namespace
