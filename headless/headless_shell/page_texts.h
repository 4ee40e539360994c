// What the page says, as the library hears it: console messages and script
// results made from DevTools' Runtime and Log events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json_fields.h"

namespace headless_shell {

// Console levels on the wire: 0 debug, 1 log and info, 2 warning, 3 error.
struct ConsoleMessage {
    std::uint32_t level = 1;
    std::string message;
    std::uint32_t line = 0;  // 1-based; 0 when unknown
    std::string source;      // URL of the script or document; empty when unknown
};

// A console API call ("Runtime.consoleAPICalled" parameters): its arguments
// joined by spaces (strings as they are, other values as the page would print
// them), the level from its type, the line and source of the calling frame.
ConsoleMessage console_api_message(const Json& params);

// An uncaught exception ("Runtime.exceptionThrown" parameters), at level 3:
// "Uncaught Error: text".
ConsoleMessage exception_message(const Json& params);

// A message of the browser about the page ("Log.entryAdded" parameters), such
// as a resource that failed to load.
ConsoleMessage log_entry_message(const Json& params);

// The text a script's result becomes ("Runtime.evaluate" result, evaluated
// with returnByValue): a string as it is, undefined "", null "null", anything
// else as compact JSON. When the script threw, the text is "" and `error` gets
// what went wrong for the log.
std::string script_result_text(const Json& result, std::string* error);

}  // namespace headless_shell
