// The non-template parts of the typed field access.
#include "engine/runtime/json/field_access.h"

namespace utils::json::detail {

// Recognises null and [] as no value and turns objects of strings into maps; read_value tests the
// former first, so [] gives an empty map instead of a type error.
bool is_empty_marker(const nlohmann::json& node) {
    return node.is_null() || (node.is_array() && node.empty());
}

void read_text_map(const nlohmann::json& node, std::map<std::string, std::string>& target) {
    if (!node.is_object()) {
        throw_type_mismatch("object", node);
    }
    // Filled apart from target, so a non-string member throws with target unchanged.
    std::map<std::string, std::string> map;
    for (const auto& [name, value] : node.items()) {
        if (!value.is_string()) {
            throw_type_mismatch("string", value);
        }
        map.emplace(name, value.get_ref<const std::string&>());
    }
    target = std::move(map);
}

}  // namespace utils::json::detail
