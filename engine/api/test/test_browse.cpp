// zelto::TestBrowse and zelto::TestBrowseSample: getters over their data and
// the record pattern.
#include "engine/api/test/test_browse.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_browse_data.h"

namespace zelto {

// Reads the browsing part and its pages out of their records. The getters compute nothing: rates,
// sums and progress are returned as stored, so they are as current as the last write to the
// record. Pages are reached through samples(), which wraps each stored element in its own handle.
// The two instantiations supply the Record members that the header declares extern.
template class Record<TestBrowseSample>;
template class Record<TestBrowse>;
// Both handles must stay exactly one shared_ptr wide; new fields go into the pimpl structs
// instead.
static_assert(sizeof(TestBrowseSample) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestBrowse) == sizeof(std::shared_ptr<void>));

TestStatusType TestBrowseSample::status() const {
    return pimpl::data_of(*this).status;
}

double TestBrowseSample::progress() const {
    return pimpl::data_of(*this).progress;
}

const std::string& TestBrowseSample::url() const {
    // Refers to the string inside the record, so copy the text if it must outlive the record or
    // its next change.
    return pimpl::data_of(*this).url;
}

std::uint32_t TestBrowseSample::urlId() const {
    return pimpl::data_of(*this).urlId;
}

std::uint32_t TestBrowseSample::firstContentfulPaint() const {
    return pimpl::data_of(*this).firstContentfulPaint;
}

std::uint32_t TestBrowseSample::loadingTime() const {
    return pimpl::data_of(*this).loadingTime;
}

double TestBrowseSample::performanceRate() const {
    return pimpl::data_of(*this).performanceRate;
}

std::uint64_t TestBrowseSample::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

TestStatusType TestBrowse::status() const {
    return pimpl::data_of(*this).status;
}

std::uint8_t TestBrowse::ipDefaultStack() const {
    return pimpl::data_of(*this).ipDefaultStack;
}

double TestBrowse::globalProgress() const {
    return pimpl::data_of(*this).globalProgress;
}

std::uint32_t TestBrowse::timeBeforeNextUrl() const {
    return pimpl::data_of(*this).timeBeforeNextUrl;
}

std::uint32_t TestBrowse::timeElapsed() const {
    return pimpl::data_of(*this).timeElapsed;
}

double TestBrowse::performanceRateAverage() const {
    // May be NaN, which compares false with every number; check with std::isnan before testing it
    // against a limit.
    return pimpl::data_of(*this).performanceRateAverage;
}

std::uint64_t TestBrowse::bytesTransferred() const {
    return pimpl::data_of(*this).bytesTransferred;
}

std::vector<TestBrowseSample> TestBrowse::samples() const {
    // The elements live in a vector inside the record, so keep a copy() of a sample that must
    // survive a change to that list.
    return pimpl::views_of<TestBrowseSample>(pimpl::data_of(*this).samples);
}

}  // namespace zelto
