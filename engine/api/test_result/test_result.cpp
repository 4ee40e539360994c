// zelto::TestResult: getters over its data and the record pattern.
#include "engine/api/test_result/test_result.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test_result/test_result_data.h"

namespace zelto {

// Gives read access to a finished result: each getter reaches the data struct through data_of and
// returns one field of it. Scalars come back by value and strings as const references into that
// data. Nested records go through view_of, optional ones through optional_view_of and lists
// through views_of, so the helper must match how the field is declared in the data struct. The
// instantiation here supplies the Record members that the header declares extern.
template class Record<TestResult>;
// A data member added to the public class would stop the build here; new fields belong in
// pimpl::TestResult.
static_assert(sizeof(TestResult) == sizeof(std::shared_ptr<void>));

std::uint64_t TestResult::resultId() const {
    return pimpl::data_of(*this).resultId;
}

const std::string& TestResult::resultKey() const {
    return pimpl::data_of(*this).resultKey;
}

bool TestResult::interrupted() const {
    return pimpl::data_of(*this).interrupted;
}

// Returned as stored. Nothing here ties it to interrupted(), so the code that fills the data must
// keep the two in step.
EventType TestResult::interruptEvent() const {
    return pimpl::data_of(*this).interruptEvent;
}

EventType TestResult::interruptStep() const {
    return pimpl::data_of(*this).interruptStep;
}

TestStatusType TestResult::globalStatus() const {
    return pimpl::data_of(*this).globalStatus;
}

std::uint64_t TestResult::globalBytesTransferred() const {
    return pimpl::data_of(*this).globalBytesTransferred;
}

std::uint64_t TestResult::score() const {
    return pimpl::data_of(*this).score;
}

const std::string& TestResult::scenarioMetadata() const {
    return pimpl::data_of(*this).scenarioMetadata;
}

const std::string& TestResult::scenarioRunId() const {
    return pimpl::data_of(*this).scenarioRunId;
}

const std::string& TestResult::metadata() const {
    return pimpl::data_of(*this).metadata;
}

std::uint64_t TestResult::dateStart() const {
    return pimpl::data_of(*this).dateStart;
}

std::uint64_t TestResult::dateEnd() const {
    return pimpl::data_of(*this).dateEnd;
}

// Read from its own field because whole-second dates are too coarse: dates 100 and 102 fit any run
// from just over 1000 ms to just under 3000 ms.
std::uint32_t TestResult::globalTimeElapsed() const {
    return pimpl::data_of(*this).globalTimeElapsed;
}

// The part is held by value, so a view comes back even if nothing filled it; it then shows default
// values. The same goes for the device, the networks and the configuration.
InfoApp TestResult::app() const {
    return pimpl::view_of<InfoApp>(pimpl::data_of(*this).app);
}

Device TestResult::device() const {
    return pimpl::view_of<Device>(pimpl::data_of(*this).device);
}

Network TestResult::networkStart() const {
    return pimpl::view_of<Network>(pimpl::data_of(*this).networkStart);
}

Network TestResult::networkEnd() const {
    return pimpl::view_of<Network>(pimpl::data_of(*this).networkEnd);
}

// A separate stored field, not a choice made here between the start and end networks.
Network TestResult::networkBest() const {
    return pimpl::view_of<Network>(pimpl::data_of(*this).networkBest);
}

// An unknown position is an empty optional, which differs from a position holding default values,
// so callers must test it before use.
std::optional<Location> TestResult::locationStart() const {
    return pimpl::optional_view_of<Location>(pimpl::data_of(*this).locationStart);
}

std::optional<Location> TestResult::locationEnd() const {
    return pimpl::optional_view_of<Location>(pimpl::data_of(*this).locationEnd);
}

std::optional<Location> TestResult::locationUser() const {
    return pimpl::optional_view_of<Location>(pimpl::data_of(*this).locationUser);
}

std::optional<LocationGeocoding> TestResult::locationGeocoding() const {
    return pimpl::optional_view_of<LocationGeocoding>(pimpl::data_of(*this).locationGeocoding);
}

std::optional<Environment> TestResult::environmentStart() const {
    return pimpl::optional_view_of<Environment>(pimpl::data_of(*this).environmentStart);
}

std::optional<Environment> TestResult::environmentEnd() const {
    return pimpl::optional_view_of<Environment>(pimpl::data_of(*this).environmentEnd);
}

std::optional<TestSpeed> TestResult::speed() const {
    return pimpl::optional_view_of<TestSpeed>(pimpl::data_of(*this).speed);
}

std::optional<TestBrowse> TestResult::browse() const {
    return pimpl::optional_view_of<TestBrowse>(pimpl::data_of(*this).browse);
}

std::optional<TestStream> TestResult::stream() const {
    return pimpl::optional_view_of<TestStream>(pimpl::data_of(*this).stream);
}

std::optional<TestIspApi> TestResult::ispApi() const {
    return pimpl::optional_view_of<TestIspApi>(pimpl::data_of(*this).ispApi);
}

std::optional<TestResultShare> TestResult::share() const {
    return pimpl::optional_view_of<TestResultShare>(pimpl::data_of(*this).share);
}

// Call it once and keep the vector while looping: begin() and end() taken from two calls belong to
// different vectors.
std::vector<TestResultStat> TestResult::countryStats() const {
    return pimpl::views_of<TestResultStat>(pimpl::data_of(*this).countryStats);
}

// Stored apart from the rows, so either can be there without the other.
std::optional<TestResultRecord> TestResult::countryRecord() const {
    return pimpl::optional_view_of<TestResultRecord>(pimpl::data_of(*this).countryRecord);
}

// No rows gives an empty vector, so a caller cannot tell from it whether a reply came.
std::vector<TestResultStat> TestResult::localStats() const {
    return pimpl::views_of<TestResultStat>(pimpl::data_of(*this).localStats);
}

std::optional<TestResultRecord> TestResult::localRecord() const {
    return pimpl::optional_view_of<TestResultRecord>(pimpl::data_of(*this).localRecord);
}

// Shows the configuration stored inside the result, not a configuration object held elsewhere.
TestConfig TestResult::config() const {
    return pimpl::view_of<TestConfig>(pimpl::data_of(*this).config);
}

}  // namespace zelto
