// zelto::TestConfigSpeed: its settings, its phase views and setters, and the
// record pattern.
#include "engine/api/test_config/test_config_speed.h"

#include "engine/api/record/record_impl.h"
#include "engine/api/test_config/setting_access.h"
#include "engine/api/test_config/test_config_speed_data.h"

namespace zelto {

// Implements the public handle of the speed test's settings as a thin layer over
// pimpl::TestConfigSpeed, which holds the values. Each accessor passes the handle and a pointer to
// one data member to a shared helper: setting_value and store_setting for the value,
// setting_automatic and store_setting_automatic for its flag. The phases go through part_view and
// store_part instead, because they are records of their own. Record's members are instantiated
// here, where the data struct is complete, to match the extern template in the header.
template class Record<TestConfigSpeed>;
// The handle may hold nothing beyond what fits in one shared pointer, so new settings belong in
// the data struct. With the usual 64-bit libraries both sides are 16 bytes; one bool member added
// to the class would make it 24 and stop the build.
static_assert(sizeof(TestConfigSpeed) == sizeof(std::shared_ptr<void>));

// The number alone can't show whether 0 was chosen or is just the default, so read it together
// with poolIdAuto.
std::uint32_t TestConfigSpeed::poolId() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeed::poolId);
}

bool TestConfigSpeed::poolIdAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeed::poolId);
}

void TestConfigSpeed::setPoolId(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeed::poolId, value);
}

void TestConfigSpeed::setPoolIdAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeed::poolId, automatic);
}

std::uint8_t TestConfigSpeed::poolIpVersion() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeed::poolIpVersion);
}

bool TestConfigSpeed::poolIpVersionAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeed::poolIpVersion);
}

// There is no range check at this level: 5 is passed on like 4 or 6 and, as with 0, leaves the
// version open.
void TestConfigSpeed::setPoolIpVersion(std::uint8_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeed::poolIpVersion, value);
}

void TestConfigSpeed::setPoolIpVersionAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeed::poolIpVersion, automatic);
}

ProtocolType TestConfigSpeed::protocol() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeed::protocol);
}

bool TestConfigSpeed::protocolAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeed::protocol);
}

void TestConfigSpeed::setProtocol(ProtocolType value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeed::protocol, value);
}

void TestConfigSpeed::setProtocolAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeed::protocol, automatic);
}

bool TestConfigSpeed::allowTcpInfoRequest() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigSpeed::allowTcpInfoRequest);
}

bool TestConfigSpeed::allowTcpInfoRequestAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigSpeed::allowTcpInfoRequest);
}

// Easy to confuse with the Auto setter below, since both take a bool: false here stores the answer
// "do not ask", while false there only changes the flag.
void TestConfigSpeed::setAllowTcpInfoRequest(bool value) {
    pimpl::store_setting(*this, &pimpl::TestConfigSpeed::allowTcpInfoRequest, value);
}

void TestConfigSpeed::setAllowTcpInfoRequestAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigSpeed::allowTcpInfoRequest, automatic);
}

// The view is a handle of its own type with its own setters, so the const on this method does not
// make the result read-only; the phase's own editable flag is what marks that.
TestConfigSpeedDownload TestConfigSpeed::download() const {
    return pimpl::part_view<TestConfigSpeedDownload>(*this, &pimpl::TestConfigSpeed::download);
}

TestConfigSpeedUpload TestConfigSpeed::upload() const {
    return pimpl::part_view<TestConfigSpeedUpload>(*this, &pimpl::TestConfigSpeed::upload);
}

TestConfigSpeedLatency TestConfigSpeed::latency() const {
    return pimpl::part_view<TestConfigSpeedLatency>(*this, &pimpl::TestConfigSpeed::latency);
}

// The phase is nested by value in the data, so its contents are copied in and the argument stays a
// separate record afterwards.
void TestConfigSpeed::setDownload(const TestConfigSpeedDownload& download) {
    pimpl::store_part(*this, &pimpl::TestConfigSpeed::download, download);
}

void TestConfigSpeed::setUpload(const TestConfigSpeedUpload& upload) {
    pimpl::store_part(*this, &pimpl::TestConfigSpeed::upload, upload);
}

void TestConfigSpeed::setLatency(const TestConfigSpeedLatency& latency) {
    pimpl::store_part(*this, &pimpl::TestConfigSpeed::latency, latency);
}

}  // namespace zelto
