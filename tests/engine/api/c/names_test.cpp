// The family lists of the C interface against the records' own field lists:
// every field of every record has its line, in order, named after the class
// getter in snake case, and every function a line promises exists under its
// name in the library a host links.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/api/c/c_records.h"
#include "engine/api/c/zelto.h"
#include "engine/api/record/field_list.h"

namespace {

// Every capital becomes an underscore and its small letter, and everything else is copied:
// "cpuCores" gives "cpu_cores", "ipV6" gives "ip_v6". A leading capital leaves a leading
// underscore, and capitals in a row are split one by one.
std::string snake_case(std::string_view camel) {
    std::string snake;
    for (const char c : camel) {
        // The cast matters: std::isupper is undefined for a negative value other than EOF, which a
        // plain char can hold.
        if (std::isupper(static_cast<unsigned char>(c))) {
            snake += '_';
            snake += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            snake += c;
        }
    }
    return snake;
}

// One line of a family list as text. The views point at string literals made by the macros below,
// so they stay valid for the whole run.
struct ListedField {
    std::string_view kind;
    std::string_view family;
    std::string_view field;
    std::string_view member;
};

// `keys` comes from the record itself, not from the C lists, which makes it the independent side
// of the comparison.
struct ListedFamily {
    std::string_view family;
    std::string_view record_class;
    std::vector<std::string> keys;  // the record's field list, in order
};

struct ListedFunction {
    std::string_view name;
    const void* address;
};

template <class Data>
std::vector<std::string> field_keys() {
    std::vector<std::string> keys;
    // Visits the fields in the order of the record's own list, and that order is part of what the
    // test compares.
    zelto::pimpl::for_each_field<Data>([&](const auto& field) { keys.emplace_back(field.key); });
    return keys;
}

// Two steps, because # doesn't expand its argument. The outer macro expands ZELTO_C_NAME(...) to
// the function's name first; used directly, # would give the text of the macro call.
#define NAMES_TEXT(x) NAMES_TEXT_OF(x)
#define NAMES_TEXT_OF(x) #x
// Makes one initialiser with its trailing comma, so entries can simply follow each other. Taking
// the address also means that a name without a declaration fails to compile and one without a
// definition fails to link.
#define NAMES_FUNCTION(name) {NAMES_TEXT(name), reinterpret_cast<const void*>(&name)},
#define NAMES_VERB(family, field, verb) NAMES_FUNCTION(ZELTO_C_NAME(family, field, verb))

#define NAMES_AUTO(f, x) NAMES_VERB(f, x, auto_get) NAMES_VERB(f, x, auto_set)
#define NAMES_LIST(f, x) NAMES_VERB(f, x, size) NAMES_VERB(f, x, get)
// Seven functions for a list the host can edit: size, get, append, set, erase, auto_get and
// auto_set.
#define NAMES_EDITABLE_LIST(f, x) \
    NAMES_LIST(f, x)              \
    NAMES_VERB(f, x, append) NAMES_VERB(f, x, set) NAMES_VERB(f, x, erase) NAMES_AUTO(f, x)
// There is one such macro for each kind of field, naming the verbs that kind promises. A kind used
// in a family list without its macro here does not compile.
#define NAMES_VERBS_VALUE(f, x) NAMES_VERB(f, x, get)
#define NAMES_VERBS_ENUM(f, x) NAMES_VERB(f, x, get)
#define NAMES_VERBS_TEXT(f, x) NAMES_VERB(f, x, get)
#define NAMES_VERBS_RECORD(f, x) NAMES_VERB(f, x, get)
#define NAMES_VERBS_OPTIONAL(f, x) NAMES_VERB(f, x, get)
#define NAMES_VERBS_TEXT_LIST(f, x) NAMES_LIST(f, x)
#define NAMES_VERBS_VALUE_LIST(f, x) NAMES_LIST(f, x)
#define NAMES_VERBS_RECORD_LIST(f, x) NAMES_LIST(f, x)
// A map is read by key: it has find in place of get.
#define NAMES_VERBS_MAP(f, x) NAMES_VERB(f, x, size) NAMES_VERB(f, x, find)
#define NAMES_VERBS_SETTING(f, x) NAMES_VERB(f, x, get) NAMES_VERB(f, x, set) NAMES_AUTO(f, x)
#define NAMES_VERBS_SETTING_ENUM(f, x) NAMES_VERBS_SETTING(f, x)
#define NAMES_VERBS_SETTING_TEXT(f, x) NAMES_VERBS_SETTING(f, x)
#define NAMES_VERBS_SETTING_LIST(f, x) NAMES_EDITABLE_LIST(f, x)
#define NAMES_VERBS_SETTING_ENUM_LIST(f, x) NAMES_EDITABLE_LIST(f, x)
#define NAMES_VERBS_SETTING_TEXT_LIST(f, x) NAMES_EDITABLE_LIST(f, x)
// A part can be read and replaced as a whole but has no auto_get or auto_set, unlike a setting.
#define NAMES_VERBS_PART(f, x) NAMES_VERB(f, x, get) NAMES_VERB(f, x, set)

#define NAMES_FIELD(kind, family, field, member, type) {#kind, #family, #field, #member},
// Pastes the kind onto NAMES_VERBS_ to pick the verbs; member and type play no role in a
// function's name.
#define NAMES_FIELD_FUNCTIONS(kind, family, field, member, type) NAMES_VERBS_##kind(family, field)
#define NAMES_FAMILY(family, Class) \
    {#family, #Class, field_keys<zelto::c_api::data_t<zelto_##family>>()},
// The family's field list takes a macro and applies it to each of its lines. The same list thus
// yields the text entries here and the function entries below.
#define NAMES_FAMILY_FIELDS(family, Class) ZELTO_C_FIELDS_##family(NAMES_FIELD)
#define NAMES_FAMILY_FUNCTIONS(family, Class) \
    NAMES_FUNCTION(zelto_##family##_copy)     \
    NAMES_FUNCTION(zelto_##family##_free)     \
    NAMES_FUNCTION(zelto_##family##_to_json)  \
    NAMES_FUNCTION(zelto_##family##_from_json) ZELTO_C_FIELDS_##family(NAMES_FIELD_FUNCTIONS)

// Built at the first call and kept, so the tests share one vector.
const std::vector<ListedFamily>& listed_families() {
    static const std::vector<ListedFamily> families = {ZELTO_C_FAMILIES(NAMES_FAMILY)};
    return families;
}

// All families in one flat list; a line's `family` tells which one it belongs to.
const std::vector<ListedField>& listed_fields() {
    static const std::vector<ListedField> fields = {ZELTO_C_FAMILIES(NAMES_FAMILY_FIELDS)};
    return fields;
}

// Every function of the interface, with the address the linker gave its name.
const std::vector<ListedFunction>& listed_functions() {
    // The families' functions come from the lists, the rest are written out by hand. A new
    // function outside the families must be added here, or neither the duplicate check nor the
    // export check will see it.
    static const std::vector<ListedFunction> functions = {
        ZELTO_C_FAMILIES(NAMES_FAMILY_FUNCTIONS)
        // clang-format off
        NAMES_FUNCTION(zelto_test_config_new)
        NAMES_FUNCTION(zelto_engine_instance)
        NAMES_FUNCTION(zelto_set_persistent_storage_path)
        NAMES_FUNCTION(zelto_engine_set_delegate)
        NAMES_FUNCTION(zelto_engine_get_delegate)
        NAMES_FUNCTION(zelto_engine_start)
        NAMES_FUNCTION(zelto_engine_stop)
        NAMES_FUNCTION(zelto_engine_start_tests)
        NAMES_FUNCTION(zelto_engine_stop_tests)
        NAMES_FUNCTION(zelto_engine_flush_results_queue)
        NAMES_FUNCTION(zelto_engine_refresh_servers_pools_list)
        NAMES_FUNCTION(zelto_engine_set_location)
        NAMES_FUNCTION(zelto_engine_is_active)
        NAMES_FUNCTION(zelto_engine_error_code)
        NAMES_FUNCTION(zelto_engine_event_name)
        NAMES_FUNCTION(zelto_engine_get_info)
        NAMES_FUNCTION(zelto_engine_get_device)
        NAMES_FUNCTION(zelto_engine_get_network)
        NAMES_FUNCTION(zelto_engine_get_location)
        NAMES_FUNCTION(zelto_engine_get_test)
        NAMES_FUNCTION(zelto_engine_get_last_result)
        NAMES_FUNCTION(zelto_engine_delegate_new)
        NAMES_FUNCTION(zelto_engine_delegate_free)
        NAMES_FUNCTION(zelto_delegate_set_browse_view_container_cb)
        NAMES_FUNCTION(zelto_delegate_set_stream_view_container_cb)
        NAMES_FUNCTION(zelto_delegate_set_event_handler_cb)
        NAMES_FUNCTION(zelto_view_container_new)
        NAMES_FUNCTION(zelto_view_container_free)
        NAMES_FUNCTION(zelto_event_loop_delegate_new)
        NAMES_FUNCTION(zelto_socket_less_event_loop_delegate_new)
        NAMES_FUNCTION(zelto_event_loop_delegate_free)
        NAMES_FUNCTION(zelto_event_loop_delegate_set_timer_callback)
        NAMES_FUNCTION(zelto_event_loop_delegate_set_queued_task_callback)
        NAMES_FUNCTION(zelto_event_loop_delegate_set_socket_watcher_callback)
        NAMES_FUNCTION(zelto_run_queued_task)
        NAMES_FUNCTION(zelto_cancel_queued_task)
        NAMES_FUNCTION(zelto_timer_on_timeout)
        NAMES_FUNCTION(zelto_timer_get_interval)
        NAMES_FUNCTION(zelto_timer_is_single_shot)
        NAMES_FUNCTION(zelto_socket_watcher_get_fd)
        NAMES_FUNCTION(zelto_socket_watcher_get_events)
        NAMES_FUNCTION(zelto_socket_watcher_on_events)
        // clang-format on
    };
    return functions;
}

TEST(CNames, EveryFieldOfEveryRecordHasItsLineInFieldOrder) {
    for (const ListedFamily& family : listed_families()) {
        SCOPED_TRACE(family.family);
        // substr(1) drops the underscore left by the leading capital: "TestConfig" becomes
        // "_test_config" and then "test_config".
        EXPECT_EQ(family.family, snake_case(family.record_class).substr(1));
        std::vector<std::string> members;
        // Filtering keeps the order of the list, so comparing the two vectors finds a missing, an
        // extra and a misplaced field alike.
        for (const ListedField& line : listed_fields()) {
            if (line.family == family.family) {
                members.emplace_back(line.member);
            }
        }
        EXPECT_EQ(members, family.keys);
    }
    // The loop checks only families that are listed, so a family dropped from the list would go
    // unnoticed without this count.
    EXPECT_EQ(listed_families().size(), 42u);
}

TEST(CNames, FieldsAreTheGettersInSnakeCase) {
    for (const ListedField& line : listed_fields()) {
        SCOPED_TRACE(std::string(line.family) + " " + std::string(line.member));
        // `field` is written by hand in the list beside `member`; this ties the two together.
        EXPECT_EQ(line.field, snake_case(line.member));
    }
}

// The names a host is told about, spelled as the class API spells its getters.
TEST(CNames, NamedFunctionsAreListed) {
    // Written out in full instead of built by the macros, so a mistake in how the names are put
    // together can't hide on both sides.
    const std::vector<std::string_view> named = {
        "zelto_device_cpu_cores_get",
        "zelto_network_ip_v6_get",
        "zelto_device_zelto_brand_get",
        "zelto_network_mobile_carrier_registred_get",
        "zelto_network_wifi_get",
        "zelto_test_config_speed_download_get",
        "zelto_test_config_get",
        "zelto_test_result_share_get",
        "zelto_info_infra_check_messages_find",
        "zelto_test_isp_api_url_resp_headers_size",
        "zelto_test_config_browse_urls_append",
        "zelto_test_config_stream_resolutions_erase",
        "zelto_test_config_type_auto_set",
        "zelto_test_config_speed_set",
    };
    std::set<std::string_view> names;
    for (const ListedFunction& function : listed_functions()) {
        EXPECT_NE(function.address, nullptr) << function.name;
        // Family and field are joined by an underscore, so two pairs can give one name: `test`
        // with `config_type` reads the same as `test_config` with `type`. insert() reports such a
        // repeat through `second`.
        EXPECT_TRUE(names.insert(function.name).second) << function.name << " twice";
    }
    for (const std::string_view name : named) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
}

// The shared library exports every function (the engine's own symbols are
// hidden unless marked).
TEST(CNames, TheLibraryExportsEveryFunction) {
    // -D reads the dynamic symbols, the ones a host can link to, and --defined-only leaves out
    // those the library merely imports.
    const std::string command = std::string("nm -D --defined-only ") + ZELTO_ENGINE_LIBRARY;
    // pclose as the deleter closes the pipe on every way out, including the early return of a
    // failed ASSERT; it is not called for a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_NE(pipe, nullptr);
    // std::less<> lets contains() take a string_view without building a string for each lookup.
    std::set<std::string, std::less<>> exported;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe.get()) != nullptr) {
        std::string_view text(line.data());
        // The name is the last column: "0000000000001234 T zelto_engine_start" yields
        // "zelto_engine_start". A line without a space is skipped.
        const auto last = text.find_last_of(' ');
        if (last != std::string_view::npos) {
            std::string_view name = text.substr(last + 1);
            // fgets keeps the line's end, and with it no name would match.
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
                name.remove_suffix(1);
            }
            // Stores a copy, since `name` points into the buffer that the next fgets overwrites.
            exported.emplace(name);
        }
    }
    // If nm fails or prints nothing, the test stops here with the command, instead of reporting
    // every function as missing.
    ASSERT_FALSE(exported.empty()) << command;
    for (const ListedFunction& function : listed_functions()) {
        EXPECT_TRUE(exported.contains(function.name)) << function.name;
    }
}

}  // namespace
