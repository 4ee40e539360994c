// Memory of record JSON with long lists: the heap that fromJson and toJson
// hold at their peak, per byte of the JSON text, for Info's list of server
// pools. Every allocation of the process is counted (operator new and delete
// are replaced below), so the figures include the parsed document, the
// records and the written text.
//
//   peak_per_input_byte   highest heap in use during fromJson, above what was
//                         in use before it, divided by the text's size
//   kept_per_input_byte   what the read record still holds afterwards
//   peak_per_output_byte  the same for toJson, divided by the text it wrote
//   output_per_input_byte toJson's text against the text that was read
//   accepted              1 when fromJson took the text, 0 when it refused it
//
// The lists: empty objects (every pool at its defaults) and pools as the web
// service fills them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/api/info/info.h"

namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void count_allocation(void* pointer) {
    const std::size_t now = live_bytes += malloc_usable_size(pointer);
    std::size_t peak = peak_bytes.load(std::memory_order_relaxed);
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
}

void* allocate(std::size_t size) {
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    count_allocation(pointer);
    return pointer;
}

void release(void* pointer) {
    if (pointer != nullptr) {
        live_bytes -= malloc_usable_size(pointer);
        std::free(pointer);
    }
}

// Heap in use above the level when it was made, and its peak since then.
class HeapWindow {
public:
    HeapWindow() : base_(live_bytes.load()) { peak_bytes = base_; }
    double peak() const { return static_cast<double>(peak_bytes.load() - base_); }
    double held() const { return static_cast<double>(live_bytes.load()) - base_; }

private:
    std::size_t base_;
};

std::string pools_text(std::size_t count, const std::string& pool) {
    std::string text = R"({"serversPoolsList":[)";
    text.reserve(text.size() + count * (pool.size() + 1) + 2);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += pool;
    }
    text += "]}";
    return text;
}

const std::string kEmptyPool = "{}";
const std::string kFilledPool =
    R"({"globalBandwidth":40000,"hoster":"Northwind Hosting","hosterLogoUrl":)"
    R"("https://logos.example/northwind.png","hosterUrl":"https://northwind.example",)"
    R"("ipV6":true,"locationAal1":"Ile-de-France","locationAal2":"Paris","locationAal3":"",)"
    R"("locationCity":"Paris","locationCountry":"FR","locationLatitude":48.8566,)"
    R"("locationLongitude":2.3522,"name":"Paris 2","poolId":1042,"provider":"Northwind",)"
    R"("type":"os"})";

void read_and_write(benchmark::State& state, const std::string& pool) {
    const std::string text = pools_text(static_cast<std::size_t>(state.range(0)), pool);
    const auto input = static_cast<double>(text.size());
    for (auto _ : state) {
        zelto::Info info;
        bool accepted = false;
        {
            HeapWindow window;
            accepted = info.fromJson(text);
            state.counters["peak_per_input_byte"] = window.peak() / input;
            state.counters["kept_per_input_byte"] = window.held() / input;
        }
        state.counters["accepted"] = accepted ? 1 : 0;
        if (!accepted) {
            continue;
        }
        HeapWindow window;
        const std::string written = info.toJson();
        benchmark::DoNotOptimize(written.data());
        state.counters["peak_per_output_byte"] =
            window.peak() / static_cast<double>(written.size());
        state.counters["output_per_input_byte"] = static_cast<double>(written.size()) / input;
    }
    state.counters["input_bytes"] = input;
}

void BM_EmptyPools(benchmark::State& state) {
    read_and_write(state, kEmptyPool);
}

void BM_FilledPools(benchmark::State& state) {
    read_and_write(state, kFilledPool);
}

// 100000 is the longest list a received document may hold; a million is
// refused.
BENCHMARK(BM_EmptyPools)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilledPools)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    release(pointer);
}

BENCHMARK_MAIN();
