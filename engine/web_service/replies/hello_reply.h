// web_service::hello::Response: the reply to "hello", with its blocks: the
// application state, the signed-in user's account, the provider and position
// of the connection, the terminal identity and the consent texts.
//
// The engine acts on two blocks: a present "Terminal" replaces the device's
// brand, model and hashtag; a present "GeoIP" becomes the engine's location
// (note the spelling: the netInfo reply says "GeoIp").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/web_service/replies/isp_blocks.h"
#include "engine/web_service/replies/reply_record.h"

namespace web_service {

// Each member is optional, so a block that says nothing about updates is still a valid value.
struct Application : ReplyRecord {
    std::optional<std::string> newAppVersion;
    std::optional<std::string> loadingScreenUpdateUrl;
    // Has three states: absent, false and true. Testing the optional alone only tells whether the
    // member was present, so a present false needs the value itself to be looked at.
    std::optional<bool> needHniUpdate;
};

// The strings are the names in the JSON reply and the pointers are the members they fill. A C++
// member can be renamed freely, while changing a string changes what is read from the service.
constexpr auto reply_fields(std::type_identity<Application>) {
    using R = Application;
    return std::tuple{
        field("NewAppVersion", &R::newAppVersion),
        field("LoadingScreenUpdateUrl", &R::loadingScreenUpdateUrl),
        field("NeedHniUpdate", &R::needHniUpdate),
    };
}

// Test counters of the user; the OnDevice ones count this device only.
struct UserStats : ReplyRecord {
    std::uint32_t tests = 0;
    std::uint32_t testsFull = 0;
    std::uint32_t testsSpeed = 0;
    std::uint32_t testsBrowse = 0;
    std::uint32_t testsStream = 0;
    std::uint32_t testsOnDevice = 0;
    std::uint32_t testsOnDeviceFull = 0;
    std::uint32_t testsOnDeviceSpeed = 0;
    std::uint32_t testsOnDeviceBrowse = 0;
    std::uint32_t testsOnDeviceStream = 0;
    // Unlike the ten counters above, this one can be absent, which is not the same as a count of
    // 0.
    std::optional<std::uint32_t> signalStrengthsOnDevice;
};

// Ten of these members share one type, so two swapped pointers would still compile and put the
// counts in the wrong members. Check each name against its member when editing.
constexpr auto reply_fields(std::type_identity<UserStats>) {
    using R = UserStats;
    return std::tuple{
        field("Tests", &R::tests),
        field("TestsFull", &R::testsFull),
        field("TestsSpeed", &R::testsSpeed),
        field("TestsBrowse", &R::testsBrowse),
        field("TestsStream", &R::testsStream),
        field("TestsOnDevice", &R::testsOnDevice),
        field("TestsOnDeviceFull", &R::testsOnDeviceFull),
        field("TestsOnDeviceSpeed", &R::testsOnDeviceSpeed),
        field("TestsOnDeviceBrowse", &R::testsOnDeviceBrowse),
        field("TestsOnDeviceStream", &R::testsOnDeviceStream),
        field("SignalStrengthsOnDevice", &R::signalStrengthsOnDevice),
    };
}

// What the "Customer" member of a UserDeviceEntry holds.
struct UserDevice : ReplyRecord {
    std::uint32_t id = 0;
    std::string name;
    bool linked = false;
    // Kept as the text of the reply; it is not parsed into a time here.
    std::string linkedSince;
    bool reassign = false;
};

constexpr auto reply_fields(std::type_identity<UserDevice>) {
    using R = UserDevice;
    return std::tuple{
        field("Id", &R::id),
        field("Name", &R::name),
        field("Linked", &R::linked),
        field("LinkedSince", &R::linkedSince),
        field("Reassign", &R::reassign),
    };
}

// Has an id of its own beside the one inside customer, so device->id and device->customer->id are
// separate members. The second can be reached only after checking that customer is present.
struct UserDeviceEntry : ReplyRecord {
    std::uint32_t id = 0;
    std::optional<UserDevice> customer;
};

constexpr auto reply_fields(std::type_identity<UserDeviceEntry>) {
    using R = UserDeviceEntry;
    return std::tuple{
        field("Id", &R::id),
        field("Customer", &R::customer),
    };
}

// The account part of the hello reply. The counters in stats are held by value and read 0 until
// filled, while device may be absent as a whole.
struct User : ReplyRecord {
    std::uint32_t id = 0;
    std::string name;
    std::string email;
    bool stayInformed = false;
    std::string timezone;
    std::string avatarUrl;
    UserStats stats;
    std::optional<UserDeviceEntry> device;
};

// The identifier is spelled "ID" here but "Id" in the two device records, and the avatar name ends
// in "URL"; keep these spellings as they are.
constexpr auto reply_fields(std::type_identity<User>) {
    using R = User;
    return std::tuple{
        field("ID", &R::id),
        field("Name", &R::name),
        field("Email", &R::email),
        field("StayInformed", &R::stayInformed),
        field("Timezone", &R::timezone),
        field("AvatarURL", &R::avatarUrl),
        field("Stats", &R::stats),
        field("Device", &R::device),
    };
}

// Whether the service sent an identity is told by the optional around this record in
// hello::Response; the members are plain texts and cannot tell absent from empty.
struct Terminal : ReplyRecord {
    std::string manufacturer;
    std::string name;
    std::string code;
    std::string hashtag;
};

constexpr auto reply_fields(std::type_identity<Terminal>) {
    using R = Terminal;
    return std::tuple{
        field("Manufacturer", &R::manufacturer),
        field("Name", &R::name),
        field("Code", &R::code),
        field("Hashtag", &R::hashtag),
    };
}

// The consent wording for one locale. The long text has two members, text and textUrl, and the
// three button labels are separate, so code that shows them has to choose which to use.
struct ConsentLocale : ReplyRecord {
    std::string locale;
    std::string title;
    std::string text;
    std::string textUrl;
    std::string textShort;
    std::string button;
    std::string buttonAccept;
    std::string buttonDecline;
};

constexpr auto reply_fields(std::type_identity<ConsentLocale>) {
    using R = ConsentLocale;
    return std::tuple{
        field("Locale", &R::locale),
        field("Title", &R::title),
        field("Text", &R::text),
        field("TextURL", &R::textUrl),
        field("TextShort", &R::textShort),
        field("Button", &R::button),
        field("ButtonAccept", &R::buttonAccept),
        field("ButtonDecline", &R::buttonDecline),
    };
}

struct ConsentLayer : ReplyRecord {
    std::string code;
    std::uint32_t version = 0;
    // Two separate periods, both counted in days: a value of 30 is 2,592,000 seconds, which still
    // fits 32 bits.
    std::uint32_t expiryDays = 0;
    std::uint32_t declineExpiryDays = 0;
    // May be empty, and nothing here keeps a locale from appearing twice, so a lookup by locale
    // has to cope with no match and with several.
    std::vector<ConsentLocale> locales;
};

constexpr auto reply_fields(std::type_identity<ConsentLayer>) {
    using R = ConsentLayer;
    return std::tuple{
        field("Code", &R::code),
        field("Version", &R::version),
        field("ExpiryDays", &R::expiryDays),
        field("DeclineExpiryDays", &R::declineExpiryDays),
        field("Locales", &R::locales),
    };
}

namespace hello {

// The blocks held by value, application and isp, exist with default contents even before reading.
// The five optional members have to be tested before use.
struct Response : ReplyRecord {
    Application application;
    std::optional<User> user;
    // These ids have 64 bits, while the other ids in this header have 32. Narrowing one could hit
    // the wrong result: 4,294,967,297 would become 1. An absent list also stays distinct from an
    // empty one.
    std::optional<std::vector<std::uint64_t>> deleteFromHistory;  // stored result ids
    Isp isp;
    std::optional<GeoIp> geoIp;
    std::optional<Terminal> terminal;
    std::optional<ConsentLayer> consentLayer;
    std::string dateTime;
};

// Stands in the hello namespace beside its Response, since other replies have a record of the same
// name and argument-dependent lookup searches the namespace of the record.
constexpr auto reply_fields(std::type_identity<Response>) {
    using R = Response;
    return std::tuple{
        field("Application", &R::application),
        field("User", &R::user),
        field("DeleteFromHistory", &R::deleteFromHistory),
        field("ISP", &R::isp),
        field("GeoIP", &R::geoIp),
        field("Terminal", &R::terminal),
        field("ConsentLayer", &R::consentLayer),
        field("DateTime", &R::dateTime),
    };
}

}  // namespace hello

}  // namespace web_service
