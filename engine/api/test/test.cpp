// zelto::Test: getters over its data and the record pattern.
#include "engine/api/test/test.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_data.h"

namespace zelto {

// Gives read access to a test's record. Each getter fetches the data through data_of at the moment
// of the call, so on a live view two calls can differ when the engine has changed the record in
// between. Scalars come back as copies, while the nested parts come back as handles of their own.
// The instantiation here is the definition that the extern template in the header relies on.
template class Record<Test>;
// Keeps the handle the size of one shared_ptr; a data member added to Test would stop the build
// here, so new state belongs in pimpl::Test.
static_assert(sizeof(Test) == sizeof(std::shared_ptr<void>));

bool Test::running() const {
    return pimpl::data_of(*this).running;
}

std::uint32_t Test::timeBeforeNextTest() const {
    return pimpl::data_of(*this).timeBeforeNextTest;
}

EventType Test::step() const {
    return pimpl::data_of(*this).step;
}

bool Test::interrupted() const {
    return pimpl::data_of(*this).interrupted;
}

EventType Test::interruptEvent() const {
    return pimpl::data_of(*this).interruptEvent;
}

EventType Test::interruptStep() const {
    return pimpl::data_of(*this).interruptStep;
}

std::optional<TestSpeed> Test::speed() const {
    // The part may be missing, so test the optional before use.
    return pimpl::optional_view_of<TestSpeed>(pimpl::data_of(*this).speed);
}

std::optional<TestBrowse> Test::browse() const {
    return pimpl::optional_view_of<TestBrowse>(pimpl::data_of(*this).browse);
}

std::optional<TestStream> Test::stream() const {
    return pimpl::optional_view_of<TestStream>(pimpl::data_of(*this).stream);
}

TestStatusType Test::globalStatus() const {
    return pimpl::data_of(*this).globalStatus;
}

std::uint64_t Test::globalBytesTransferred() const {
    return pimpl::data_of(*this).globalBytesTransferred;
}

std::optional<TestIspApi> Test::ispApi() const {
    return pimpl::optional_view_of<TestIspApi>(pimpl::data_of(*this).ispApi);
}

TestConfig Test::config() const {
    return pimpl::view_of<TestConfig>(pimpl::data_of(*this).config);
}

}  // namespace zelto
