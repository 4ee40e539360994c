// zelto::TestConfigSpeedDownload, TestConfigSpeedUpload and
// TestConfigSpeedLatency: their settings and the record pattern.
#include "engine/api/test_config/test_config_speed_phases.h"

#include "engine/api/record/record_impl.h"
#include "engine/api/test_config/setting_access.h"
#include "engine/api/test_config/test_config_speed_phases_data.h"

namespace zelto {

// Implements the handles of the download, upload and latency phases, whose values live in the
// pimpl structs of the same names. A getter or setter does no work of its own: it names one data
// member and lets the shared setting helpers read or write that member's value or its flag. Each
// setting therefore has four accessors that must all name the same member. Download and upload are
// separate types with matching accessors, so a change to one usually has to be repeated in the
// other. The instantiations supply the Record members that the header declares as extern
// templates; dropping one leaves users of that handle with unresolved symbols at link time.
template class Record<TestConfigSpeedDownload>;
template class Record<TestConfigSpeedUpload>;
template class Record<TestConfigSpeedLatency>;
// Checked for each handle separately, because a member added to one class would not change the
// size of the other two.
static_assert(sizeof(TestConfigSpeedDownload) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestConfigSpeedUpload) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestConfigSpeedLatency) == sizeof(std::shared_ptr<void>));

// Inside namespace zelto the bare class name means the handle, so the data struct has to be
// written with pimpl:: in front; the same holds for every member pointer below.
std::uint32_t TestConfigSpeedDownload::duration() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedDownload::duration);
}

// A flag getter returns bool whatever the setting's type, so the compiler would accept a pointer
// to the wrong member here. Check the member name by eye when copying one of these.
bool TestConfigSpeedDownload::durationAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedDownload::duration);
}

void TestConfigSpeedDownload::setDuration(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedDownload::duration, value);
}

void TestConfigSpeedDownload::setDurationAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedDownload::duration, automatic);
}

// Counts time before the measured period, not part of it: a value of 1000 with a duration of 5000
// describes 6000 ms in total.
std::uint16_t TestConfigSpeedDownload::slowStartPeriod() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedDownload::slowStartPeriod);
}

bool TestConfigSpeedDownload::slowStartPeriodAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedDownload::slowStartPeriod);
}

// The parameter holds at most 65535 ms. A larger integer is reduced at the call before this code
// sees it, so 70000 arrives as 4464.
void TestConfigSpeedDownload::setSlowStartPeriod(std::uint16_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedDownload::slowStartPeriod, value);
}

void TestConfigSpeedDownload::setSlowStartPeriodAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedDownload::slowStartPeriod,
                                   automatic);
}

std::uint64_t TestConfigSpeedDownload::fileSize() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedDownload::fileSize);
}

bool TestConfigSpeedDownload::fileSizeAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedDownload::fileSize);
}

// Takes 64 bits, so sizes above 4294967295 bytes fit. A caller that multiplies plain ints must
// widen first, as 4 * 1024 * 1024 * 1024 overflows int before the conversion to this parameter.
void TestConfigSpeedDownload::setFileSize(std::uint64_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedDownload::fileSize, value);
}

void TestConfigSpeedDownload::setFileSizeAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedDownload::fileSize, automatic);
}

// Returns a reference, not a copy. A caller that needs the text after changing the setting or
// letting go of the record should copy it into a string of its own.
const std::string& TestConfigSpeedDownload::fileType() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedDownload::fileType);
}

bool TestConfigSpeedDownload::fileTypeAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedDownload::fileType);
}

void TestConfigSpeedDownload::setFileType(const std::string& value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedDownload::fileType, value);
}

void TestConfigSpeedDownload::setFileTypeAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedDownload::fileType, automatic);
}

// std::uint8_t is a character type on common platforms, so streaming the result directly prints a
// character; convert it to unsigned to print the default as 8.
std::uint8_t TestConfigSpeedDownload::threads() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedDownload::threads);
}

bool TestConfigSpeedDownload::threadsAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedDownload::threads);
}

// Only 0 to 255 can reach this point. An int of 300 is reduced to 44 by the implicit conversion at
// the call, without an error.
void TestConfigSpeedDownload::setThreads(std::uint8_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedDownload::threads, value);
}

void TestConfigSpeedDownload::setThreadsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedDownload::threads, automatic);
}

// Reads the upload's own data. Nothing is shared with the download phase, so setting the duration
// there leaves this one as it was.
std::uint32_t TestConfigSpeedUpload::duration() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedUpload::duration);
}

bool TestConfigSpeedUpload::durationAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedUpload::duration);
}

