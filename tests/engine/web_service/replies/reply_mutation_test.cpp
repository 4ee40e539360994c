// The mutation table: every listed key of every golden reply, at every depth
// the golden reaches, is damaged in four ways and the whole reply read again.
//
//   removed      required: the reply fails with out_of_range 403 naming the
//                key; optional: the reply reads and the member is absent
//   null         the reply reads; a required member takes its default, an
//                optional one is absent
//   []           the reply reads; a required member takes its default, an
//                optional one is present and holds the default
//   wrong kind   the reply fails with the type error of the member's kind
//                (a record whose keys are all optional reads as its defaults)
// The table is derived from the records' own field lists, so a key added to a
// record is covered by adding it to its golden reply.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/runtime/events/event_rows.h"
#include "engine/web_service/replies/authentication_reply.h"
#include "engine/web_service/replies/browse_config_reply.h"
#include "engine/web_service/replies/get_pool_list_reply.h"
#include "engine/web_service/replies/get_servers_reply.h"
#include "engine/web_service/replies/hello_reply.h"
#include "engine/web_service/replies/net_info_reply.h"
#include "engine/web_service/replies/parse_reply.h"
#include "engine/web_service/replies/save_result_reply.h"
#include "engine/web_service/replies/stream_config_reply.h"
#include "engine/web_service/replies/streams_reply.h"
#include "golden_replies.h"

