// zelto_bench_churn: a C host's churn in one process. Each cycle starts the
// engine through the C API on the host's own loop, begins a speed test once
// the engine has started and stops the engine at a moment drawn from a
// seeded generator (c_host_churn_cycle in tests/engine/api/c/c_host.c).
// After every cycle it prints the process's resident memory, the heap the
// allocator has handed out and holds, its arenas, descriptors and threads,
// so that a leak (the heap in use grows) can be told from memory the
// allocator keeps (resident memory grows, the heap in use does not).
//
//   zelto_bench_churn STORAGE_PATH [CYCLES=200] [SEED=1] [LONGEST_STOP_MS=4000]
//                     [CONFIG_JSON=the short speed test below] [LOOP=full|socket-less]
//
// The web service and the measurement server are the local peers, reached
// through the settings in the environment (churn.sh starts them).
#include <malloc.h>
#include <stdio.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

extern "C" int c_host_churn_cycle(const char* storage_path, bool socket_less,
                                  const char* speed_test_json, std::int64_t stop_after_ms,
                                  char* failure, std::size_t failure_size);

namespace {

// The first upload's body (4 MB) stays with the allocator once freed (glibc
// raises its mmap threshold to the size of a freed mapped block, so the next
// bodies come from the heap); growth is also given from this cycle on.
constexpr int kWarmUpCycles = 10;

// Short phases: a stop drawn anywhere in LONGEST_STOP_MS meets the start,
// the download, the upload, the latency test or the result's upload.
constexpr const char* kSpeedTest = R"({"type":4,"typeAuto":false,"repeat":0,"repeatAuto":false,)"
                                   R"("speed":{"download":{"duration":1000,"durationAuto":false},)"
                                   R"("upload":{"duration":1000,"durationAuto":false}}})";

struct Sample {
    long rss_kb = 0;
    std::size_t heap_in_use = 0;  // handed out by malloc, all arenas
    std::size_t heap_held = 0;    // obtained from the system, all arenas
    int arenas = 0;
    long fds = 0;
    long threads = 0;
};

long status_field(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(name + ":")) {
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

long entries(const char* folder) {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// malloc_info's XML holds one <heap nr=...> per arena.
int arena_count() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr) {
        return -1;
    }
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos;) {
        rest.remove_prefix(rest.find("<heap nr=") + 1);
        ++count;
    }
    std::free(text);
    return count;
}

Sample sample() {
    const struct mallinfo2 heap = mallinfo2();
    return Sample{
        .rss_kb = status_field("VmRSS"),
        .heap_in_use = heap.uordblks + heap.hblkhd,
        .heap_held = heap.arena + heap.hblkhd,
        .arenas = arena_count(),
        .fds = entries("/proc/self/fd"),
        .threads = status_field("Threads"),
    };
}

void print(const char* label, const Sample& s) {
    std::cout << label << " rss_mb " << s.rss_kb / 1024.0 << " heap_in_use_mb "
              << s.heap_in_use / 1048576.0 << " heap_held_mb " << s.heap_held / 1048576.0
              << " arenas " << s.arenas << " fds " << s.fds << " threads " << s.threads
              << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0]
                  << " STORAGE_PATH [CYCLES] [SEED] [LONGEST_STOP_MS] [CONFIG_JSON] [LOOP]\n";
        return 2;
    }
    const std::string storage = argv[1];
    const int cycles = argc > 2 ? std::atoi(argv[2]) : 200;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    const int longest = argc > 4 ? std::atoi(argv[4]) : 4000;
    const char* config = argc > 5 && argv[5][0] != '\0' ? argv[5] : kSpeedTest;
    const bool socket_less = argc > 6 && std::string(argv[6]) == "socket-less";

    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> moment(0, longest);
    Sample first{};
    Sample warm{};
    int failures = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const int stop_after = moment(generator);
        char failure[1024] = "";
        if (c_host_churn_cycle(storage.c_str(), socket_less, config, stop_after, failure,
                               sizeof failure) != 0) {
            ++failures;
            std::cout << "cycle " << cycle << " failed: " << failure << std::endl;
        }
        const Sample now = sample();
        if (cycle == 1) {
            first = now;
        }
        if (cycle == kWarmUpCycles) {
            warm = now;
        }
        const std::string label =
            "cycle " + std::to_string(cycle) + " stop_ms " + std::to_string(stop_after);
        print(label.c_str(), now);
    }
    const Sample last = sample();
    print("first", first);
    print("last", last);
    if (cycles >= kWarmUpCycles) {
        print("after_warm_up", warm);
        std::cout << "rss_growth_after_warm_up_mb " << (last.rss_kb - warm.rss_kb) / 1024.0
                  << std::endl;
    }
    std::cout << "rss_growth_mb " << (last.rss_kb - first.rss_kb) / 1024.0
              << " heap_in_use_growth_mb "
              << (static_cast<double>(last.heap_in_use) - static_cast<double>(first.heap_in_use)) /
                     1048576.0
              << " failed_cycles " << failures << std::endl;
    return failures == 0 ? 0 : 1;
}
