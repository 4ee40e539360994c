/*
 * Both public functions go through one template, which looks up the platform and provider words,
 * encodes the given text and copies the device and test details. The caller names the record type
 * and the member that takes the encoded text, so the two requests differ only in that member and
 * in what is added afterwards. No record is created until both lookups have succeeded.
 */
#include "engine/web_service/builders/stream_list_builders.h"

#include <fmt/format.h>

#include "engine/runtime/utils/base64.h"
#include "engine/web_service/builders/request_values.h"
#include "engine/web_service/messages/code_maps.h"

namespace web_service::builders {

namespace {

// The members both stream-list requests share; `body` takes the Base64 text.
template <class Request>
std::expected<Request, std::string> make_stream_list_request(const core::EngineData& data,
                                                             const zelto::pimpl::TestConfig& config,
                                                             zelto::StreamProviderType provider,
                                                             std::string_view text,
                                                             std::string Request::*body) {
    const auto platform = platform_value(data);
    if (!platform) {
        return std::unexpected(platform.error());
    }
    const auto provider_word = stream_provider_from_code(provider);
    if (!provider_word) {
        // The cast makes the enumeration printable as a number: an unmapped code of 42 reads
        // "invalid provider 42".
        return std::unexpected(
            fmt::format("invalid provider {}", static_cast<std::int32_t>(provider)));
    }
    Request request;
    request.provider = *provider_word;
    // `body` is a pointer to a member, so this one line writes pageBody for one record and mpd for
    // the other. Base64 turns every 3 bytes into 4 characters, so the text grows by about a third:
    // "Man" becomes "TWFu".
    request.*body = utils::base64_encode(text);
    request.appPlatform = *platform;
    request.appVersion = data.info.app.appVersion;
    request.os = data.device.os;
    request.osVersion = data.device.osVersion;
    request.scenarioMetadata = data.info.scenarioMetadata;
    request.testMetadata = config.metadata.value;
    return request;
}

}  // namespace

std::expected<get_streams::Request, std::string> make_streams_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config,
    zelto::StreamProviderType provider, std::string_view page) {
    auto request =
        make_stream_list_request(data, config, provider, page, &get_streams::Request::pageBody);
    // The record may be written only when the template succeeded, because accessing the value of a
    // failed result is undefined. A failure passes through to the caller as it is.
    if (request) {
        request->detailed = true;
    }
    return request;
}

std::expected<get_streams_mpd::Request, std::string> make_streams_mpd_request(
    const core::EngineData& data, const zelto::pimpl::TestConfig& config,
    zelto::StreamProviderType provider, std::string_view manifest) {
    return make_stream_list_request(data, config, provider, manifest,
                                    &get_streams_mpd::Request::mpd);
}

}  // namespace web_service::builders
