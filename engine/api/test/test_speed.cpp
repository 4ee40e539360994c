// zelto::TestSpeed: getters over its data and the record pattern.
#include "engine/api/test/test_speed.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_speed_data.h"

namespace zelto {

// Reads the speed part's stored values for callers of the public class, going through data_of in
// each getter. Plain values come back as stored, the pool is wrapped as a view, and the phases
// become optional views. The explicit instantiation supplies the Record members that the header's
// extern declaration keeps other translation units from instantiating.
template class Record<TestSpeed>;
// Keeps the public class down to its one shared pointer; a data member added to it, rather than to
// the pimpl struct, stops the build here.
static_assert(sizeof(TestSpeed) == sizeof(std::shared_ptr<void>));

TestStatusType TestSpeed::status() const {
    return pimpl::data_of(*this).status;
}

InfoPool TestSpeed::pool() const {
    return pimpl::view_of<InfoPool>(pimpl::data_of(*this).pool);
}

std::uint8_t TestSpeed::ipDefaultStack() const {
    return pimpl::data_of(*this).ipDefaultStack;
}

std::uint16_t TestSpeed::sourcePortRangeMin() const {
    return pimpl::data_of(*this).sourcePortRangeMin;
}

std::uint16_t TestSpeed::sourcePortRangeMax() const {
    return pimpl::data_of(*this).sourcePortRangeMax;
}

// A phase missing from the data gives an empty optional, so callers must test the result before
// they dereference it.
std::optional<TestSpeedDownload> TestSpeed::download() const {
    return pimpl::optional_view_of<TestSpeedDownload>(pimpl::data_of(*this).download);
}

std::optional<TestSpeedUpload> TestSpeed::upload() const {
    return pimpl::optional_view_of<TestSpeedUpload>(pimpl::data_of(*this).upload);
}

std::optional<TestSpeedLatency> TestSpeed::latency() const {
    return pimpl::optional_view_of<TestSpeedLatency>(pimpl::data_of(*this).latency);
}

}  // namespace zelto
