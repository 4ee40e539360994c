/*
 * Turns the JSON of DevTools console, exception and log events and of script results into plain
 * messages and strings. The event converters share small helpers for the level, the line number
 * and the top stack frame, and a script that threw is described by the same code as an uncaught
 * exception. The functions keep no state; what a message lacks stays at the defaults of
 * ConsoleMessage.
 */
#include "page_texts.h"

#include "json_fields.h"

namespace headless_shell {
namespace {

// DevTools lines are 0-based; ours are 1-based with 0 for none.
std::uint32_t line_field(const Json& object, std::string_view key) {
    const Json& value = field(object, key);
    // The upper bound keeps the added 1 from wrapping: 0 becomes 1 and 0xfffffffe becomes
    // 0xffffffff, while 0xffffffff or a negative number gives 0 for unknown.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() >= 0xffffffffLL) {
        return 0;
    }
    return static_cast<std::uint32_t>(value.get<std::int64_t>() + 1);
}

// One console argument (a RemoteObject) as the page would print it.
std::string argument_text(const Json& arg) {
    const std::string type = text_field(arg, "type");
    if (type == "string") {
        return text_field(arg, "value");
    }
    if (type == "undefined") {
        return "undefined";
    }
    // The type of null is "object", so only the subtype tells it apart.
    if (text_field(arg, "subtype") == "null") {
        return "null";
    }
    if (std::string description = text_field(arg, "description"); !description.empty()) {
        return description;
    }
    // Values without a JSON form, such as NaN, come as text in this field.
    if (const Json& value = field(arg, "unserializableValue"); value.is_string()) {
        return value.get<std::string>();
    }
    if (const Json& value = field(arg, "value"); !value.is_null()) {
        return value.dump();
    }
    // The last resort is the bare type name, so an argument does not vanish from the message.
    return type;
}

// Line and source of the innermost frame of a "stackTrace".
void take_top_frame(const Json& owner, ConsoleMessage& message) {
    const Json& frames = field(field(owner, "stackTrace"), "callFrames");
    // Without frames the message keeps the line and source it already has.
    if (!frames.is_array() || frames.empty()) {
        return;
    }
    message.line = line_field(frames.front(), "lineNumber");
    message.source = text_field(frames.front(), "url");
}

// Types not named here, such as "log", "info" or "table", count as level 1.
std::uint32_t console_level(std::string_view type) {
    if (type == "debug") {
        return 0;
    }
    if (type == "warning") {
        return 2;
    }
    if (type == "error" || type == "assert") {
        return 3;
    }
    return 1;
}

// The description of an Error goes on with its stack trace after the first line; only the message
// is wanted.
std::string first_line(std::string text) {
    if (const std::size_t end = text.find('\n'); end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

}  // namespace

ConsoleMessage console_api_message(const Json& params) {
    ConsoleMessage message;
    message.level = console_level(text_field(params, "type"));
    if (const Json& args = field(params, "args"); args.is_array()) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0) {
                message.message += ' ';
            }
            message.message += argument_text(args[i]);
        }
    }
    take_top_frame(params, message);
    return message;
}

ConsoleMessage exception_message(const Json& params) {
    ConsoleMessage message;
    message.level = 3;
    const Json& details = field(params, "exceptionDetails");
    std::string text = text_field(details, "text");
    // With text "Uncaught" and description "Error: x" plus stack lines, the message is "Uncaught
    // Error: x"; a thrown 5 gives "Uncaught 5".
    if (const Json& exception = field(details, "exception"); exception.is_object()) {
        const std::string description = first_line(argument_text(exception));
        if (!description.empty()) {
            text += (text.empty() ? "" : " ") + description;
        }
    }
    message.message = std::move(text);
    message.line = line_field(details, "lineNumber");
    message.source = text_field(details, "url");
    // The frame replaces the line as well as the source, so the two describe the same place.
    if (message.source.empty()) {
        take_top_frame(details, message);
    }
    return message;
}

ConsoleMessage log_entry_message(const Json& params) {
    ConsoleMessage message;
    const Json& entry = field(params, "entry");
    const std::string level = text_field(entry, "level");
    // Log entries name their lowest level "verbose" where console calls say "debug", so
    // console_level() does not fit.
    message.level = level == "verbose" ? 0 : level == "warning" ? 2 : level == "error" ? 3 : 1;
    message.message = text_field(entry, "text");
    message.line = line_field(entry, "lineNumber");
    message.source = text_field(entry, "url");
    return message;
}

std::string script_result_text(const Json& result, std::string* error) {
    // Checked first, because after a throw "result" describes the thrown value and would pass for
    // a normal answer.
    if (const Json& details = field(result, "exceptionDetails"); !details.is_null()) {
        if (error != nullptr) {
            *error = exception_message(Json{{"exceptionDetails", details}}).message;
        }
        return {};
    }
    const Json& value = field(result, "result");
    const std::string type = text_field(value, "type");
    if (type == "undefined") {
        return {};
    }
    if (type == "string") {
        return text_field(value, "value");
    }
    if (text_field(value, "subtype") == "null") {
        return "null";
    }
    if (const Json& special = field(value, "unserializableValue"); special.is_string()) {
        return special.get<std::string>();
    }
    if (const Json& plain = field(value, "value"); !plain.is_null()) {
        // Invalid UTF-8 is replaced, as dump() would otherwise throw on it.
        return plain.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return {};
}

}  // namespace headless_shell
