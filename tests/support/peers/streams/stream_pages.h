// The pages and scripts the streaming test meets around the test media: what
// the streams peer serves besides the media files, and the page scripts and
// web player that the local web service hands out with a video. Everything
// refers to the media by paths on its own origin ("/clip_240.webm"), so one
// text serves any port.
//
//   video_page()          "/video.html": the page of a video, which the
//                         engine fetches and sends to getStreams
//   injection_page()      "/injection.html": finds its streams a while after
//                         it loads, but first reloads itself once (the flag
//                         lives in the tab's sessionStorage)
//   injection_commands()  the two "Injections" that read the streams out of
//                         that page: the first waits until the page has
//                         found them and answers their count, the second
//                         answers {"getStreamsResponse":{...},"jsLog":"..."}
//                         (the wait scripts answer null until then)
//   player_html(), player_script(), engine_storage_script()
//                         the web player ("WebStreamInjection"): a page with
//                         one <video> and the script that plays the media of
//                         the page's origin in it, "<code>_<lines>.webm" per
//                         quality, and reports through window.pageProbeSend
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

namespace zelto_test::peers::stream_pages {

// One clip of the test media (tests/support/media): clip_<height>.webm (VP9)
// and clip_<height>.mp4 (H.264 and AAC), 3 s at 30 frames per second.
struct Clip {
    std::uint16_t height;
    std::uint16_t width;
};

inline constexpr Clip kClips[] = {{144, 256}, {240, 426}, {360, 640}, {720, 1280}};
inline constexpr std::string_view kClipCode = "clip";  // the file names' stem
inline constexpr std::uint8_t kClipFps = 30;

inline constexpr std::string_view kVideoPath = "/video.html";
inline constexpr std::string_view kInjectionPath = "/injection.html";
// The web player's base URL path: its document is the filled page template,
// which the browser substitutes for this path's answer.
inline constexpr std::string_view kPlayerPath = "/player.html";
// The DASH manifest of the test media.
inline constexpr std::string_view kManifestPath = "/dash/manifest.mpd";

// What the injection page's log and the web player's log hold once they
// found their streams, and the web player once the engine storage it stored
// came back unchanged.
inline constexpr std::string_view kInjectionFound = "found 4 streams after one reload";
inline constexpr std::string_view kPlayerStorageRoundTrip = "engine storage round trip ok";

std::span<const Clip> clips();

std::string_view video_page();
std::string_view injection_page();
// The "Injections" list of a getStreamConfig video.
nlohmann::json injection_commands();

std::string_view player_html();
std::string_view player_script();
std::string_view engine_storage_script();

}  // namespace zelto_test::peers::stream_pages
