/*
 * Converts between plain JSON and the sealed envelope on both sides of an exchange. The plain text
 * is logged just before sealing and just after opening, the two points where it is readable.
 * Masking works on a separately parsed document, so the text that is sealed or returned keeps its
 * real values. A failed step returns at once with an error that carries the step's own text.
 */
#include "engine/web_service/client/request_bodies.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/runtime/events/event_rows.h"
#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/mask_members.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/logging/engine_loggers.h"
#include "engine/web_service/messages/envelope.h"

namespace web_service {

namespace {

constexpr std::array<std::string_view, 3> kSecretKeys = {"token", "userCredential", "Token"};

// The comparison is exact and case-sensitive, so each spelling needs an entry of its own in the
// list. mask_members is given this function to pick the members to mask.
bool is_secret_key(std::string_view key) {
    return std::ranges::find(kSecretKeys, key) != kSecretKeys.end();
}

// Masking parses the text again, so it only runs when the line is wanted.
void log_plain_text(std::string_view text) {
    auto& log = logging::loggers::web_service();
    if (log->should_log(spdlog::level::debug)) {
        log->debug("{}", mask_secrets(text));
    }
}

}  // namespace

std::string mask_secrets(std::string_view json_text) {
    try {
        auto document = utils::json::parse_document(json_text);
        utils::json::mask_members(document, is_secret_key);
        return utils::json::compact_text(document);
    } catch (const std::exception&) {
        // A text that cannot be parsed cannot be masked either, so only its size is given: 12 such
        // bytes read "<12 bytes that are not JSON>".
        return "<" + std::to_string(json_text.size()) + " bytes that are not JSON>";
    }
}

Result<std::string> seal_request_text(const std::expected<std::string, std::string>& serialized) {
    if (!serialized) {
        return std::unexpected(Error(
            error_category::kSerialization,
            event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonEncoding), serialized.error()));
    }
    log_plain_text(*serialized);
    auto sealed = seal_envelope(*serialized);
    if (!sealed) {
        return std::unexpected(
            Error(error_category::kCipher,
                  event::compact_index(zelto::ZeltoEventNetworkWsErrorEncryption),
                  std::move(sealed.error())));
    }
    // Dereferencing gives an lvalue, so without the move the whole text would be copied into the
    // result.
    return std::move(*sealed);
}

Result<std::string> open_reply_text(std::string_view body) {
    auto opened = open_envelope(body);
    // A body that does not open returns before the log call, so this function logs nothing for it;
    // the opener's text goes into the error.
    if (!opened) {
        return std::unexpected(
            Error(error_category::kCipher,
                  event::compact_index(zelto::ZeltoEventNetworkWsErrorDecryption),
                  std::move(opened.error())));
    }
    log_plain_text(*opened);
    return std::move(*opened);
}

}  // namespace web_service
