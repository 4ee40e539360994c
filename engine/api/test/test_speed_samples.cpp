// zelto::TestBitrateSample and zelto::TestLatencySample: getters over their
// data and the record pattern.
#include "engine/api/test/test_speed_samples.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_speed_samples_data.h"

namespace zelto {

// Reads single samples, one kind for transfer ticks and one for latency requests. Each getter
// returns one stored value as it stands, so progress and bit rate are fixed by whatever wrote the
// sample, not worked out on demand.
template class Record<TestBitrateSample>;
template class Record<TestLatencySample>;
// Both sample classes must stay the size of one shared pointer, so they cannot carry data members
// of their own.
static_assert(sizeof(TestBitrateSample) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestLatencySample) == sizeof(std::shared_ptr<void>));

double TestBitrateSample::timeProgressExcludingSlowStart() const {
    return pimpl::data_of(*this).timeProgressExcludingSlowStart;
}

double TestBitrateSample::timeProgressIncludingSlowStart() const {
    return pimpl::data_of(*this).timeProgressIncludingSlowStart;
}

double TestBitrateSample::sizeProgressIncludingSlowStart() const {
    return pimpl::data_of(*this).sizeProgressIncludingSlowStart;
}

bool TestBitrateSample::slowStartPeriod() const {
    return pimpl::data_of(*this).slowStartPeriod;
}

// With 100 ms ticks a full window is 21 samples, about 2.1 s; the first sample has only itself to
// average.
double TestBitrateSample::bitrate() const {
    return pimpl::data_of(*this).bitrate;
}

std::uint32_t TestBitrateSample::duration() const {
    return pimpl::data_of(*this).duration;
}

std::uint64_t TestBitrateSample::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

TestStatusType TestLatencySample::status() const {
    return pimpl::data_of(*this).status;
}

// The third request of 10 configured gives 30.
double TestLatencySample::progress() const {
    return pimpl::data_of(*this).progress;
}

double TestLatencySample::latency() const {
    return pimpl::data_of(*this).latency;
}

}  // namespace zelto
