// core::fill_stream_values: the streaming test's values kept in the engine
// data (core::StreamDocumentValues), written into the result document.
#pragma once

#include "engine/core/engine_data/stream_document_values.h"
#include "engine/web_service/requests/save_result_parts.h"

namespace core {

// Writes the five values into the document's stream part. The numbers are
// taken as vocabulary positions unchanged; the two logs are always set,
// possibly to empty texts.
inline void fill_stream_values(web_service::StreamTestResult& part,
                               const StreamDocumentValues& values) {
    part.streamFetchMode = static_cast<web_service::StreamFetchMode>(values.streamFetchMode);
    part.streamMode = static_cast<web_service::StreamMode>(values.streamMode);
    part.injectionVersion = values.injectionVersion;
    part.browserConsole = values.browserConsole;
    part.jsLog = values.jsLog;
}

}  // namespace core
