/*
 * Builds the layer's error values and their texts. The category number selects a fixed text, which
 * becomes the message when the maker of the error gives none.
 */
#include "engine/web_service/messages/error.h"

#include <array>
#include <ostream>
#include <string_view>
#include <utility>

namespace web_service {

namespace {

// The position in this table is the category number, so the order must follow the error_category
// constants.
constexpr std::array<std::string_view, 8> kCategoryTexts{
    "communication error",
    "serialization error",
    "cipher error",
    "bad request",
    "logical error",
    "authentication error unauthorized",
    "authentication error forbidden",
    "parsing cancelled",
};

}  // namespace

std::string error_category_text(std::int32_t category) {
    // Negative values wrap to large unsigned ones and fall out with the rest.
    const auto index = static_cast<std::uint32_t>(category);
    // For example, -1 becomes 4294967295 and gives empty text, as 8 does.
    if (index >= kCategoryTexts.size()) {
        return {};
    }
    return std::string(kCategoryTexts[index]);
}

// Inside the initialisers' parentheses the names mean the parameters, so the given message is
// moved into the member.
Error::Error(std::int32_t category, std::int32_t code, std::optional<std::string> message)
    : category(category),
      message(message ? std::move(*message) : error_category_text(category)),
      code(code) {}

std::ostream& operator<<(std::ostream& out, const Error& error) {
    return out << error.message;
}

}  // namespace web_service
