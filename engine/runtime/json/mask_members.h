// utils::json::mask_members: replaces, at any depth, the value of every object
// member whose name the predicate calls secret, so a document can be logged.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace utils::json {

inline constexpr std::string_view kMaskedValue = "***";

template <class IsSecret>
void mask_members(nlohmann::json& node, const IsSecret& is_secret) {
    if (node.is_object()) {
        for (auto& [name, value] : node.items()) {
            if (is_secret(std::string_view(name))) {
                value = kMaskedValue;
            } else {
                mask_members(value, is_secret);
            }
        }
    } else if (node.is_array()) {
        for (auto& element : node) {
            mask_members(element, is_secret);
        }
    }
}

}  // namespace utils::json
