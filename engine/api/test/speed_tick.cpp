// The sampling tick of the download and upload phases.
#include "engine/api/test/speed_tick.h"

#include <algorithm>
#include <cmath>

namespace zelto::pimpl {

namespace {

// Turns running byte counters into samples, averages and peaks. PhaseClock places a tick in time,
// and the resulting TickTime goes to record_tick, whose overloads for phases and servers end in
// one shared template. That template takes the growth of the counter since the account's last
// tick, appends it as a sample and derives the rates from the stored samples. The account's own
// bytesTransferred and sample list are therefore the state carried between ticks, and ticks must
// be recorded in order.
double percent_of(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0) {
        return 100;
    }
    return std::min(100.0, static_cast<double>(part) * 100 / static_cast<double>(whole));
}

// What the phases and the per-server entries have in common.
template <class Account>
std::uint64_t record_account_tick(Account& account, const TickTime& time,
                                  std::uint64_t counter_total, double size_progress,
                                  std::size_t window) {
    // A counter total below what was counted already (a connection replaced
    // and its counter restarted) adds nothing rather than wrapping around.
    const std::uint64_t bytes =
        counter_total > account.bytesTransferred ? counter_total - account.bytesTransferred : 0;
    account.bytesTransferred += bytes;
    account.averageIncludingSlowStart = bitrate_of(account.bytesTransferred, time.elapsed);

    TestBitrateSample sample;
    sample.timeProgressExcludingSlowStart = time.timeProgressExcludingSlowStart;
    sample.timeProgressIncludingSlowStart = time.timeProgressIncludingSlowStart;
    sample.sizeProgressIncludingSlowStart = size_progress;
    sample.slowStartPeriod = time.slowStart;
    // Computed before the sample is appended, because moving_bitrate adds this tick's bytes and
    // interval itself; afterwards the tick would count twice.
    sample.bitrate = moving_bitrate(account.samples, bytes, time.interval);
    sample.duration = time.interval;
    sample.bytesTransferred = bytes;
    account.samples.push_back(sample);

    // Re-added from the stored samples at each regular tick. With the last slow-start tick at 2000
    // ms and regular ticks of 100000 bytes at 2100 and 2200 ms, the span is 200 ms and the average
    // 200000 × 8000 / 200 = 8000000 bit/s.
    if (!time.slowStart) {
        std::uint64_t regular_bytes = 0;
        for (const auto& earlier : account.samples) {
            if (!earlier.slowStartPeriod) {
                regular_bytes += earlier.bytesTransferred;
            }
        }
        account.averageExcludingSlowStart = bitrate_of(regular_bytes, time.regularSpan);
    }

    // Runs after the append so that the window ends with this tick. The peak only rises, and it
    // stays put while the window holds no regular sample.
    if (const auto windowed = window_bitrate(account.samples, window);
        windowed && *windowed > account.peak) {
        account.peak = *windowed;
    }
    return bytes;
}

template <class Phase>
std::uint64_t record_phase_tick(Phase& phase, const TickTime& time, std::uint64_t counter_total,
                                double size_progress, std::size_t window) {
    phase.slowStartDuration = time.slowStartDuration;
    phase.duration = time.duration;
    return record_account_tick(phase, time, counter_total, size_progress, window);
}

}  // namespace

double bitrate_of(std::uint64_t bytes, std::uint64_t milliseconds) {
    if (milliseconds == 0) {
        return 0;
    }
    // The conversion to double comes before the multiplication, so a large byte count cannot
    // overflow 64 bits. For example, 125000 bytes in 100 ms give 10000000 bit/s.
    return static_cast<double>(bytes) * 8000 / static_cast<double>(milliseconds);
}

double moving_bitrate(const std::vector<TestBitrateSample>& earlier, std::uint64_t bytes,
                      std::uint32_t duration) {
    std::uint64_t total_bytes = bytes;
    std::uint64_t total_ms = duration;
    // Bounded by the list's size, since stepping back further would leave the vector. Bytes and
    // times are summed separately, so a long tick weighs more than a short one.
    const std::size_t span = std::min(kMovingBitrateSpan, earlier.size());
    for (auto it = earlier.end() - static_cast<std::ptrdiff_t>(span); it != earlier.end(); ++it) {
        total_bytes += it->bytesTransferred;
        total_ms += it->duration;
    }
    return bitrate_of(total_bytes, total_ms);
}

