// zelto::TestResultStat: getters over its data and the record pattern.
#include "engine/api/test_result/test_result_stat.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test_result/test_result_stat_data.h"

namespace zelto {

// Reads one ISP's row of area statistics straight from its data struct, with no calculation on the
// way, and instantiates the Record members for this type.
template class Record<TestResultStat>;
static_assert(sizeof(TestResultStat) == sizeof(std::shared_ptr<void>));

std::uint64_t TestResultStat::lastUpdate() const {
    return pimpl::data_of(*this).lastUpdate;
}

// Needed as the weight when rows are merged: 100 samples averaging 10 and 300 averaging 20 give
// 17.5, not 15.
std::uint32_t TestResultStat::samples() const {
    return pimpl::data_of(*this).samples;
}

const std::string& TestResultStat::isp() const {
    return pimpl::data_of(*this).isp;
}

const std::string& TestResultStat::ispColor() const {
    return pimpl::data_of(*this).ispColor;
}

// Zero is also the starting value, so it can mean that no average was filled in.
double TestResultStat::scoreAverage() const {
    return pimpl::data_of(*this).scoreAverage;
}

double TestResultStat::downloadAverage() const {
    return pimpl::data_of(*this).downloadAverage;
}

double TestResultStat::uploadAverage() const {
    return pimpl::data_of(*this).uploadAverage;
}

double TestResultStat::browseAverage() const {
    return pimpl::data_of(*this).browseAverage;
}

double TestResultStat::streamAverage() const {
    return pimpl::data_of(*this).streamAverage;
}

}  // namespace zelto
