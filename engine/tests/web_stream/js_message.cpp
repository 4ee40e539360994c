// Reading the page's messages.
#include "engine/tests/web_stream/js_message.h"

#include <exception>

#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/json/value_readers.h"

namespace test_manager::web_stream {

namespace {

// Missing or null: none; otherwise the lenient text rule.
std::optional<std::string> optional_text(const nlohmann::json& object, std::string_view key) {
    const auto member = object.find(key);
    if (member == object.end() || member->is_null()) {
        return std::nullopt;
    }
    std::string text;
    utils::json::read_string(*member, text);
    return text;
}

}  // namespace

browser::JsMessage readJsMessage(const nlohmann::json& node) {
    browser::JsMessage message;
    // Valid JSON that is no object, such as 5 or [1], returns here with the default action
    // "sendEvent" and no event, which Manager::handleJsEvent logs and drops.
    if (!node.is_object()) {
        return message;
    }
    // A null action is not skipped as a null event is: it goes through read_string and overwrites
    // the default.
    if (const auto action = node.find("action"); action != node.end()) {
        utils::json::read_string(*action, message.action);
    }
    if (const auto event = node.find("event"); event != node.end() && !event->is_null()) {
        // Read into a local first, so the event is set after the number has been read without an
        // exception.
        std::uint16_t id = 0;
        utils::json::read_number(*event, id);
        message.event = id;
    }
    message.data = optional_text(node, "data");
    message.jsLog = optional_text(node, "jsLog");
    message.engineStorage = optional_text(node, "engineStorage");
    return message;
}

std::expected<browser::JsMessage, std::string> parseJsMessage(std::string_view text) {
    // Parsing and reading both report by throwing, so this one handler covers both and no
    // half-filled message gets out.
    try {
        return readJsMessage(utils::json::parse_document(text));
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

}  // namespace test_manager::web_stream