std::size_t peak_window(std::uint32_t configured_duration) {
    const double samples = std::floor(static_cast<double>(configured_duration) * 30 / 100 / 100);
    // A short phase would round down to no samples (200 ms gives 0.6, so 0), and window_bitrate
    // answers a zero window with nothing, leaving the peak unset.
    return std::max<std::size_t>(1, static_cast<std::size_t>(samples));
}

std::optional<double> window_bitrate(const std::vector<TestBitrateSample>& samples,
                                     std::size_t window) {
    if (window == 0 || samples.size() < window) {
        return std::nullopt;
    }
    std::uint64_t bytes = 0;
    std::uint64_t ms = 0;
    bool any_regular = false;
    for (auto it = samples.end() - static_cast<std::ptrdiff_t>(window); it != samples.end(); ++it) {
        // Slow-start samples take up places in the window but add neither bytes nor time: one of
        // them followed by two regular 100 ms samples gives a rate over 200 ms.
        if (!it->slowStartPeriod) {
            any_regular = true;
            bytes += it->bytesTransferred;
            ms += it->duration;
        }
    }
    if (!any_regular || ms == 0) {
        return std::nullopt;
    }
    return bitrate_of(bytes, ms);
}

double size_progress(std::uint64_t received, std::uint64_t file_size) {
    // Handled here because percent_of would report a zero size as 100 percent complete.
    return file_size == 0 ? 0 : percent_of(received, file_size);
}

PhaseClock::PhaseClock(TickSettings settings) : settings_(settings) {}

// With a slow start of 200 ms, a duration of 1000 ms and ticks every 100 ms from 100, the tick at
// 300 is the first regular one: slowStartDuration 200, duration 0, regularSpan 100. At 400 the
// duration is 100 and the span 200, with progress at 10 percent without slow start and 25 percent
// with it.
TickTime PhaseClock::tick(std::uint32_t elapsed) {
    // Keeps the unsigned subtractions below from wrapping, and ensures that a phase which has left
    // slow start never returns to it.
    elapsed = std::max(elapsed, previous_tick_);
    if (!first_sample_) {
        first_sample_ = elapsed;
    }
    TickTime time;
    time.elapsed = elapsed;
    time.interval = elapsed - previous_tick_;
    time.slowStart = elapsed <= settings_.slowStartPeriod;
    const std::uint32_t since_first = elapsed - *first_sample_;

    if (time.slowStart) {
        slow_start_duration_ = since_first;
    } else if (!regular_from_) {
        // The first regular tick closes slow start; the regular average counts
        // from the tick before it.
        slow_start_duration_ = since_first;
        // Reads the previous tick before it is overwritten at the end. The span thus covers the
        // interval in which the first regular sample's bytes arrived, although duration still
        // starts at 0.
        regular_from_ = previous_tick_;
    }
    time.slowStartDuration = slow_start_duration_;
    if (!time.slowStart) {
        time.duration = since_first - slow_start_duration_;
        time.regularSpan = elapsed - *regular_from_;
        time.timeProgressExcludingSlowStart = percent_of(time.duration, settings_.duration);
    }
    // Widened before the addition, so that two large 32-bit periods cannot wrap.
    time.timeProgressIncludingSlowStart = percent_of(
        since_first, static_cast<std::uint64_t>(settings_.slowStartPeriod) + settings_.duration);

    previous_tick_ = elapsed;
    return time;
}

std::uint64_t record_tick(TestSpeedDownload& phase, const TickTime& time,
                          std::uint64_t counter_total, double size_progress, std::size_t window) {
    return record_phase_tick(phase, time, counter_total, size_progress, window);
}

std::uint64_t record_tick(TestSpeedUpload& phase, const TickTime& time, std::uint64_t counter_total,
                          double size_progress, std::size_t window) {
    return record_phase_tick(phase, time, counter_total, size_progress, window);
}

// Skips record_phase_tick because only the phase records take the two durations. Pass the TickTime
// already made for the phase: a second tick() call with the same elapsed would yield an interval
// of 0.
std::uint64_t record_tick(TestServerBitrateStats& server, const TickTime& time,
                          std::uint64_t counter_total, double size_progress, std::size_t window) {
    return record_account_tick(server, time, counter_total, size_progress, window);
}

}  // namespace zelto::pimpl
