// browser::JsMessage: one message of the web player's page to the engine, as
// the page sends it with window.pageProbeSend(text): a JSON object whose
// members are all optional.
//
//   "action"         missing: "sendEvent"; else a text (null: the empty text)
//                    "sendEvent", "setEngineStorage", "getEngineStorage";
//                    any other value is ignored by the player
//   "event"          missing or null: none; else a number (16 bits)
//   "data"           the event's data, itself JSON
//   "jsLog"          replaces the player's page log
//   "engineStorage"  the value of a "setEngineStorage" message
// The last three are optional texts: missing or null gives none, a text is
// taken as it is, an object becomes its compact JSON text, an empty array the
// empty text, anything else fails the whole message with the JSON library's
// type error. Numbers are read leniently (a text "36430" reads as 36430). A
// message that is valid JSON but no object reads like an empty object.
#pragma once

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace browser {

struct JsMessage {
    std::optional<std::uint16_t> event;
    std::optional<std::string> data;
    std::optional<std::string> jsLog;
    std::string action = "sendEvent";
    std::optional<std::string> engineStorage;
};

}  // namespace browser

namespace test_manager::web_stream {

inline constexpr std::string_view kSendEventAction = "sendEvent";
inline constexpr std::string_view kSetEngineStorageAction = "setEngineStorage";
inline constexpr std::string_view kGetEngineStorageAction = "getEngineStorage";

// The message in `node`; throws the JSON library's exceptions.
browser::JsMessage readJsMessage(const nlohmann::json& node);

// The message in `text`, or the JSON library's error text.
std::expected<browser::JsMessage, std::string> parseJsMessage(std::string_view text);

}  // namespace test_manager::web_stream
