// zelto::pimpl::Info, zelto::pimpl::InfoApp and zelto::pimpl::InfoInfraCheck:
// the data of the engine information records and their field lists. Info
// holds its app, infrastructure check and pools by value, each with its own
// editable flag.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/api/info/info.h"
#include "engine/api/info/info_pool_data.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_data.h"
#include "engine/api/test_type.h"

namespace zelto::pimpl {

// Info below stores one by value, so this struct must be complete before it, as must
// InfoInfraCheck and InfoPool.
struct InfoApp {
    std::string appPlatform;
    std::string appVersion;
    std::string appVersionShort;
    std::string engineVersion;
    std::string engineVersionShort;
    // Not listed in record_fields(), but it does count in the comparison below.
    bool editable = false;

    friend bool operator==(const InfoApp&, const InfoApp&) = default;
};

// The overloads in this file share one name and differ only in their tag type, which picks the
// right list for each struct.
constexpr auto record_fields(std::type_identity<InfoApp>) {
    return std::tuple{
        field("appPlatform", &InfoApp::appPlatform),
        field("appVersion", &InfoApp::appVersion),
        field("appVersionShort", &InfoApp::appVersionShort),
        field("engineVersion", &InfoApp::engineVersion),
        field("engineVersionShort", &InfoApp::engineVersionShort),
    };
}

template <>
struct record_data<zelto::InfoApp> {
    using type = InfoApp;
};

struct InfoInfraCheck {
    // Unlike the other flags here it starts true, so an untouched record does not read as an
    // outage.
    bool alive = true;
    // Being a std::map, it yields the messages sorted by key, not in the order in which they were
    // added, and holds one text per key.
    std::map<std::string, std::string> messages;
    bool editable = false;

    friend bool operator==(const InfoInfraCheck&, const InfoInfraCheck&) = default;
};

constexpr auto record_fields(std::type_identity<InfoInfraCheck>) {
    return std::tuple{
        field("alive", &InfoInfraCheck::alive),
        field("messages", &InfoInfraCheck::messages),
    };
}

template <>
struct record_data<zelto::InfoInfraCheck> {
    using type = InfoInfraCheck;
};

// Copying an Info copies its app, pools and check in full, since nothing here is shared through a
// pointer.
struct Info {
    InfoApp app;
    bool hniUpdating = false;
    double hniUpdatingProgress = 0;
    std::vector<std::string> databasesPaths;
    // Replacing or growing this vector destroys or moves its pools, which leaves views from
    // Info::serversPoolsList() pointing at dead objects.
    std::vector<InfoPool> serversPoolsList;
    bool testsActive = false;
    std::uint32_t testsTotal = 0;
    // An index, not a count: during the last of testsTotal runs it is testsTotal - 1.
    std::uint32_t testsCurrentIndex = 0;
    TestType nextTestType = TestType::None;
    std::string scenarioMetadata;
    bool queueFlushing = false;
    std::uint32_t queueSize = 0;
    InfoInfraCheck infraCheck;
    bool editable = false;

    // Nested records are compared with their own operators, so two Infos that differ only in
    // app.editable are unequal.
    friend bool operator==(const Info&, const Info&) = default;
};

// The app and infraCheck entries are records themselves, with their own record_fields() lists, so
// code that walks this list has to descend into them.
constexpr auto record_fields(std::type_identity<Info>) {
    return std::tuple{
        field("app", &Info::app),
        field("hniUpdating", &Info::hniUpdating),
        field("hniUpdatingProgress", &Info::hniUpdatingProgress),
        field("databasesPaths", &Info::databasesPaths),
        field("serversPoolsList", &Info::serversPoolsList),
        field("testsActive", &Info::testsActive),
        field("testsTotal", &Info::testsTotal),
        field("testsCurrentIndex", &Info::testsCurrentIndex),
        field("nextTestType", &Info::nextTestType),
        field("scenarioMetadata", &Info::scenarioMetadata),
        field("queueFlushing", &Info::queueFlushing),
        field("queueSize", &Info::queueSize),
        field("infraCheck", &Info::infraCheck),
    };
}

template <>
struct record_data<zelto::Info> {
    using type = Info;
};

}  // namespace zelto::pimpl
