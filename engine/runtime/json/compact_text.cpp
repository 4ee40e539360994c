// Compact, strict-UTF-8 serialisation.
#include "engine/runtime/json/compact_text.h"

namespace utils::json {

std::string compact_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

}  // namespace utils::json
