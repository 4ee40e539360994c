// Reading the data of the page's player events.
#include "engine/tests/web_stream/event_data.h"

#include <exception>

#include "engine/api/record/record_json.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/json/value_readers.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace test_manager::web_stream {

namespace {

// A required member read by the text rule of the messages.
void read_required_text(const nlohmann::json& node, std::string_view key, std::string& target) {
    // at() throws when the key is missing, and parseEventJson turns that exception into its error
    // result.
    utils::json::read_string(node.at(key), target);
}

// These overloads let parseEventJson choose the reader by the type of its value. A new event type
// needs an overload here as well as its instantiations below.
void read_data(const nlohmann::json& node, SetConfigEvent& event) {
    readSetConfigEvent(node, event);
}
void read_data(const nlohmann::json& node, WaitEvent& event) {
    readWaitEvent(node, event);
}
void read_data(const nlohmann::json& node, ProgressUpdate& update) {
    readProgressEvent(node, update);
}
void read_data(const nlohmann::json& node, StreamInfo& info) {
    readStreamInfo(node, info);
}

// Samples and whole streams are API records with a parser of their own; the page's other events
// are read member by member. The choice must stay an if constexpr: the branch not taken is never
// instantiated, and read_data has no overload for the two records.
template <typename T>
std::expected<T, std::string> parse_data(const std::string& text) {
    if constexpr (std::is_same_v<T, zelto::pimpl::TestStreamSample> ||
                  std::is_same_v<T, zelto::pimpl::TestStream>) {
        return zelto::pimpl::parse_record_json<T>(text);
    } else {
        return parseEventJson<T>(text);
    }
}

}  // namespace

void readSetConfigEvent(const nlohmann::json& node, SetConfigEvent& event) {
    utils::json::read_number_field(node, "durationLimit", event.durationLimit);
}

void readWaitEvent(const nlohmann::json& node, WaitEvent& event) {
    utils::json::read_number_field(node, "wait", event.wait);
}

void readProgressEvent(const nlohmann::json& node, ProgressUpdate& update) {
    utils::json::read_number_field(node, "globalProgress", update.globalProgress);
    utils::json::read_number_field(node, "currentPlayingProgress", update.currentPlayingProgress);
    utils::json::read_number_field(node, "currentLoadingProgress", update.currentLoadingProgress);
    utils::json::read_number_field(node, "bytesTransferred", update.bytesTransferred);
    utils::json::read_number_field(node, "durationLimit", update.durationLimit);
}

// The four texts are mandatory, so a missing one throws and leaves info partly filled. Without
// "codecId", for example, width, height, host and codec are already set while mime and fps are
// untouched. A direct caller must discard info after an exception.
void readStreamInfo(const nlohmann::json& node, StreamInfo& info) {
    utils::json::read_number_field(node, "width", info.width);
    utils::json::read_number_field(node, "height", info.height);
    read_required_text(node, "host", info.host);
    read_required_text(node, "codec", info.codec);
    read_required_text(node, "codecId", info.codecId);
    read_required_text(node, "mime", info.mime);
    utils::json::read_number_field(node, "fps", info.fps);
}

// Turns the exceptions of parsing and reading into an error text. The value is local until it is
// complete, so a half-read event never reaches the caller.
template <typename T>
std::expected<T, std::string> parseEventJson(std::string_view text) {
    try {
        T value;
        read_data(utils::json::parse_document(text), value);
        return value;
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

// The template's body lives in this source file, so other files can link only against the types
// instantiated here.
template std::expected<SetConfigEvent, std::string> parseEventJson(std::string_view);
template std::expected<WaitEvent, std::string> parseEventJson(std::string_view);
template std::expected<ProgressUpdate, std::string> parseEventJson(std::string_view);
template std::expected<StreamInfo, std::string> parseEventJson(std::string_view);

// Absent data and unreadable data both end as an error in the log and an empty result, so the
// caller has a single case to check. A present but empty string is not absent: it passes the first
// check and goes to the parser.
template <typename T>
std::optional<T> decodeEventData(const std::optional<std::string>& data) {
    auto& log = logging::loggers::test_manager_web_stream();
    if (!data) {
        log->error("missing 'data' in event");
        return std::nullopt;
    }
    auto decoded = parse_data<T>(*data);
    if (!decoded) {
        log->error("failed to deserialize event data {}", decoded.error());
        return std::nullopt;
    }
    // Moves the value out of the expected into the returned optional; returning *decoded alone
    // would copy it.
    return std::move(*decoded);
}

// Six types here against four above: the sample and the stream take the record branch of
// parse_data and so need no parseEventJson.
template std::optional<SetConfigEvent> decodeEventData(const std::optional<std::string>&);
template std::optional<WaitEvent> decodeEventData(const std::optional<std::string>&);
template std::optional<ProgressUpdate> decodeEventData(const std::optional<std::string>&);
template std::optional<StreamInfo> decodeEventData(const std::optional<std::string>&);
template std::optional<zelto::pimpl::TestStreamSample> decodeEventData(
    const std::optional<std::string>&);
template std::optional<zelto::pimpl::TestStream> decodeEventData(const std::optional<std::string>&);

}  // namespace test_manager::web_stream
