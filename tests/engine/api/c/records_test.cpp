// Information, test and result records through the C interface: the common
// functions of every family, nested and optional records, lists and maps,
// copies and JSON.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "c_fixture.h"

namespace {

using c_test::EngineOwned;
using c_test::json;
using c_test::Owned;
using c_test::record_from;

// The common functions of one family on data as the engine builds it.
template <class Handle>
void check_family(std::string_view family) {
    // The same body runs for many handle types, so the trace is what tells which family a failed
    // check belongs to.
    SCOPED_TRACE(family);
    EngineOwned<Handle> engine;
    // This text is the yardstick for the rest of the function: the copy must write the same text
    // at first and again after its reset and the refused inputs.
    const std::string defaults = json(engine.handle());
    EXPECT_EQ(defaults.front(), '{') << defaults;
    // The refusal comes from who owns the record and not from the text, because the same empty
    // object is accepted for the copy below.
    EXPECT_FALSE(c_test::from_json(engine.handle(), "{}"));

    // The assertion that follows ends the function on a null copy, before the handle reaches calls
    // that need a record.
    const Owned<Handle> copy(c_test::copy_of(engine.handle()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(static_cast<const void*>(copy.get()), static_cast<const void*>(engine.handle()));
    EXPECT_EQ(json(copy.get()), defaults);
    EXPECT_TRUE(c_test::from_json(copy.get(), "{}"));
    // The four texts fail in different ways: no JSON at all, an array, an object cut off after its
    // key, and a valid JSON null. The last shows that parsing is not enough, as the outermost
    // value has to be an object.
    for (const char* refused : {"not json", "[1]", "{\"a\":", "null"}) {
        EXPECT_FALSE(c_test::from_json(copy.get(), refused)) << refused;
    }
    // The accepted empty object put the copy at its defaults, so equal text here proves that none
    // of the refused inputs changed a field.
    EXPECT_EQ(json(copy.get()), defaults);
}

// The family list calls its macro with two arguments, so Class is taken although the expansion
// does not use it. The semicolon belongs to the macro because the list is expanded directly as the
// test's body.
#define RECORDS_CHECK_FAMILY(family, Class) check_family<zelto_##family>(#family);

TEST(CRecords, EveryFamilyCopiesReadsAndWritesItsJson){ZELTO_C_FAMILIES(RECORDS_CHECK_FAMILY)}
#define RECORDS_FREE_NULL(family, Class) zelto_##family##_free(nullptr);

// There is nothing to assert here: the test passes when the calls return without a crash.
TEST(CRecords, FreeIgnoresNull) {
    ZELTO_C_FAMILIES(RECORDS_FREE_NULL)
    zelto_engine_delegate_free(nullptr);
    zelto_view_container_free(nullptr);
    zelto_event_loop_delegate_free(nullptr);
}

// Reading replaces the record: a refused text leaves the old values, and an accepted one also
// resets the fields it does not name.
TEST(CRecords, FromJsonReplacesTheWholeRecordOrNothing) {
    const auto device = record_from<zelto_device>(
        R"({"os":"Debian GNU/Linux","cpuCores":8,"ram":1024,"zeltoBrand":"ACME"})");
    EXPECT_STREQ(zelto_device_os_get(device.get()), "Debian GNU/Linux");
    EXPECT_EQ(zelto_device_cpu_cores_get(device.get()), 8);
    EXPECT_EQ(zelto_device_ram_get(device.get()), 1024u);
    EXPECT_STREQ(zelto_device_zelto_brand_get(device.get()), "ACME");

    // The text breaks off after a complete "os" member. The check of "os" below would find "other"
    // if members were stored while reading instead of after the whole text was accepted.
    EXPECT_FALSE(zelto_device_from_json(device.get(), R"({"os":"other","cpuCores":)"));
    // This text is well-formed JSON, so the refusal must come from the type of one value, a string
    // where a number belongs.
    EXPECT_FALSE(zelto_device_from_json(device.get(), R"({"cpuCores":"many"})"));
    EXPECT_STREQ(zelto_device_os_get(device.get()), "Debian GNU/Linux");

    // An empty object is a valid record without members. Fields fall back to their defaults, for
    // example 8 cores to 0, and strings become empty text and not null.
    EXPECT_TRUE(zelto_device_from_json(device.get(), "{}"));
    EXPECT_STREQ(zelto_device_os_get(device.get()), "");
    EXPECT_EQ(zelto_device_cpu_cores_get(device.get()), 0);
    EXPECT_STREQ(zelto_device_zelto_brand_get(device.get()), "");
}

// Text that cannot be written as JSON gives the error text, still a
// malloc'd buffer of the caller's.
TEST(CRecords, ARecordThatCannotBeWrittenGivesTheErrorText) {
    // The bytes are set through the C++ data, past the JSON reader, since 0xff and 0xfe cannot
    // occur in valid UTF-8 text.
    EngineOwned<zelto_device> device;
    device.data.os = "\xff\xfe";
    const std::string text = json(device.handle());
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix check; a match gives 0.
    EXPECT_EQ(text.rfind("<error: ", 0), 0u) << text;
    EXPECT_NE(text.find("316"), std::string::npos) << text;
}

TEST(CRecords, AbsentOptionalRecordsAreNull) {
    const auto wired = record_from<zelto_network>(R"({"type":2003,"ipV4":{"available":true}})");
    const auto wireless = record_from<zelto_network>(R"({"type":2001,"wifi":{"ssid":"office"}})");
    const auto browsing = record_from<zelto_test_result>(R"({"browse":{"status":1001}})");
    // Here the speed part is present but holds only a latency phase, which lets the table test an
    // absent part one level down, inside a part that exists.
    const auto latency = record_from<zelto_test>(R"({"speed":{"latency":{"average":12.5}}})");
    const auto idle = record_from<zelto_test>("{}");

    // record, present
    const std::vector<std::tuple<const char*, const void*, bool>> cases = {
        {"wired wifi", zelto_network_wifi_get(wired.get()), false},
        {"wired ip v4", zelto_network_ip_v4_get(wired.get()), true},
        {"wired ip v6", zelto_network_ip_v6_get(wired.get()), false},
        {"wired mobile", zelto_network_mobile_get(wired.get()), false},
        {"wired mobile secondary", zelto_network_mobile_secondary_get(wired.get()), false},
        {"wireless wifi", zelto_network_wifi_get(wireless.get()), true},
        {"browsing speed", zelto_test_result_speed_get(browsing.get()), false},
        {"browsing stream", zelto_test_result_stream_get(browsing.get()), false},
        {"browsing browse", zelto_test_result_browse_get(browsing.get()), true},
        {"browsing share", zelto_test_result_share_get(browsing.get()), false},
        {"browsing location start", zelto_test_result_location_start_get(browsing.get()), false},
        {"browsing environment end", zelto_test_result_environment_end_get(browsing.get()), false},
        {"idle speed", zelto_test_speed_get(idle.get()), false},
        {"idle isp api", zelto_test_isp_api_get(idle.get()), false},
        {"latency speed", zelto_test_speed_get(latency.get()), true},
        {"latency download", zelto_test_speed_download_get(zelto_test_speed_get(latency.get())),
         false},
        {"latency phase", zelto_test_speed_latency_get(zelto_test_speed_get(latency.get())), true},
    };
    // The parts have different types but share the table as untyped pointers, since only null or
    // not null matters in this loop.
    for (const auto& [name, record, present] : cases) {
        EXPECT_EQ(record != nullptr, present) << name;
    }
    // A non-null pointer alone would not show that it leads to the right part, so a value is read
    // through three of the present ones. The result of one getter serves as the record argument of
    // the next.
    EXPECT_STREQ(zelto_network_wifi_ssid_get(zelto_network_wifi_get(wireless.get())), "office");
    EXPECT_EQ(zelto_test_browse_status_get(zelto_test_result_browse_get(browsing.get())), 1001u);
    EXPECT_EQ(zelto_test_speed_latency_average_get(
                  zelto_test_speed_latency_get(zelto_test_speed_get(latency.get()))),
              12.5);

    // The copy of a record keeps its absent parts absent.
    const auto copy = Owned<zelto_network>(zelto_network_copy(wired.get()));
    // A copy that filled in default records would give a pointer here, and a host could no longer
    // tell "not measured" from "measured as default".
    EXPECT_EQ(zelto_network_wifi_get(copy.get()), nullptr);
    EXPECT_NE(zelto_network_ip_v4_get(copy.get()), nullptr);
}

// An index or key outside a list or map gives null, so a host can probe without asking for the
// size first. The lists share one table, the maps are checked by hand below.
TEST(CRecords, ListsAndMapsAnswerNullOutsideThem) {
    const auto info = record_from<zelto_info>(
        R"({"databasesPaths":["/a","/b"],"serversPoolsList":[{"poolId":7},{"poolId":8}],
            "infraCheck":{"alive":false,"messages":{"web":"down"}}})");
    const auto ip = record_from<zelto_network_ip>(R"({"openedPorts":[80,443]})");
    // The servers' statistics are given as an empty list on purpose, for the case where even index
    // 0 lies outside.
    const auto download = record_from<zelto_test_speed_download>(
        R"({"samples":[{"bitrate":1.5}],"serverIdentifiers":["s1"],"serversStats":[]})");
    const auto response = record_from<zelto_test_isp_api_url_resp>(
        R"({"headers":{"Server":"peer","Content-Type":"text/plain"}})");

    // list, size, its last element, the element at the size
    struct ListCase {
        // Printed with a failed check, since the loop below serves six lists.
        const char* name;
        uint32_t size;
        // Kept apart from the size the interface reports, so that a wrong size fails on its own
        // before the element checks rely on it.
        uint32_t expected;
        // The getters return pointers to text, numbers or records. Converted to an untyped pointer
        // they fit one signature, and one loop can test them all for null.
        std::function<const void*(uint32_t)> at;
    };
    // The lambdas hold references to the records above, which stay alive until the end of the test
    // and so outlive the table.
    const std::vector<ListCase> lists = {
        {"paths", zelto_info_databases_paths_size(info.get()), 2,
         [&](uint32_t i) { return zelto_info_databases_paths_get(info.get(), i); }},
        {"pools", zelto_info_servers_pools_list_size(info.get()), 2,
         [&](uint32_t i) { return zelto_info_servers_pools_list_get(info.get(), i); }},
        {"ports", zelto_network_ip_opened_ports_size(ip.get()), 2,
         [&](uint32_t i) { return zelto_network_ip_opened_ports_get(ip.get(), i); }},
        {"samples", zelto_test_speed_download_samples_size(download.get()), 1,
         [&](uint32_t i) { return zelto_test_speed_download_samples_get(download.get(), i); }},
        {"identifiers", zelto_test_speed_download_server_identifiers_size(download.get()), 1,
         [&](uint32_t i) {
             return zelto_test_speed_download_server_identifiers_get(download.get(), i);
         }},
        {"stats", zelto_test_speed_download_servers_stats_size(download.get()), 0,
         [&](uint32_t i) {
             return zelto_test_speed_download_servers_stats_get(download.get(), i);
         }},
    };
    for (const ListCase& list : lists) {
        EXPECT_EQ(list.size, list.expected) << list.name;
        // For the empty list, size - 1 would wrap around to 4294967295, which is no last element,
        // so the check is skipped.
        if (list.size > 0) {
            EXPECT_NE(list.at(list.size - 1), nullptr) << list.name;
        }
        // The size itself is the first index outside. With the two paths, index 1 gives an element
        // and index 2 gives null.
        EXPECT_EQ(list.at(list.size), nullptr) << list.name;
    }
    // The loop tested pointers only. These reads show that index 1 is the second element of the
    // input, so the order is kept.
    EXPECT_STREQ(zelto_info_databases_paths_get(info.get(), 1), "/b");
    EXPECT_EQ(zelto_info_pool_pool_id_get(zelto_info_servers_pools_list_get(info.get(), 1)), 8u);
    // A port comes back by pointer, which leaves null free to mean "no such element"; the number
    // itself is behind the dereference.
    EXPECT_EQ(*zelto_network_ip_opened_ports_get(ip.get(), 1), 443);
    EXPECT_EQ(zelto_test_bitrate_sample_bitrate_get(
                  zelto_test_speed_download_samples_get(download.get(), 0)),
              1.5);

    const zelto_info_infra_check* check = zelto_info_infra_check_get(info.get());
    EXPECT_FALSE(zelto_info_infra_check_alive_get(check));
    EXPECT_EQ(zelto_info_infra_check_messages_size(check), 1u);
    EXPECT_STREQ(zelto_info_infra_check_messages_find(check, "web"), "down");
    // A missing key gives null, unlike a key with empty text, which would give a pointer to an
    // empty string.
    EXPECT_EQ(zelto_info_infra_check_messages_find(check, "dns"), nullptr);
    EXPECT_EQ(zelto_test_isp_api_url_resp_headers_size(response.get()), 2u);
    EXPECT_STREQ(zelto_test_isp_api_url_resp_headers_find(response.get(), "Server"), "peer");
    // Keys are matched exactly, including case: "Server" is found and "server" is not, even though
    // HTTP treats header names as equal in either case.
    EXPECT_EQ(zelto_test_isp_api_url_resp_headers_find(response.get(), "server"), nullptr);
    const auto empty = record_from<zelto_info_infra_check>("{}");
    EXPECT_EQ(zelto_info_infra_check_messages_size(empty.get()), 0u);
}

// A host's list of records takes objects only, at any depth; a long list of
// zeros is refused as a whole instead of becoming as many default records.
TEST(CRecords, AListOfRecordsRefusesElementsThatAreNotObjects) {
    // This single pool is the state that the refused text must leave in place.
    const auto info = record_from<zelto_info>(R"({"serversPoolsList":[{"poolId":7}]})");
    std::string zeros = R"({"serversPoolsList":[0)";
    // The count starts at 1 because the opening text already holds the first zero, which makes
    // 200,000 elements in all.
    for (int i = 1; i < 200'000; ++i) {
        zeros += ",0";
    }
    zeros += "]}";
    EXPECT_FALSE(zelto_info_from_json(info.get(), zeros.c_str()));
    // The next line reads element 0, so a list of another size ends the test here.
    ASSERT_EQ(zelto_info_servers_pools_list_size(info.get()), 1u);
    EXPECT_EQ(zelto_info_pool_pool_id_get(zelto_info_servers_pools_list_get(info.get(), 0)), 7u);

    const auto network = record_from<zelto_network>(R"({"mobile":{"carriers":[{}]}})");
    // The first element is a valid object and the second is not. The size below would be 2 if
    // elements were stored one by one, and 0 if the list were emptied before reading.
    EXPECT_FALSE(zelto_network_from_json(network.get(), R"({"mobile":{"carriers":[{},7]}})"));
    EXPECT_EQ(zelto_network_mobile_carriers_size(zelto_network_mobile_get(network.get())), 1u);
}

// The numbers in the JSON come back unchanged through the C getters, and records without input
// report the default of their enumeration.
TEST(CRecords, EnumerationsCrossAsTheirNumbers) {
    const auto network = record_from<zelto_network>(R"({"type":2001})");
    const auto location = record_from<zelto_location>(R"({"type":3005})");
    const auto result = record_from<zelto_test_result>(R"({"interruptEvent":21100})");
    // These stand for records that nobody filled in. Their enumerations start at 2000, 1000 and
    // 20000, so a host must not take zero as the unset value.
    EngineOwned<zelto_network> default_network;
    EngineOwned<zelto_test_result> default_result;

    // field, number, expected
    const std::vector<std::tuple<const char*, uint32_t, uint32_t>> cases = {
        {"network type", zelto_network_type_get(network.get()), 2001},
        {"default network type", zelto_network_type_get(default_network.handle()), 2000},
        {"location type", zelto_location_type_get(location.get()), 3005},
        {"interrupt event", zelto_test_result_interrupt_event_get(result.get()), 21100},
        {"default status", zelto_test_result_global_status_get(default_result.handle()), 1000},
        {"default interrupt step", zelto_test_result_interrupt_step_get(default_result.handle()),
         20000},
    };
    for (const auto& [field, number, expected] : cases) {
        EXPECT_EQ(number, expected) << field;
    }
}

TEST(CRecords, ACopyIsDeepAndEditableThroughout) {
    const auto device = record_from<zelto_device>(R"({"os":"Debian","uuid":"u-1"})");
    const auto copy = Owned<zelto_device>(zelto_device_copy(device.get()));
    EXPECT_STREQ(zelto_device_os_get(copy.get()), "Debian");
    // This compares the addresses and the line before compares the text: equal words in different
    // buffers mean that the copy owns its strings.
    EXPECT_NE(zelto_device_os_get(copy.get()), zelto_device_os_get(device.get()));
    // Changing the copy is the second proof of depth, as the source must still read "Debian"
    // afterwards.
    ASSERT_TRUE(zelto_device_from_json(copy.get(), R"({"os":"other"})"));
    EXPECT_STREQ(zelto_device_os_get(device.get()), "Debian");

    // Nested records of a copy of read-only data are editable, those of the
    // read-only data are not.
    EngineOwned<zelto_test_result> engine;
    // Both optional parts have to exist first, or the getters would give null and the refusals
    // below would say nothing about read-only data.
    engine.data.speed.emplace().latency.emplace();
    const auto result = Owned<zelto_test_result>(zelto_test_result_copy(engine.handle()));
    // The lambda is generic because the records passed to it have different types; it reports
    // whether the record accepts a new content.
    const auto nested_json = [](auto* record) { return c_test::from_json(record, "{}"); };
    // Being read-only carries over to nested parts, both to a direct one like this and to the
    // latency phase two levels down.
    EXPECT_FALSE(nested_json(zelto_test_result_config_get(engine.handle())));
    EXPECT_FALSE(
        nested_json(zelto_test_speed_latency_get(zelto_test_result_speed_get(engine.handle()))));
    EXPECT_TRUE(nested_json(zelto_test_result_config_get(result.get())));
    EXPECT_TRUE(nested_json(zelto_test_result_device_get(result.get())));
    EXPECT_TRUE(
        nested_json(zelto_test_speed_latency_get(zelto_test_result_speed_get(result.get()))));
    // The value is written through one getter call and read through another, so the pointer must
    // lead into the result itself and not to a temporary.
    zelto_test_config_type_set(zelto_test_result_config_get(result.get()), 3);
    EXPECT_EQ(zelto_test_config_type_get(zelto_test_result_config_get(result.get())), 3u);
}

// The sample mixes plain fields, nested records, lists of numbers, texts and records, so that a
// part lost in either direction shows up.
TEST(CRecords, AResultReadBackFromItsJsonGivesTheSameJson) {
    const auto result = record_from<zelto_test_result>(R"({
        "resultId":42,"resultKey":"k-1","globalStatus":1001,"score":900,
        "speed":{"status":1001,"latency":{"average":11.5,"samples":[{"latency":11.0,"status":1001},
                 {"latency":12.0,"status":1001}],"serverIdentifiers":["peer-1"]}},
        "networkStart":{"type":2003,"ipV4":{"openedPorts":[443]}},
        "countryStats":[{"isp":"ISP","samples":3}],
        "config":{"type":3,"typeAuto":false}})");
    const std::string text = json(result.get());
    // The copy already holds the same data when the text is read into it, so the lists must be
    // replaced and not extended: the two latency samples stay two and do not become four.
    const auto copy = Owned<zelto_test_result>(zelto_test_result_copy(result.get()));
    ASSERT_TRUE(zelto_test_result_from_json(copy.get(), text.c_str()));
    EXPECT_EQ(json(copy.get()), text);
    // Equal text alone would also result if the first reading had dropped a field, since neither
    // text would then hold it. These checks tie the record to the values in the input.
    EXPECT_EQ(zelto_test_result_result_id_get(copy.get()), 42u);
    EXPECT_STREQ(zelto_test_result_result_key_get(copy.get()), "k-1");
    EXPECT_EQ(zelto_test_speed_latency_samples_size(
                  zelto_test_speed_latency_get(zelto_test_result_speed_get(copy.get()))),
              2u);
    EXPECT_STREQ(zelto_test_result_stat_isp_get(zelto_test_result_country_stats_get(copy.get(), 0)),
                 "ISP");
}

}  // namespace
