// Reading a reply record from the opened reply text, as one guarded step: the
// JSON parse (utils::json::parse_document: strict, nesting limited) and the
// record's reader run together, and the first exception of either discards the
// partly read record and becomes the serialization error (category 1) with the
// code of ZeltoEventNetworkWsErrorJsonParsing and the exception's text as
// message.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/web_service/messages/error.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

inline Error reply_reading_error(const std::exception& failure) {
    return Error(error_category::kSerialization,
                 event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing),
                 std::string(failure.what()));
}

// R read from an already parsed document.
template <ListedReply R>
Result<R> read_reply_document(const nlohmann::json& document) {
    try {
        R record;
        from_json(document, record);
        return record;
    } catch (const std::exception& failure) {
        return std::unexpected(reply_reading_error(failure));
    }
}

// R read from the reply's plain text.
template <ListedReply R>
Result<R> parse_reply(std::string_view text) {
    try {
        return read_reply_document<R>(utils::json::parse_document(text));
    } catch (const std::exception& failure) {
        return std::unexpected(reply_reading_error(failure));
    }
}

}  // namespace web_service
