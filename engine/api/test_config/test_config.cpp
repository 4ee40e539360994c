// zelto::TestConfig: its settings, its part views and setters, and the record
// pattern.
#include "engine/api/test_config/test_config.h"

#include "engine/api/record/record_impl.h"
#include "engine/api/test_config/setting_access.h"
#include "engine/api/test_config/test_config_data.h"

namespace zelto {

// Connects the public accessors of a test configuration to its data: getters read through
// setting_value and setting_automatic, setters write through store_setting and
// store_setting_automatic, and the three nested parts go through part_view and store_part. The
// helpers take the record type from *this, so a member of another record's data does not compile,
// while a wrong member of the same type does. The explicit instantiation supplies the Record
// members that the header declares extern, and it needs the data struct's full definition,
// included above.
template class Record<TestConfig>;
// The public class must stay a bare handle of one shared_ptr; a data member added to it instead of
// to the pimpl struct stops the build here.
static_assert(sizeof(TestConfig) == sizeof(std::shared_ptr<void>));

TestType TestConfig::type() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::type);
}

bool TestConfig::typeAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::type);
}

// Storing the value that is already there still clears the flag, so setting the default explicitly
// pins it.
void TestConfig::setType(TestType value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::type, value);
}

void TestConfig::setTypeAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::type, automatic);
}

std::uint32_t TestConfig::idleTimeBeforeNextTest() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::idleTimeBeforeNextTest);
}

bool TestConfig::idleTimeBeforeNextTestAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::idleTimeBeforeNextTest);
}

// A negative argument is converted before the call: -1 arrives as 4294967295 ms, about 49 days,
// and is stored as such.
void TestConfig::setIdleTimeBeforeNextTest(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::idleTimeBeforeNextTest, value);
}

void TestConfig::setIdleTimeBeforeNextTestAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::idleTimeBeforeNextTest, automatic);
}

std::uint32_t TestConfig::minTimeBetweenTestsStarts() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::minTimeBetweenTestsStarts);
}

bool TestConfig::minTimeBetweenTestsStartsAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::minTimeBetweenTestsStarts);
}

void TestConfig::setMinTimeBetweenTestsStarts(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::minTimeBetweenTestsStarts, value);
}

void TestConfig::setMinTimeBetweenTestsStartsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::minTimeBetweenTestsStarts, automatic);
}

std::uint16_t TestConfig::repeat() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::repeat);
}

bool TestConfig::repeatAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::repeat);
}

// The argument is cut to 16 bits before the body runs, so 70000 is stored as 4464 (70000 - 65536).
void TestConfig::setRepeat(std::uint16_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::repeat, value);
}

void TestConfig::setRepeatAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::repeat, automatic);
}

// Returns a reference into the record's data, not a copy; copy the list if it must outlast the
// record or a later store.
const std::vector<EventType>& TestConfig::customInterruptEvents() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::customInterruptEvents);
}

bool TestConfig::customInterruptEventsAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::customInterruptEvents);
}

// To add one event, copy the current list, append to the copy and pass it back. An empty list is a
// host's choice too and clears the flag.
void TestConfig::setCustomInterruptEvents(const std::vector<EventType>& value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::customInterruptEvents, value);
}

void TestConfig::setCustomInterruptEventsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::customInterruptEvents, automatic);
}

bool TestConfig::environmentMetadataStart() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::environmentMetadataStart);
}

bool TestConfig::environmentMetadataStartAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::environmentMetadataStart);
}

// Passing false on fresh data leaves the value as it was but clears the flag, so the engine no
// longer puts another value in place.
void TestConfig::setEnvironmentMetadataStart(bool value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::environmentMetadataStart, value);
}

void TestConfig::setEnvironmentMetadataStartAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::environmentMetadataStart, automatic);
}

bool TestConfig::environmentMetadataEnd() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::environmentMetadataEnd);
}

bool TestConfig::environmentMetadataEndAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::environmentMetadataEnd);
}

void TestConfig::setEnvironmentMetadataEnd(bool value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::environmentMetadataEnd, value);
}

void TestConfig::setEnvironmentMetadataEndAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::environmentMetadataEnd, automatic);
}

const std::string& TestConfig::metadata() const {
    return pimpl::setting_value(*this, &pimpl::TestConfig::metadata);
}

bool TestConfig::metadataAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfig::metadata);
}

// The text is stored as given; nothing here parses it or checks that it is JSON.
void TestConfig::setMetadata(const std::string& value) {
    pimpl::store_setting(*this, &pimpl::TestConfig::metadata, value);
}

void TestConfig::setMetadataAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfig::metadata, automatic);
}

// The view is not const even though this getter is: its setters change this configuration in place
// if the part's own editable flag is set.
TestConfigSpeed TestConfig::speed() const {
    return pimpl::part_view<TestConfigSpeed>(*this, &pimpl::TestConfig::speed);
}

TestConfigBrowse TestConfig::browse() const {
    return pimpl::part_view<TestConfigBrowse>(*this, &pimpl::TestConfig::browse);
}

TestConfigStream TestConfig::stream() const {
    return pimpl::part_view<TestConfigStream>(*this, &pimpl::TestConfig::stream);
}

// Copies the part's data, so later changes to the argument do not reach this configuration.
void TestConfig::setSpeed(const TestConfigSpeed& speed) {
    pimpl::store_part(*this, &pimpl::TestConfig::speed, speed);
}

// Replaces every browse setting together with its flag, including those the host never touched in
// the argument. To change a single one, use the setters of the view from browse().
void TestConfig::setBrowse(const TestConfigBrowse& browse) {
    pimpl::store_part(*this, &pimpl::TestConfig::browse, browse);
}

// Checks this configuration's editable flag, not the part's, so a read-only stream part can still
// be replaced as a whole while the setters of its view do nothing.
void TestConfig::setStream(const TestConfigStream& stream) {
    pimpl::store_part(*this, &pimpl::TestConfig::stream, stream);
}

}  // namespace zelto
