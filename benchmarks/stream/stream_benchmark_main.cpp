// The native player's decoding and conversion of the 720p H.264 and VP9 clips
// beside the ffmpeg program doing the same, in one run. Every benchmark passes
// over a whole clip once per iteration and reports CPU time (user + system)
// as its time, so that the figures stand side by side:
//   player/<codec>/<format>  the player's reader and decoder threads
//                            (player_pipeline.h), whole process
//   ffmpeg/<codec>/<format>  `ffmpeg -threads 1 ... -pix_fmt <format>`, the
//                            child process (reference_run.h)
//   ffmpeg_first/...         the same stopped after the first frame: the
//                            program's start, probing and opening, which
//                            come on top of its frames (tenths of a second)
//   split/<codec>/<format>   the same work on one thread, per stage
//                            (stage_split.h)
// wall_ms beside it is the run's wall time: pinned to one core, a run cannot
// use more CPU time than that (compare.sh caps at it).
// The clips are the ones built beside the program; ZELTO_BENCH_STREAM_MEDIA
// names another folder holding clip_720.mp4 and clip_720.webm.
extern "C" {
#include <libavutil/pixdesc.h>
}

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cpu_clock.h"
#include "engine/tests/stream/player_figures.h"
#include "engine/tests/stream/stream_input.h"
#include "player_pipeline.h"
#include "reference_run.h"
#include "stage_split.h"

namespace {

using namespace zelto_bench;

struct Clip {
    std::string codec;
    std::string path;
};

struct ViewFormat {
    std::uint32_t pixelFormat;  // the view's
    std::string name;           // FFmpeg's, for -pix_fmt
};

ViewFormat viewFormat(std::uint32_t pixelFormat) {
    const test_manager::stream::ImageLayout layout =
        test_manager::stream::imageLayout({pixelFormat, 1, 1});
    return {pixelFormat, av_get_pix_fmt_name(layout.format)};
}

void reportFrames(benchmark::State& state, long frames, double cpuSeconds) {
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["cpu_ms_per_frame"] = frames > 0 ? cpuSeconds * 1e3 / frames : 0.0;
}

void player(benchmark::State& state, const Clip& clip, const ViewFormat& format) {
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        const double wall0 = wallSeconds();
        const auto pass = playThrough(clip.path, format.pixelFormat);
        const double cpu = processCpuSeconds() - cpu0;
        if (!pass) {
            state.SkipWithError(pass.error().c_str());
            return;
        }
        state.SetIterationTime(cpu);
        reportFrames(state, pass->frames, cpu);
        state.counters["wall_ms"] = (wallSeconds() - wall0) * 1e3;
    }
}

void reference(benchmark::State& state, const Clip& clip, const ViewFormat& format,
               const std::string& ffmpeg, long frames, int frameLimit) {
    for (auto _ : state) {
        const auto child = runReference(ffmpeg, clip.path, format.name, frameLimit);
        if (!child) {
            state.SkipWithError(child.error().c_str());
            return;
        }
        const double cpu = child->user + child->system;
        state.SetIterationTime(cpu);
        reportFrames(state, frames, cpu);
        state.counters["wall_ms"] = child->wall * 1e3;
    }
}

void split(benchmark::State& state, const Clip& clip, const ViewFormat& format) {
    for (auto _ : state) {
        const double wall0 = wallSeconds();
        const auto times = splitStages(clip.path, format.pixelFormat);
        const double wall = wallSeconds() - wall0;
        if (!times) {
            state.SkipWithError(times.error().c_str());
            return;
        }
        const double cpu = times->open + times->demux + times->decode + times->scale;
        state.SetIterationTime(cpu);
        reportFrames(state, times->frames, cpu);
        const double perFrame = times->frames > 0 ? 1e3 / times->frames : 0.0;
        state.counters["wall_ms"] = wall * 1e3;
        state.counters["open_ms"] = times->open * 1e3;
        state.counters["demux_ms_per_frame"] = times->demux * perFrame;
        state.counters["decode_ms_per_frame"] = times->decode * perFrame;
        state.counters["scale_ms_per_frame"] = times->scale * perFrame;
    }
}

// Pictures in the clip: its video packets (one picture each in these clips;
// compare.sh checks against the player's count).
long countPictures(const std::string& path) {
    std::stop_source stop;
    test_manager::stream::StreamInput input(stop.get_token());
    if (!input.open(path, stop.get_token())) {
        return 0;
    }
    const auto packet = input.makePacket();
    test_manager::stream::media::PacketInfo info;
    long pictures = 0;
    while (packet && input.read(*packet, info) >= 0) {
        pictures += info.streamIndex == input.videoStream()->index ? 1 : 0;
    }
    return pictures;
}

template <typename... Args>
void add(const std::string& name, Args&&... args) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    const char* media = std::getenv("ZELTO_BENCH_STREAM_MEDIA");
    const std::string folder = media != nullptr ? media : ZELTO_BENCH_STREAM_MEDIA_DIR;
    const std::vector<Clip> clips{{"h264", folder + "/clip_720.mp4"},
                                  {"vp9", folder + "/clip_720.webm"}};
    // RGB24 is what the desktop program and the console host ask for.
    const std::vector<ViewFormat> formats{viewFormat(0), viewFormat(3)};
    const std::string ffmpeg = ZELTO_FFMPEG_PROGRAM;

    for (const Clip& clip : clips) {
        const long pictures = countPictures(clip.path);
        for (const ViewFormat& format : formats) {
            const std::string suffix = "/" + clip.codec + "/" + format.name;
            add("player" + suffix, player, clip, format);
            add("ffmpeg" + suffix, reference, clip, format, ffmpeg, pictures, 0);
            add("ffmpeg_first" + suffix, reference, clip, format, ffmpeg, 1L, 1);
            add("split" + suffix, split, clip, format);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
