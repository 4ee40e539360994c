/*
 * Turns the video of a reply into the form the streaming test plays, checking on the way that
 * everything its mode needs is there. The common fields are filled first, then the mode decides:
 * player mode returns early, with page scripts only when the browser fetches, and every other mode
 * needs a web player. A failure returns only its text, so no partly filled video gets out.
 */
#include "engine/steps/preparation/stream_selection.h"

#include <fmt/format.h>

#include "engine/web_service/messages/code_maps.h"

namespace test_manager::step {

std::expected<test::StreamVideo, std::string> select_stream_video(web_service::Video& video) {
    auto url = network::Url::parse(video.url);
    if (!url) {
        return std::unexpected(fmt::format("failed to parse url {}", video.url));
    }
    test::StreamVideo selected;
    selected.id = video.id;
    selected.provider = web_service::stream_provider_to_code(video.provider);
    selected.code = video.code;
    selected.url = std::move(*url);
    selected.mode = video.streamMode;
    selected.fetchMode = video.streamFetchMode;

    if (video.streamMode == web_service::StreamMode::Player) {
        if (video.streamFetchMode == web_service::StreamFetchMode::Browser) {
            // A missing list and an empty one are refused alike.
            if (!video.injections || video.injections->empty()) {
                return std::unexpected(std::string("Browser fetch mode but no injections"));
            }
            // Moved only after the check above; the reply's scripts must not be read afterwards.
            selected.injections = std::move(*video.injections);
        }
        return selected;
    }

    // Reached by every mode other than Player, whatever the fetch mode.
    if (!video.webStreamInjection) {
        return std::unexpected(std::string("Browser mode but no web stream injection"));
    }
    const web_service::WebStreamPlayer& player = *video.webStreamInjection;
    auto base = network::Url::parse(player.baseUrl);
    if (!base) {
        return std::unexpected(
            fmt::format("Failed extract web stream injection invalid url {}", player.baseUrl));
    }
    selected.webPlayer = test::WebPlayer{
        .version = player.version,
        .baseUrl = std::move(*base),
        .html = player.html,
        .script = player.script,
        .maxInitMs = player.maxInitMs,
        .engineStorageScript = player.engineStorageScript,
    };
    return selected;
}

}  // namespace test_manager::step