namespace {

namespace ws = web_service;
using nlohmann::json;

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;
template <class T>
inline constexpr bool is_vector = false;
template <class T>
inline constexpr bool is_vector<std::vector<T>> = true;
template <class T>
inline constexpr bool is_map = false;
template <>
inline constexpr bool is_map<std::map<std::string, std::string>> = true;
template <class T>
inline constexpr bool is_variant = false;
template <class... A>
inline constexpr bool is_variant<std::variant<A...>> = true;

template <class T>
struct core_of {
    using type = T;
};
template <class T>
struct core_of<std::optional<T>> {
    using type = T;
};

template <ws::ListedReply R>
constexpr bool has_required_key() {
    bool required = false;
    ws::for_each_reply_field<R>([&](const auto& field) {
        using Member = typename std::remove_cvref_t<decltype(field)>::member_type;
        required = required || !is_optional<Member>;
    });
    return required;
}

// A node of the wrong kind for T, and the text its reading fails with (empty
// when it reads without failure).
template <class T>
std::pair<json, std::string> wrong_kind() {
    const std::string type_error = "[json.exception.type_error.302] type must be ";
    if constexpr (std::is_same_v<T, bool>) {
        return {5, type_error + "boolean, but is number"};
    } else if constexpr (std::is_arithmetic_v<T>) {
        return {json{{"n", 1}}, type_error + "number, but is object"};
    } else if constexpr (std::is_same_v<T, std::string> || std::is_enum_v<T>) {
        return {7, type_error + "string, but is number"};
    } else if constexpr (is_vector<T>) {
        return {json{{"k", 1}}, type_error + "array, but is object"};
    } else if constexpr (is_map<T>) {
        return {"text", type_error + "object, but is string"};
    } else if constexpr (is_variant<T>) {
        return {true, "none of the variant types matching with json node"};
    } else if constexpr (has_required_key<T>()) {
        return {"text", "[json.exception.type_error.304] cannot use at() with string"};
    } else {
        return {"text", ""};
    }
}

template <class Top>
ws::Result<Top> read_top(const json& document) {
    return ws::read_reply_document<Top>(document);
}

void expect_reading_error(const auto& result, const std::string& message) {
    ASSERT_FALSE(result.has_value()) << "expected: " << message;
    EXPECT_EQ(result.error().message, message);
    EXPECT_EQ(result.error().category, ws::error_category::kSerialization);
    EXPECT_EQ(result.error().code,
              event::compact_index(zelto::ZeltoEventNetworkWsErrorJsonParsing));
}

// The member of R under `key` as read from document at `at`.
template <class R, class Field>
auto member_at(const json& document, const json::json_pointer& at, const Field& field) {
    R record;
    from_json(document.at(at), record);
    return std::move(field.of(record));
}

template <class Top, class R>
void mutate_record(const json& golden, const json::json_pointer& at);

template <class Top, class R, class Field>
void mutate_field(const json& golden, const json::json_pointer& at, const Field& field) {
    using Member = typename Field::member_type;
    using Core = typename core_of<Member>::type;
    const std::string key(field.key);
    const auto path = at / key;
    SCOPED_TRACE("key " + path.to_string());

    {
        json document = golden;
        document.at(at).erase(key);
        const auto result = read_top<Top>(document);
        if constexpr (is_optional<Member>) {
            ASSERT_TRUE(result.has_value()) << result.error().message;
            EXPECT_FALSE(member_at<R>(document, at, field).has_value());
        } else {
            expect_reading_error(result,
                                 "[json.exception.out_of_range.403] key '" + key + "' not found");
        }
    }
    for (const json& empty : {json(nullptr), json::array()}) {
        SCOPED_TRACE("as " + empty.dump());
        json document = golden;
        document[path] = empty;
        const auto result = read_top<Top>(document);
        ASSERT_TRUE(result.has_value()) << result.error().message;
        const auto member = member_at<R>(document, at, field);
        if constexpr (is_optional<Member>) {
            ASSERT_EQ(member.has_value(), empty.is_array());
            if (member) {
                EXPECT_TRUE(*member == Core{});
            }
        } else {
            EXPECT_TRUE(member == Member{});
        }
    }
    {
        const auto [node, failure] = wrong_kind<Core>();
        SCOPED_TRACE("as " + node.dump());
        json document = golden;
        document[path] = node;
        const auto result = read_top<Top>(document);
        if (failure.empty()) {
            EXPECT_TRUE(result.has_value());
        } else {
            expect_reading_error(result, failure);
        }
    }

    // Into nested records the golden holds: a record, or the first of a list.
    if constexpr (ws::ListedReply<Core>) {
        if (golden.contains(path) && golden.at(path).is_object()) {
            mutate_record<Top, Core>(golden, path);
        }
    } else if constexpr (is_vector<Core>) {
        if constexpr (ws::ListedReply<typename Core::value_type>) {
            if (golden.contains(path) && !golden.at(path).empty()) {
                mutate_record<Top, typename Core::value_type>(golden, path / 0);
            }
        }
    }
}

template <class Top, class R>
void mutate_record(const json& golden, const json::json_pointer& at) {
    ws::for_each_reply_field<R>(
        [&](const auto& field) { mutate_field<Top, R>(golden, at, field); });
}

template <class Top>
void run_mutation_table(std::string_view text) {
    const json golden = json::parse(text);
    ASSERT_TRUE(read_top<Top>(golden).has_value());
    mutate_record<Top, Top>(golden, json::json_pointer());
}

TEST(ReplyMutationTest, Authentication) {
    run_mutation_table<ws::authentication::AuthenticationResult>(golden::kAuthentication);
}
TEST(ReplyMutationTest, Hello) {
    run_mutation_table<ws::hello::Response>(golden::kHello);
}
TEST(ReplyMutationTest, NetInfo) {
    run_mutation_table<ws::net_info::Response>(golden::kNetInfo);
}
TEST(ReplyMutationTest, GetPoolList) {
    run_mutation_table<ws::get_pool_list::Response>(golden::kGetPoolList);
}
TEST(ReplyMutationTest, GetServers) {
    run_mutation_table<ws::get_servers::Response>(golden::kGetServers);
}
TEST(ReplyMutationTest, GetBrowseConfig) {
    run_mutation_table<ws::get_browse_config::Response>(golden::kGetBrowseConfig);
}
TEST(ReplyMutationTest, GetStreamConfig) {
    run_mutation_table<ws::get_stream_config::Response>(golden::kGetStreamConfig);
}
TEST(ReplyMutationTest, GetStreams) {
    run_mutation_table<ws::get_streams::Response>(golden::kGetStreams);
}
TEST(ReplyMutationTest, GetStreamsMpd) {
    run_mutation_table<ws::get_streams_mpd::Response>(golden::kGetStreamsMpd);
}
TEST(ReplyMutationTest, SaveResult) {
    run_mutation_table<ws::save_result::Response>(golden::kSaveResult);
}

}  // namespace
