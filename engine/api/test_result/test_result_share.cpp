// zelto::TestResultShare: getters over its data and the record pattern.
#include "engine/api/test_result/test_result_share.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test_result/test_result_share_data.h"

namespace zelto {

// Returns the stored links as references into the data struct, and instantiates the Record members
// for this type.
template class Record<TestResultShare>;
static_assert(sizeof(TestResultShare) == sizeof(std::shared_ptr<void>));

// An empty string stands for a link that was not filled in, so check each link even when the share
// part is present.
const std::string& TestResultShare::resultUrl() const {
    return pimpl::data_of(*this).resultUrl;
}

const std::string& TestResultShare::pictureUrl() const {
    return pimpl::data_of(*this).pictureUrl;
}

const std::string& TestResultShare::facebookUrl() const {
    return pimpl::data_of(*this).facebookUrl;
}

const std::string& TestResultShare::twitterUrl() const {
    return pimpl::data_of(*this).twitterUrl;
}

}  // namespace zelto
