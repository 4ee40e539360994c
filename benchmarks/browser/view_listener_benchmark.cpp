// The engine's side of a browser frame: ViewBrowserListener::on_frame at
// 1280x720 (the conversion from the browser's BGRA into a fresh buffer, the
// release, the post to the run's loop) and the loop running the posted
// pushFrame, one frame at a time on one core. BM_ScaleOnly is libswscale's
// conversion alone, for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/api/engine/view_container.h"
#include "engine/runtime/event_loop/default_event_loop.h"
#include "engine/runtime/event_loop/loop_stack.h"
#include "engine/tests/browse/browser/frame_scaler.h"
#include "engine/tests/browse/browser/view_browser_listener.h"

namespace {

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;

class CountingView final : public zelto::ViewContainer {
public:
    explicit CountingView(std::uint32_t format) : config_{format, kWidth, kHeight} {}
    ImageConfig imageConfig() override { return config_; }
    void pushFrame(const std::vector<std::uint8_t>& frame) override {
        ++frames;
        benchmark::DoNotOptimize(frame.data());
    }
    void release() override {}

    long frames = 0;

private:
    ImageConfig config_;
};

void no_release(void*) {}

std::vector<std::uint8_t> browser_frame() {
    std::vector<std::uint8_t> frame(std::size_t{kWidth} * kHeight * 4);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<std::uint8_t>(i * 7);
    }
    return frame;
}

void BM_OnFrame(benchmark::State& state) {
    zelto::DefaultEventLoop loop;
    utils::event_loop::ScopedEventLoop current(loop.delegate());
    CountingView view(static_cast<std::uint32_t>(state.range(0)));
    const browser::FrameScaler scaler(view.imageConfig());
    browser::ViewBrowserListener listener(loop.delegate(), view, scaler, nullptr, nullptr);
    const std::vector<std::uint8_t> pixels = browser_frame();
    const page_probe::Frame frame{pixels.data(), 0.0};
    for (auto _ : state) {
        const long before = view.frames;
        listener.on_frame(frame, page_probe::Function<>{&no_release, nullptr});
        while (view.frames == before) {
            loop.runOnce();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OnFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ScaleOnly(benchmark::State& state) {
    const browser::FrameScaler scaler(
        {static_cast<std::uint32_t>(state.range(0)), kWidth, kHeight});
    const std::vector<std::uint8_t> pixels = browser_frame();
    std::vector<std::uint8_t> out(scaler.bufferSize());
    for (auto _ : state) {
        scaler.convert(pixels.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ScaleOnly)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
