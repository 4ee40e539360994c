// The native player against the streams peer: clips played to their end or
// to the duration limit, stalls of a slow stream, a server that stops
// sending, failures that end with 3, and a cancel wherever the run waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "engine/core/event_manager/event_manager.h"
#include "engine/network/socket/run_task.h"
#include "engine/runtime/async/async_context.h"
#include "engine/tests/stream/media_time.h"
#include "engine/tests/stream/stream_test_manager.h"
#include "support/event_recorder.h"
#include "support/log_capture.h"
#include "support/peers/streams/streams_peer.h"
#include "support/scoped_env.h"
#include "support/test_loop.h"

namespace test_manager::stream {
namespace {

using namespace std::chrono_literals;
using utils::event_loop::ResumeReason;
using zelto_test::peers::StreamsPeer;

// The pts of a file's last video packet, in milliseconds, read without the
// player.
std::int64_t lastVideoPtsMs(const std::string& path) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) {
        return -1;
    }
    std::int64_t last = -1;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        AVPacket* packet = av_packet_alloc();
        while (index >= 0 && av_read_frame(context, packet) >= 0) {
            if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE) {
                last = std::max(
                    last, utils::to_microseconds(packet->pts, context->streams[index]->time_base));
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&context);
    return last / 1000;
}

// A host view that keeps what it was given.
class RecordingView final : public zelto::ViewContainer {
public:
    explicit RecordingView(ImageConfig config) : config_(config) {}

    ImageConfig imageConfig() override { return config_; }
    void pushFrame(const std::vector<std::uint8_t>& frame) override {
        ++frames;
        if (frame.size() != config_frame_bytes()) {
            ++wrongSizes;
        }
    }
    void release() override { ++releases; }

    std::size_t config_frame_bytes() const {
        const std::size_t bytesPerPixel =
            config_.pixelFormat == 0 || config_.pixelFormat == 2 ? 3 : 4;
        return bytesPerPixel * config_.width * config_.height;
    }

    int frames = 0;
    int wrongSizes = 0;
    int releases = 0;

private:
    ImageConfig config_;
};

class StreamPlayer : public testing::Test {
protected:
    StreamPlayer() {
        auto& config = test.config.stream;
        config.durationLimit.value = 10000;
        config.preloadingTimeout.value = 10000;
        config.bufferingTimeout.value = 10000;
        config.resolutions.value = {144};
        test.stream.emplace();
    }

    // Plays `url` once with a fresh manager; the reason, or none when the run
    // did not end within the deadline.
    std::optional<ResumeReason> play(const std::string& url) {
        StreamTestManager manager(events, test, &step);
        test.stream->samples.emplace_back();
        return zelto_test::run_to_end(
            loop,
            manager.run(url, std::chrono::milliseconds(test.config.stream.preloadingTimeout.value),
                        false, test.stream->samples.back(), factory),
            60s);
    }

    const zelto::pimpl::TestStreamSample& sample() const { return test.stream->samples.back(); }

    static std::string media(const std::string& name) {
        return std::string(ZELTO_TEST_MEDIA_DIR) + "/" + name;
    }

    zelto_test::TestLoop loop;
    event::EventManager events;
    zelto_test::EventRecorder recorder{events};
    zelto_test::LogCapture logs;
    zelto::pimpl::Test test;
    utils::event_loop::AsyncContext step;
    StreamsPeer peer{zelto_test::peers::StreamsPeerOptions{ZELTO_TEST_MEDIA_DIR, nullptr}};
    zelto_test::ScopedEnv trust{"ZELTO_EXTRA_CA_FILE", peer.ca_file()};

    RecordingView view{{0, 256, 144}};
    std::vector<std::pair<unsigned, unsigned>> asked;  // sizes the factory was asked for
    zelto::ViewContainer* given = &view;
    StreamTestManager::ViewFactory factory = [this](unsigned width, unsigned height) {
        asked.emplace_back(width, height);
        return given;
    };
};

