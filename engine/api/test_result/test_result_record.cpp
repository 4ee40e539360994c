// zelto::TestResultRecord: getters over its data and the record pattern.
#include "engine/api/test_result/test_result_record.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test_result/test_result_record_data.h"

namespace zelto {

// Reads an area's record out of its data struct and instantiates the Record members that the
// header declares extern.
template class Record<TestResultRecord>;
// Keeps fields out of the public class, which must stay as large as one shared pointer.
static_assert(sizeof(TestResultRecord) == sizeof(std::shared_ptr<void>));

std::uint64_t TestResultRecord::lastUpdate() const {
    return pimpl::data_of(*this).lastUpdate;
}

const std::string& TestResultRecord::isp() const {
    return pimpl::data_of(*this).isp;
}

double TestResultRecord::value() const {
    return pimpl::data_of(*this).value;
}

}  // namespace zelto
