// zelto::Info, zelto::InfoApp and zelto::InfoInfraCheck: getters over their
// data and the record pattern.
#include "engine/api/info/info.h"

#include "engine/api/info/info_data.h"
#include "engine/api/record/record_access.h"
#include "engine/api/record/record_impl.h"

namespace zelto {

// All three records declared extern in info.h are instantiated here; a further record in that
// header needs its own line.
template class Record<InfoApp>;
template class Record<InfoInfraCheck>;
template class Record<Info>;
// The public classes are bare handles the size of one shared_ptr. State added to them would break
// these checks, so it goes into the pimpl structs.
static_assert(sizeof(InfoApp) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(InfoInfraCheck) == sizeof(std::shared_ptr<void>));
static_assert(sizeof(Info) == sizeof(std::shared_ptr<void>));

const std::string& InfoApp::appPlatform() const {
    return pimpl::data_of(*this).appPlatform;
}

const std::string& InfoApp::appVersion() const {
    return pimpl::data_of(*this).appVersion;
}

const std::string& InfoApp::appVersionShort() const {
    return pimpl::data_of(*this).appVersionShort;
}

const std::string& InfoApp::engineVersion() const {
    return pimpl::data_of(*this).engineVersion;
}

const std::string& InfoApp::engineVersionShort() const {
    return pimpl::data_of(*this).engineVersionShort;
}

// The data starts out true, so true alone does not prove that a check has taken place.
bool InfoInfraCheck::alive() const {
    return pimpl::data_of(*this).alive;
}

const std::map<std::string, std::string>& InfoInfraCheck::messages() const {
    return pimpl::data_of(*this).messages;
}

// Returns a new handle by value, yet the data behind it stays inside this Info. view_of() receives
// only the member, not the handle that owns it, so do not count on the view to keep that data
// alive.
InfoApp Info::app() const {
    return pimpl::view_of<InfoApp>(pimpl::data_of(*this).app);
}

bool Info::hniUpdating() const {
    return pimpl::data_of(*this).hniUpdating;
}

double Info::hniUpdatingProgress() const {
    return pimpl::data_of(*this).hniUpdatingProgress;
}

const std::vector<std::string>& Info::databasesPaths() const {
    return pimpl::data_of(*this).databasesPaths;
}

// Call it once and loop over the stored result: begin() and end() taken from two separate calls
// belong to different vectors.
std::vector<InfoPool> Info::serversPoolsList() const {
    return pimpl::views_of<InfoPool>(pimpl::data_of(*this).serversPoolsList);
}

bool Info::testsActive() const {
    return pimpl::data_of(*this).testsActive;
}

std::uint32_t Info::testsTotal() const {
    return pimpl::data_of(*this).testsTotal;
}

// In a series of 3 runs it goes 0, 1, 2, so a display counting from one must add 1. Zero is also
// the default, so check testsActive() before reading it as the first run.
std::uint32_t Info::testsCurrentIndex() const {
    return pimpl::data_of(*this).testsCurrentIndex;
}

// May hold a number that matches no enumerator, so a switch over it needs a default branch.
TestType Info::nextTestType() const {
    return pimpl::data_of(*this).nextTestType;
}

const std::string& Info::scenarioMetadata() const {
    return pimpl::data_of(*this).scenarioMetadata;
}

bool Info::queueFlushing() const {
    return pimpl::data_of(*this).queueFlushing;
}

std::uint32_t Info::queueSize() const {
    return pimpl::data_of(*this).queueSize;
}

// A view under the same lifetime rule as app().
InfoInfraCheck Info::infraCheck() const {
    return pimpl::view_of<InfoInfraCheck>(pimpl::data_of(*this).infraCheck);
}

}  // namespace zelto