TEST_F(StreamPlayer, PlaysAClipShorterThanTheLimitToItsLastFrame) {
    struct Case {
        const char* file;
        bool tls;
        zelto::ViewContainer::ImageConfig config;
        std::pair<unsigned, unsigned> coded;
    };
    const Case cases[] = {
        {"clip_144.webm", false, {0, 320, 180}, {256, 144}},  // scaled up, RGB24
        {"clip_720.mp4", true, {1, 1280, 720}, {1280, 720}},  // RGBA: 3,686,400 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingView shown(c.config);
        given = &shown;
        asked.clear();
        recorder.ids.clear();
        const std::uint64_t before = test.globalBytesTransferred;

        EXPECT_EQ(play(peer.url(std::string("/") + c.file, c.tls)), ResumeReason::Ok);

        EXPECT_EQ(asked, (std::vector<std::pair<unsigned, unsigned>>{c.coded}));
        EXPECT_GT(shown.frames, 0);
        EXPECT_EQ(shown.wrongSizes, 0);
        EXPECT_EQ(shown.releases, 1);
        EXPECT_EQ(sample().playingTime, lastVideoPtsMs(media(c.file)));
        EXPECT_GT(sample().performanceRate, 0.0);
        EXPECT_LE(sample().performanceRate, 100.0);
        EXPECT_GT(sample().bytesTransferred, 0U);
        EXPECT_EQ(test.globalBytesTransferred - before, sample().bytesTransferred);
        EXPECT_TRUE(recorder.contains(36410));
    }
    EXPECT_EQ(test.stream->bytesTransferred, test.globalBytesTransferred);
    EXPECT_EQ(logs.lines().size(), 0U);
}

TEST_F(StreamPlayer, AManifestOverHttpsPlaysUpToTheDurationLimit) {
    test.config.stream.durationLimit.value = 1000;
    view = RecordingView({3, 640, 360});

    EXPECT_EQ(play(peer.url("/dash/manifest.mpd", true)), ResumeReason::Ok);

    EXPECT_GT(sample().playingTime, 0U);
    // Up to the frame that is read last: the one whose display begins within
    // the limit (30 frames a second).
    EXPECT_LE(sample().playingTime, 1000U + 34U);
    EXPECT_GT(view.frames, 0);
    EXPECT_EQ(view.wrongSizes, 0);
    // The segments the manifest names were read and counted, over TLS too.
    EXPECT_GT(sample().bytesTransferred, peer.file_size("/dash/manifest.mpd"));
    for (const auto& request : peer.requests()) {
        EXPECT_TRUE(request.tls) << request.path;
    }
}

TEST_F(StreamPlayer, ASlowStreamCountsItsStalls) {
    // About half the clip's bit rate: playing catches up with reading.
    const std::size_t rate = peer.file_size("/clip_360.webm") / 3 / 2;
    test.config.stream.durationLimit.value = 2000;
    view = RecordingView({0, 640, 360});

    EXPECT_EQ(play(peer.url("/clip_360.webm", false, "rate=" + std::to_string(rate))),
              ResumeReason::Ok);

    EXPECT_GE(sample().bufferingCount, 1);
    EXPECT_GT(sample().bufferingTime, 0U);
    EXPECT_LT(sample().performanceRate, 100.0);
    EXPECT_GT(view.frames, 0);
}

