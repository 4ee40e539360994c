// zelto::TestConfigBrowse: its settings and the record pattern.
#include "engine/api/test_config/test_config_browse.h"

#include "engine/api/record/record_impl.h"
#include "engine/api/test_config/setting_access.h"
#include "engine/api/test_config/test_config_browse_data.h"

namespace zelto {

// Gives the browse settings their public getters and setters, each a single call that names a
// member of the pimpl data struct. A value setter stores and clears the automatic flag in one
// step, while the Auto setter touches only the flag, so the order of the two calls matters when
// both are used. Five of the settings share the type Setting<std::uint32_t>, so a mixed-up member
// name compiles and silently reads or writes the wrong time.
template class Record<TestConfigBrowse>;
// Code that passes this class around relies on the handle alone, so new settings belong in the
// data struct.
static_assert(sizeof(TestConfigBrowse) == sizeof(std::shared_ptr<void>));

std::uint32_t TestConfigBrowse::globalTimeout() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigBrowse::globalTimeout);
}

bool TestConfigBrowse::globalTimeoutAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigBrowse::globalTimeout);
}

void TestConfigBrowse::setGlobalTimeout(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigBrowse::globalTimeout, value);
}

// After setGlobalTimeout(20000), passing true here keeps 20000 in place but lets the engine
// replace it again.
void TestConfigBrowse::setGlobalTimeoutAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigBrowse::globalTimeout, automatic);
}

std::uint32_t TestConfigBrowse::urlTimeout() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigBrowse::urlTimeout);
}

bool TestConfigBrowse::urlTimeoutAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigBrowse::urlTimeout);
}

void TestConfigBrowse::setUrlTimeout(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigBrowse::urlTimeout, value);
}

// Passing false on fresh data pins the current 10000 as if the host had set it, which also makes
// it subject to the engine's configuration check.
void TestConfigBrowse::setUrlTimeoutAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigBrowse::urlTimeout, automatic);
}

std::uint32_t TestConfigBrowse::fcpTimeout() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigBrowse::fcpTimeout);
}

bool TestConfigBrowse::fcpTimeoutAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigBrowse::fcpTimeout);
}

// Storing 0 on fresh data changes only the flag, since the value is already 0.
void TestConfigBrowse::setFcpTimeout(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigBrowse::fcpTimeout, value);
}

void TestConfigBrowse::setFcpTimeoutAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigBrowse::fcpTimeout, automatic);
}

std::uint32_t TestConfigBrowse::idleTimeBeforeNextUrl() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigBrowse::idleTimeBeforeNextUrl);
}

bool TestConfigBrowse::idleTimeBeforeNextUrlAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigBrowse::idleTimeBeforeNextUrl);
}

void TestConfigBrowse::setIdleTimeBeforeNextUrl(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigBrowse::idleTimeBeforeNextUrl, value);
}

void TestConfigBrowse::setIdleTimeBeforeNextUrlAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigBrowse::idleTimeBeforeNextUrl,
                                   automatic);
}

std::uint32_t TestConfigBrowse::minTimeBetweenUrlsStarts() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigBrowse::minTimeBetweenUrlsStarts);
}

bool TestConfigBrowse::minTimeBetweenUrlsStartsAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigBrowse::minTimeBetweenUrlsStarts);
}

void TestConfigBrowse::setMinTimeBetweenUrlsStarts(std::uint32_t value) {
    pimpl::store_setting(*this, &pimpl::TestConfigBrowse::minTimeBetweenUrlsStarts, value);
}

void TestConfigBrowse::setMinTimeBetweenUrlsStartsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigBrowse::minTimeBetweenUrlsStarts,
                                   automatic);
}

// The reference shows the list inside the record's data, so it must not be used once that record
// is gone.
const std::vector<std::string>& TestConfigBrowse::urls() const {
    return pimpl::setting_value(*this, &pimpl::TestConfigBrowse::urls);
}

bool TestConfigBrowse::urlsAuto() const {
    return pimpl::setting_automatic(*this, &pimpl::TestConfigBrowse::urls);
}

// Copies the whole list in the given order, duplicates included, without looking at the strings.
// An empty list differs from the untouched default only by its cleared flag.
void TestConfigBrowse::setUrls(const std::vector<std::string>& value) {
    pimpl::store_setting(*this, &pimpl::TestConfigBrowse::urls, value);
}

// Passing true keeps the stored pages and only allows the engine to put others in their place.
void TestConfigBrowse::setUrlsAuto(bool automatic) {
    pimpl::store_setting_automatic(*this, &pimpl::TestConfigBrowse::urls, automatic);
}

}  // namespace zelto
