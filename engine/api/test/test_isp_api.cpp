// zelto::TestIspApi and zelto::TestIspApiUrlResp: getters over their data and
// the record pattern.
#include "engine/api/test/test_isp_api.h"

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"
#include "engine/api/test/test_isp_api_data.h"

namespace zelto {

// Exposes the ISP API announcement and the two HTTP exchanges made for it. Texts and headers are
// returned by reference into the record, numbers by value, and the exchanges as optional handles
// that lead to the first class's getters. The instantiations provide the Record code for both
// classes, as the header's extern declarations expect.
template class Record<TestIspApiUrlResp>;
template class Record<TestIspApi>;
// A field added to either public class would fail these checks; it belongs in the data struct.
static_assert(sizeof(TestIspApiUrlResp) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(TestIspApi) == sizeof(std::shared_ptr<void>));

const std::string& TestIspApiUrlResp::url() const {
    return pimpl::data_of(*this).url;
}

const std::string& TestIspApiUrlResp::method() const {
    return pimpl::data_of(*this).method;
}

std::uint16_t TestIspApiUrlResp::statusCode() const {
    // The stored value starts at 0, which is neither an HTTP status nor one of the markers 1 and
    // 2.
    return pimpl::data_of(*this).statusCode;
}

const std::string& TestIspApiUrlResp::statusMessage() const {
    return pimpl::data_of(*this).statusMessage;
}

const std::map<std::string, std::string>& TestIspApiUrlResp::headers() const {
    // The map compares names byte for byte, so looking up "content-type" does not find
    // "Content-Type", although HTTP treats them as the same field.
    return pimpl::data_of(*this).headers;
}

const std::string& TestIspApiUrlResp::body() const {
    return pimpl::data_of(*this).body;
}

std::uint32_t TestIspApiUrlResp::time() const {
    return pimpl::data_of(*this).time;
}

const std::string& TestIspApi::apiSpec() const {
    return pimpl::data_of(*this).apiSpec;
}

const std::string& TestIspApi::ipv4() const {
    return pimpl::data_of(*this).ipv4;
}

const std::string& TestIspApi::ipv6() const {
    return pimpl::data_of(*this).ipv6;
}

const std::string& TestIspApi::authStatus() const {
    return pimpl::data_of(*this).authStatus;
}

std::uint16_t TestIspApi::authStatusCode() const {
    return pimpl::data_of(*this).authStatusCode;
}

const std::string& TestIspApi::authError() const {
    return pimpl::data_of(*this).authError;
}

std::uint64_t TestIspApi::authTime() const {
    return pimpl::data_of(*this).authTime;
}

std::optional<TestIspApiUrlResp> TestIspApi::apiStartResp() const {
    // Empty says that no call is recorded; a call that failed is present and shows it through
    // statusCode().
    return pimpl::optional_view_of<TestIspApiUrlResp>(pimpl::data_of(*this).apiStartResp);
}

std::optional<TestIspApiUrlResp> TestIspApi::apiEndResp() const {
    return pimpl::optional_view_of<TestIspApiUrlResp>(pimpl::data_of(*this).apiEndResp);
}

}  // namespace zelto
