/*
 * Completes the end call of a run from the body of the start call's reply. The configured URL text
 * is filled in first where the profile asks for it, then parsed, and only a successful parse marks
 * the end call as ready. Each earlier exit leaves the ready flag untouched.
 */
#include "engine/system/isp_api/end_call_url.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/network/url/url.h"
#include "engine/runtime/json/parse_document.h"
#include "engine/runtime/logging/engine_loggers.h"

namespace isp_api {

std::expected<std::string, std::string> read_id_field(std::string_view body) {
    try {
        // A missing member and a member of another type both throw, so {"id": 42} ends as an error
        // and is not turned into "42".
        return utils::json::parse_document(body).at("id").get<std::string>();
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and
        // would not format as "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

void updateEndCallUrl(std::string_view startBody, web_service::IspApiRun& run) {
    if (!run.end) {
        return;
    }
    if (run.apiSpec == kArcepSpec) {
        const std::size_t at = run.endUrl.find(kUniqueIdPlaceholder);
        if (at == std::string::npos) {
            return;
        }
        auto id = read_id_field(startBody);
        if (!id) {
            logging::loggers::step()->error("{}", id.error());
            return;
        }
        // Encoding keeps the id from changing the URL's structure: "a/b?c" goes in as "a%2Fb%3Fc".
        // The text is rewritten in place, so the placeholder is gone afterwards even if the parse
        // below fails.
        run.endUrl.replace(at, kUniqueIdPlaceholder.size(), percent_encode(*id));
    }
    auto url = network::Url::parse(run.endUrl);
    if (!url) {
        logging::loggers::step()->error("{}", url.error());
        return;
    }
    run.end->url = std::move(*url);
    // Set last, since should_run_end_call looks at this flag alone and takes it to mean that the
    // URL is in place.
    run.endReady = true;
}

}  // namespace isp_api