void TestConfigSpeedUpload::setDuration(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedUpload::duration, value);
}

void TestConfigSpeedUpload::setDurationAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedUpload::duration, automatic);
}

// The one setting whose default differs from the download's: 1500 against 0, so an untouched
// upload describes 1500 + 5000 = 6500 ms where an untouched download describes 5000.
std::uint16_t TestConfigSpeedUpload::slowStartPeriod() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedUpload::slowStartPeriod);
}

bool TestConfigSpeedUpload::slowStartPeriodAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedUpload::slowStartPeriod);
}

void TestConfigSpeedUpload::setSlowStartPeriod(std::uint16_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedUpload::slowStartPeriod, value);
}

void TestConfigSpeedUpload::setSlowStartPeriodAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedUpload::slowStartPeriod,
                                   automatic);
}

// Starts from the same constant as the download's size, but is stored separately and can be
// changed alone.
std::uint64_t TestConfigSpeedUpload::fileSize() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedUpload::fileSize);
}

bool TestConfigSpeedUpload::fileSizeAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedUpload::fileSize);
}

void TestConfigSpeedUpload::setFileSize(std::uint64_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedUpload::fileSize, value);
}

void TestConfigSpeedUpload::setFileSizeAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedUpload::fileSize, automatic);
}

const std::string& TestConfigSpeedUpload::fileType() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedUpload::fileType);
}

bool TestConfigSpeedUpload::fileTypeAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedUpload::fileType);
}

// Passes the text on as given, with no check here that it names a type the server knows.
void TestConfigSpeedUpload::setFileType(const std::string& value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedUpload::fileType, value);
}

void TestConfigSpeedUpload::setFileTypeAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedUpload::fileType, automatic);
}

// Independent of the download's thread count, so the two phases can run with different numbers of
// connections.
std::uint8_t TestConfigSpeedUpload::threads() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedUpload::threads);
}

bool TestConfigSpeedUpload::threadsAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedUpload::threads);
}

void TestConfigSpeedUpload::setThreads(std::uint8_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedUpload::threads, value);
}

void TestConfigSpeedUpload::setThreadsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedUpload::threads, automatic);
}

// The number of pauses is one less than this: 10 samples have 9 pauses between them, which at the
// default 10 ms adds 90 ms.
std::uint8_t TestConfigSpeedLatency::samples() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedLatency::samples);
}

bool TestConfigSpeedLatency::samplesAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedLatency::samples);
}

// Same 8-bit limit as the thread counts: 256 would arrive as 0 rather than as a large number of
// samples.
void TestConfigSpeedLatency::setSamples(std::uint8_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedLatency::samples, value);
}

void TestConfigSpeedLatency::setSamplesAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedLatency::samples, automatic);
}

std::uint16_t TestConfigSpeedLatency::samplesInterval() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedLatency::samplesInterval);
}

bool TestConfigSpeedLatency::samplesIntervalAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedLatency::samplesInterval);
}

// Interval and timeout are both std::uint16_t, so swapping their member pointers would still
// compile; keep each accessor on the member it is named after.
void TestConfigSpeedLatency::setSamplesInterval(std::uint16_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedLatency::samplesInterval, value);
}

void TestConfigSpeedLatency::setSamplesIntervalAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedLatency::samplesInterval,
                                   automatic);
}

// Applies to one sample, not to the whole phase: if 10 samples run one after another and each uses
// its full 3000 ms, the waiting adds up to 30000 ms.
std::uint16_t TestConfigSpeedLatency::samplesTimeout() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedLatency::samplesTimeout);
}

bool TestConfigSpeedLatency::samplesTimeoutAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedLatency::samplesTimeout);
}

// The 16-bit type caps the timeout at 65535 ms, a little over a minute.
void TestConfigSpeedLatency::setSamplesTimeout(std::uint16_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedLatency::samplesTimeout, value);
}

void TestConfigSpeedLatency::setSamplesTimeoutAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedLatency::samplesTimeout,
                                   automatic);
}

// Returns LatencyProtocolType, not the ProtocolType of TestConfigSpeed::protocol. The two settings
// share a name but are stored apart, and changing one leaves the other alone.
LatencyProtocolType TestConfigSpeedLatency::protocol() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeedLatency::protocol);
}

bool TestConfigSpeedLatency::protocolAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeedLatency::protocol);
}

void TestConfigSpeedLatency::setProtocol(LatencyProtocolType value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeedLatency::protocol, value);
}

void TestConfigSpeedLatency::setProtocolAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeedLatency::protocol, automatic);
}

}  // namespace zelto
