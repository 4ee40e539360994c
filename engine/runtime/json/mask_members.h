// utils::json::mask_members: replaces, at any depth, the value of every object
// member whose name the predicate calls secret, so a document can be logged.
// An array or object nested deeper than kMaxNestingDepth (only a document
// built in code, never a parsed one, gets there) is replaced whole by the
// mask: the walk recurses once per level and must stay bounded.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/runtime/json/parse_document.h"

namespace utils::json {

inline constexpr std::string_view kMaskedValue = "***";

namespace detail {

// enclosing: how many arrays and objects hold node.
template <class IsSecret>
void mask_members_below(nlohmann::json& node, const IsSecret& is_secret, std::size_t enclosing) {
    if (!node.is_structured()) {
        return;
    }
    if (enclosing >= kMaxNestingDepth) {
        node = kMaskedValue;
        return;
    }
    if (node.is_object()) {
        for (auto& [name, value] : node.items()) {
            if (is_secret(std::string_view(name))) {
                value = kMaskedValue;
            } else {
                mask_members_below(value, is_secret, enclosing + 1);
            }
        }
    } else {
        for (auto& element : node) {
            mask_members_below(element, is_secret, enclosing + 1);
        }
    }
}

}  // namespace detail

template <class IsSecret>
void mask_members(nlohmann::json& node, const IsSecret& is_secret) {
    detail::mask_members_below(node, is_secret, 0);
}

}  // namespace utils::json
