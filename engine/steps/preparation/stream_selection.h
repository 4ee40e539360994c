// The video of a getStreamConfig reply as the streaming test plays it: its
// address parsed, and what its mode needs (the page scripts of a video
// fetched through the browser, the web player of a video played in the
// browser). A video that lacks them is refused.
#pragma once

#include <expected>
#include <string>

#include "engine/tests/run/stream_plan.h"
#include "engine/web_service/replies/stream_config_reply.h"

namespace test_manager::step {

// Errors: "failed to parse url {}" (the video's address), "Browser fetch mode
// but no injections" (player mode, browser fetching, no or no scripts),
// "Browser mode but no web stream injection", "Failed extract web stream
// injection invalid url {}" (the player's base address).
// The video's page scripts are moved out of `video`.
std::expected<test::StreamVideo, std::string> select_stream_video(web_service::Video& video);

}  // namespace test_manager::step
