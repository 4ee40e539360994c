// Library exceptions raised on behalf of the lenient readers.
#include "engine/runtime/json/json_errors.h"

#include <string>

namespace utils::json {

void throw_type_mismatch(std::string_view expected, const nlohmann::json& value) {
    std::string message = "type must be ";
    message += expected;
    message += ", but is ";
    message += value.type_name();
    throw nlohmann::json::type_error::create(302, message, &value);
}

}  // namespace utils::json