TEST_F(StreamPlayer, AServerThatStopsSendingTimesTheRunOut) {
    struct Case {
        const char* name;
        std::size_t stall_after;
        std::uint32_t preloading;
        std::uint32_t buffering;
        ResumeReason reason;
        const char* log;
    };
    const Case cases[] = {
        // Nothing of the body: the open time limit interrupts the opening.
        {"while opening", 0, 500, 10000, ResumeReason::Error, "Failed to open input stream"},
        // A second of the clip, then nothing: the stall outlasts its budget,
        // and the run ends without waiting for the read that hangs.
        {"while playing", 100'000, 10000, 300, ResumeReason::Timeout, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        test.config.stream.preloadingTimeout.value = c.preloading;
        test.config.stream.bufferingTimeout.value = c.buffering;
        view = RecordingView({0, 1280, 720});

        EXPECT_EQ(
            play(peer.url("/clip_720.webm", false, "stall_after=" + std::to_string(c.stall_after))),
            c.reason);
        if (c.log != nullptr) {
            EXPECT_TRUE(logs.contains(c.log));
        } else {
            EXPECT_GE(sample().bufferingCount, 1);
            EXPECT_GT(view.frames, 0);
            EXPECT_EQ(view.releases, 1);
        }
    }
}

TEST_F(StreamPlayer, FailuresEndWith3AndSayWhy) {
    RecordingView empty({0, 0, 0});
    struct Case {
        const char* name;
        std::string path;
        bool tls;
        bool trusted;
        zelto::ViewContainer* view;
        const char* log;
    };
    const Case cases[] = {
        {"not found", "/missing.webm", false, true, &view, "Failed to open input stream"},
        {"untrusted certificate", "/clip_144.webm", true, false, &view,
         "Failed to open input stream"},
        {"pictures that do not decode", "/corrupt.webm", false, true, &view,
         "Failed to send packet to decoder"},
        {"no view", "/clip_144.webm", false, true, nullptr, "Failed to get a view container"},
        {"view without a size", "/clip_144.webm", false, true, &empty,
         "View container has no image size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        view = RecordingView({0, 256, 144});
        empty = RecordingView({0, 0, 0});
        given = c.view;
        std::optional<zelto_test::ScopedEnv> distrust;
        if (!c.trusted) {
            distrust.emplace("ZELTO_EXTRA_CA_FILE", std::nullopt);
        }

        EXPECT_EQ(play(peer.url(c.path, c.tls)), ResumeReason::Error);

        EXPECT_TRUE(logs.contains(c.log));
        EXPECT_EQ(view.frames, 0);
        if (c.view != nullptr) {
            EXPECT_EQ(static_cast<RecordingView*>(c.view)->releases, asked.empty() ? 0 : 1);
        }
        asked.clear();
    }
}

TEST_F(StreamPlayer, ACancelEndsTheRunWith1WhereverItWaits) {
    using Requests = std::vector<zelto_test::peers::StreamRequest>;
    struct Case {
        const char* name;
        const char* query;
        // When to cancel: from the frames shown and the requests of this case.
        std::function<bool(int frames, const Requests& requests)> ready;
    };
    const Case cases[] = {
        // The body never comes: the opening itself is interrupted.
        {"while opening", "stall_after=0",
         [](int, const Requests& requests) { return !requests.empty(); }},
        {"while playing", "", [](int frames, const Requests&) { return frames > 0; }},
        // All the server will send is out (the last request is the one played)
        // and the reader ends on a read that never returns: finishing must not
        // wait for it.
        {"with a read hanging on the server", "stall_after=60000",
         [](int frames, const Requests& requests) {
             return frames > 0 && !requests.empty() && requests.back().body_bytes >= 60000;
         }},
    };
    test.config.stream.preloadingTimeout.value = 30000;
    test.config.stream.bufferingTimeout.value = 30000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view = RecordingView({0, 640, 360});
        asked.clear();
        const std::size_t earlier = peer.requests().size();
        auto ready = [&] {
            const Requests all = peer.requests();
            return c.ready(view.frames,
                           Requests(all.begin() + static_cast<std::ptrdiff_t>(earlier), all.end()));
        };
        StreamTestManager manager(events, test, &step);
        test.stream->samples.emplace_back();
        std::optional<ResumeReason> result;
        utils::async::Task<void> keeper =
            zelto_test::keep_result(manager.run(peer.url("/clip_360.webm", false, c.query), 30000ms,
                                                false, test.stream->samples.back(), factory),
                                    result);
        EXPECT_TRUE(loop.run_until([&] { return ready() || result.has_value(); }, 20s));
        EXPECT_FALSE(result.has_value()) << "ended before the cancel";

        step.cancel(ResumeReason::Interrupted);

        // The run ends by itself: its threads were stopped and joined.
        ASSERT_TRUE(loop.run_until([&] { return result.has_value(); }, 20s));
        EXPECT_EQ(result, ResumeReason::Interrupted);
        EXPECT_EQ(view.releases, asked.empty() ? 0 : 1);
        if (asked.empty()) {
            EXPECT_EQ(sample().loadingTime, 0U);
        }
    }
}

}  // namespace
}  // namespace test_manager::stream
