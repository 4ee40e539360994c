// zelto::TestStream and zelto::TestStreamSample: getters over their data and
// the record pattern.
#include "engine/api/test/test_stream.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_stream_data.h"

namespace zelto {

// Exposes a streaming test and its samples for reading. Numbers and enum values are returned as
// stored, text is returned by reference into the data, and the sample list is turned into a vector
// of views. Totals and averages of the test are fields of their own and are not derived from the
// samples when read. The instantiations at the top provide the Record members for both classes.
template class Record<TestStreamSample>;
template class Record<TestStream>;
// A build-time guard that both classes add no data member to the shared pointer they consist of.
static_assert(sizeof(TestStreamSample) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestStream) == sizeof(std::shared_ptr<void>));

TestStatusType TestStreamSample::status() const {
    return pimpl::data_of(*this).status;
}

double TestStreamSample::progress() const {
    return pimpl::data_of(*this).progress;
}

// This and the other text getters return a reference, not a copy, so the string must not be used
// after the record's data is gone.
const std::string& TestStreamSample::serverHost() const {
    return pimpl::data_of(*this).serverHost;
}

std::uint16_t TestStreamSample::resolution() const {
    return pimpl::data_of(*this).resolution;
}

std::uint16_t TestStreamSample::width() const {
    return pimpl::data_of(*this).width;
}

std::uint16_t TestStreamSample::height() const {
    return pimpl::data_of(*this).height;
}

// An 8-bit unsigned type, which standard output streams print as a character: 48 would appear as
// the digit 0. Convert to int before printing; the same goes for ipDefaultStack.
std::uint8_t TestStreamSample::fps() const {
    return pimpl::data_of(*this).fps;
}

const std::string& TestStreamSample::transport() const {
    return pimpl::data_of(*this).transport;
}

const std::string& TestStreamSample::codec() const {
    return pimpl::data_of(*this).codec;
}

const std::string& TestStreamSample::codecId() const {
    return pimpl::data_of(*this).codecId;
}

const std::string& TestStreamSample::codecFeatures() const {
    return pimpl::data_of(*this).codecFeatures;
}

std::uint32_t TestStreamSample::loadingTime() const {
    return pimpl::data_of(*this).loadingTime;
}

std::uint32_t TestStreamSample::bufferingTime() const {
    return pimpl::data_of(*this).bufferingTime;
}

std::uint16_t TestStreamSample::bufferingCount() const {
    return pimpl::data_of(*this).bufferingCount;
}

std::uint32_t TestStreamSample::playingTime() const {
    return pimpl::data_of(*this).playingTime;
}

double TestStreamSample::performanceRate() const {
    return pimpl::data_of(*this).performanceRate;
}

// The count for this sample alone; TestStream has a getter of the same name for the test.
std::uint64_t TestStreamSample::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

// Separate from the status of the samples: this getter reads the test's own field and does not
// look at the list.
TestStatusType TestStream::status() const {
    return pimpl::data_of(*this).status;
}

std::uint8_t TestStream::ipDefaultStack() const {
    return pimpl::data_of(*this).ipDefaultStack;
}

const std::string& TestStream::player() const {
    return pimpl::data_of(*this).player;
}

const std::string& TestStream::playerVersion() const {
    return pimpl::data_of(*this).playerVersion;
}

StreamProviderType TestStream::provider() const {
    return pimpl::data_of(*this).provider;
}

const std::string& TestStream::code() const {
    return pimpl::data_of(*this).code;
}

std::uint32_t TestStream::videoId() const {
    return pimpl::data_of(*this).videoId;
}

// The three progress getters read independent fields, so none of them can be assumed to follow
// from the other two.
double TestStream::globalProgress() const {
    return pimpl::data_of(*this).globalProgress;
}

double TestStream::currentPlayingProgress() const {
    return pimpl::data_of(*this).currentPlayingProgress;
}

double TestStream::currentLoadingProgress() const {
    return pimpl::data_of(*this).currentLoadingProgress;
}

std::uint32_t TestStream::timeBeforeNextResolution() const {
    return pimpl::data_of(*this).timeBeforeNextResolution;
}

std::uint32_t TestStream::timeElapsed() const {
    return pimpl::data_of(*this).timeElapsed;
}

// Not recomputed from the samples' performanceRate, so code that alters the samples must also
// update this field.
double TestStream::performanceRateAverage() const {
    return pimpl::data_of(*this).performanceRateAverage;
}

// Returns the stored total without adding up the samples, so the two agree only if the code that
// fills the data keeps them so.
std::uint64_t TestStream::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

// Wraps the stored samples anew on each call, in stored order, and gives an empty vector when
// there are none. Hold the result in a local for a loop, and drop the views before the test's data
// goes away.
std::vector<TestStreamSample> TestStream::samples() const {
    return pimpl::views_of<TestStreamSample>(pimpl::data_of(*this).samples);
}

}  // namespace zelto
