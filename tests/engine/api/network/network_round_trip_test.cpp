// Every network record written with every field away from its default, read
// back and compared: a field missing from a list, a key spelt differently on
// the two sides or a width that loses bits shows as a difference.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/api/network/network.h"
#include "engine/api/network/network_data.h"
#include "engine/api/record/field_list.h"
#include "engine/api/record/record_access.h"
#include "network_samples.h"

namespace {

namespace pimpl = zelto::pimpl;
using namespace network_samples;

// Fills a sample for seven network record classes, checks that its listed fields differ from their
// defaults, writes it as JSON through a view and reads the text into a fresh record. The sample_of
// overloads take an empty tag because C++ cannot pick an overload by return type; the typed test
// passes the tag of its data type. expect_every_field_set and expect_member_set call each other to
// walk nested records, optionals and lists, carrying a path that names the field in a failure.
pimpl::Network sample_of(std::type_identity<pimpl::Network>) {
    return sample_network();
}
pimpl::NetworkIp sample_of(std::type_identity<pimpl::NetworkIp>) {
    return sample_ip(80);
}
pimpl::NetworkWifi sample_of(std::type_identity<pimpl::NetworkWifi>) {
    return sample_wifi();
}
pimpl::NetworkMobile sample_of(std::type_identity<pimpl::NetworkMobile>) {
    return sample_mobile("Op");
}
pimpl::NetworkMobileCarrier sample_of(std::type_identity<pimpl::NetworkMobileCarrier>) {
    return sample_carrier(3);
}
pimpl::NetworkMobileCell sample_of(std::type_identity<pimpl::NetworkMobileCell>) {
    return sample_cell(3);
}
pimpl::NetworkMobileSignal sample_of(std::type_identity<pimpl::NetworkMobileSignal>) {
    return sample_signal(3);
}

// A sample only proves the round trip for the fields it sets: every field, at
// every depth, must differ from the default (optionals present, lists filled).
template <pimpl::ListedRecord D>
void expect_every_field_set(const D& sample, const std::string& path);

// The kind of member picks the branch at compile time. Only the plain-value branch uses the
// fallback; nested records build their own defaults one level down.
template <class Member>
void expect_member_set(const Member& value, const Member& fallback, const std::string& path) {
    if constexpr (pimpl::ListedRecord<Member>) {
        expect_every_field_set(value, path);
    } else if constexpr (pimpl::detail::is_optional<Member>::value) {
        // A fatal assertion leaves this function only, so the empty optional is not dereferenced
        // and the walk goes on with the next field.
        ASSERT_TRUE(value.has_value()) << path;
        expect_every_field_set(*value, path);
    } else if constexpr (pimpl::detail::is_vector<Member>::value) {
        ASSERT_FALSE(value.empty()) << path;
        // Lists of plain values, such as openedPorts, need only be filled; lists of records are
        // checked element by element.
        if constexpr (pimpl::ListedRecord<typename Member::value_type>) {
            for (const auto& element : value) {
                expect_every_field_set(element, path + "[]");
            }
        }
    } else {
        EXPECT_NE(value, fallback) << path;
    }
}

template <pimpl::ListedRecord D>
void expect_every_field_set(const D& sample, const std::string& path) {
    const D defaults;
    pimpl::for_each_field<D>([&](const auto& field) {
        expect_member_set(field.of(sample), field.of(defaults),
                          path + "." + std::string(field.key));
    });
}

template <class R>
class NetworkRoundTripTest : public testing::Test {};

using NetworkRecords = testing::Types<zelto::Network, zelto::NetworkIp, zelto::NetworkWifi,
                                      zelto::NetworkMobile, zelto::NetworkMobileCarrier,
                                      zelto::NetworkMobileCell, zelto::NetworkMobileSignal>;
TYPED_TEST_SUITE(NetworkRoundTripTest, NetworkRecords);

TYPED_TEST(NetworkRoundTripTest, ReadsBackEveryFieldItWrote) {
    using D = pimpl::record_data_t<TypeParam>;
    D sample = sample_of(std::type_identity<D>{});
    expect_every_field_set(sample, "record");

    // The view points at the local sample, which must outlive it. A failed write comes back as
    // text starting with "<error", hence the next check.
    const std::string text = TypeParam(&sample).toJson();
    ASSERT_FALSE(text.starts_with("<error")) << text;

    TypeParam read;
    ASSERT_TRUE(read.fromJson(text)) << text;
    // Reading leaves the new record editable at every level while the sample's flags are false, so
    // they are raised before the two are compared.
    pimpl::set_editable(sample, true);
    EXPECT_TRUE(pimpl::data_of(read) == sample) << text;
    EXPECT_EQ(read.toJson(), text);
}

TEST(NetworkRoundTripTest, TextKeepsUtf8AndNegativeNumbersAsTheyAre) {
    const pimpl::NetworkWifi wifi = sample_wifi();
    const std::string text = zelto::NetworkWifi(&wifi).toJson();
    // Keys come out sorted, not in the order sample_wifi sets them.
    EXPECT_EQ(text, R"({"bssid":"00:1a:2b:3c:4d:5e","frequency":5180,"signalLevel":76,)"
                    R"("signalRssi":-72,"ssid":"Café ☕","standard":"802_11ax"})");
}

}  // namespace
