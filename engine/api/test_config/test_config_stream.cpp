// zelto::TestConfigStream: its settings and the record pattern.
#include "engine/api/test_config/test_config_stream.h"

#include "engine/api/record/record_impl.h"
#include "engine/api/test_config/setting_access.h"
#include "engine/api/test_config/test_config_stream_data.h"

namespace zelto {

// Implements the handle of the stream test's settings on top of pimpl::TestConfigStream, which
// holds the values. All accessors follow one path: they pass the handle and a member pointer to a
// setting helper, which reads or writes either the value or the flag stored with it. There are no
// nested parts here, so no views are involved. Numbers and enums are returned by value, the text
// and the list of resolutions by const reference. The instantiation comes first and needs both
// record_impl.h and the data header included above it.
template class Record<TestConfigStream>;
// Keeps the class a bare handle: a data member or a virtual function added to it would change its
// size and fail here.
static_assert(sizeof(TestConfigStream) == sizeof(std::shared_ptr<void>));

std::uint32_t TestConfigStream::fetchingTimeout() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::fetchingTimeout);
}

bool TestConfigStream::fetchingTimeoutAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::fetchingTimeout);
}

// The parameter is unsigned, so a caller passing -1 to mean "no limit" would in fact store
// 4294967295.
void TestConfigStream::setFetchingTimeout(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::fetchingTimeout, value);
}

void TestConfigStream::setFetchingTimeoutAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::fetchingTimeout, automatic);
}

std::uint32_t TestConfigStream::preloadingTimeout() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::preloadingTimeout);
}

// Value and flag are read by separate calls, so code that shows or copies a setting has to ask for
// both.
bool TestConfigStream::preloadingTimeoutAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::preloadingTimeout);
}

void TestConfigStream::setPreloadingTimeout(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::preloadingTimeout, value);
}

void TestConfigStream::setPreloadingTimeoutAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::preloadingTimeout, automatic);
}

// Fetching, preloading and buffering each have their own timeout of the same type. A mixed-up
// member pointer would compile and quietly return another timeout.
std::uint32_t TestConfigStream::bufferingTimeout() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::bufferingTimeout);
}

bool TestConfigStream::bufferingTimeoutAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::bufferingTimeout);
}

void TestConfigStream::setBufferingTimeout(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::bufferingTimeout, value);
}

void TestConfigStream::setBufferingTimeoutAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::bufferingTimeout, automatic);
}

// Names a gap after one resolution, whereas minTimeBetweenResolutionsStarts names a distance
// between two starts. They are stored separately, and neither setter adjusts the other.
std::uint32_t TestConfigStream::idleTimeBeforeNextResolution() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::idleTimeBeforeNextResolution);
}

bool TestConfigStream::idleTimeBeforeNextResolutionAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::idleTimeBeforeNextResolution);
}

void TestConfigStream::setIdleTimeBeforeNextResolution(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::idleTimeBeforeNextResolution, value);
}

void TestConfigStream::setIdleTimeBeforeNextResolutionAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::idleTimeBeforeNextResolution,
                                   automatic);
}

// Like its counterpart above, this only reports the stored number; how the two times combine is
// not decided in this class.
std::uint32_t TestConfigStream::minTimeBetweenResolutionsStarts() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::minTimeBetweenResolutionsStarts);
}

bool TestConfigStream::minTimeBetweenResolutionsStartsAuto() const {
    return pimpl::setting_automatic(*this,
                                    &pimpl::TestConfigStream::minTimeBetweenResolutionsStarts);
}

void TestConfigStream::setMinTimeBetweenResolutionsStarts(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::minTimeBetweenResolutionsStarts, value);
}

void TestConfigStream::setMinTimeBetweenResolutionsStartsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::minTimeBetweenResolutionsStarts,
                                   automatic);
}

std::uint32_t TestConfigStream::durationLimit() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::durationLimit);
}

bool TestConfigStream::durationLimitAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::durationLimit);
}

// Passes the number on unchanged; this setter does not compare it with the timeouts above.
void TestConfigStream::setDurationLimit(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::durationLimit, value);
}

void TestConfigStream::setDurationLimitAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::durationLimit, automatic);
}

// Returns a reference to avoid copying the list on each call. Copy it before changing the setting
// while looping over it, since replacing a vector's contents can invalidate its iterators.
const std::vector<std::uint16_t>& TestConfigStream::resolutions() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::resolutions);
}

bool TestConfigStream::resolutionsAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::resolutions);
}

// Replaces the whole list; there is no call to add or remove one entry. To extend it, copy
// resolutions(), change the copy and pass that in. Entries are 16-bit, so 65535 is the largest.
void TestConfigStream::setResolutions(const std::vector<std::uint16_t>& value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::resolutions, value);
}

void TestConfigStream::setResolutionsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::resolutions, automatic);
}

// The only floating-point setting of this class. Compare it with a tolerance when the number was
// computed, as 0.1 + 0.2 is not exactly 0.3 in a double.
double TestConfigStream::skipPerformanceLimit() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::skipPerformanceLimit);
}

bool TestConfigStream::skipPerformanceLimitAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::skipPerformanceLimit);
}

// Not checked for NaN here. A stored NaN would make every ordinary less-than or greater-than test
// against the limit false.
void TestConfigStream::setSkipPerformanceLimit(double value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::skipPerformanceLimit, value);
}

void TestConfigStream::setSkipPerformanceLimitAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::skipPerformanceLimit,
                                   automatic);
}

StreamProviderType TestConfigStream::provider() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::provider);
}

bool TestConfigStream::providerAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::provider);
}

// Provider and code are set by separate calls and this one leaves the code as it was, so a caller
// switching providers should consider both.
void TestConfigStream::setProvider(StreamProviderType value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::provider, value);
}

void TestConfigStream::setProviderAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::provider, automatic);
}

// The reference follows the same rule as the one from resolutions(): copy the text if it must
// outlast a change to the record.
const std::string& TestConfigStream::code() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigStream::code);
}

bool TestConfigStream::codeAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigStream::code);
}

void TestConfigStream::setCode(const std::string& value) {
    pimpl::store_setting(*this, &pimpl::TestConfigStream::code, value);
}

// Touches the flag through its own helper and is given no text, so a caller who wants a different
// code must also call setCode.
void TestConfigStream::setCodeAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigStream::code, automatic);
}

}  // namespace zelto
