// core::StreamDocumentValues: what the streaming test leaves in the engine
// data for the stream part of the result document, beyond its TestStream
// record: the player's fetch mode and mode, the version of the injected page
// script, and the two logs of the page.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct StreamDocumentValues {
    std::int32_t streamFetchMode = 0;  // position in the fetch-mode vocabulary
    std::int32_t streamMode = 0;       // position in the stream-mode vocabulary
    std::string injectionVersion;
    std::string browserConsole;
    std::string jsLog;
};

}  // namespace core
