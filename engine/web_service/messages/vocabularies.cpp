/*
 * Converts vocabulary values to and from their JSON words. Two templates, write_word and
 * read_word, hold the logic and rest on the word tables through name_from_enum and enum_from_name.
 * The macro below them defines the non-template hooks, each a plain forward to one of the two, and
 * nothing is kept between calls.
 */
#include "engine/web_service/messages/vocabularies.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/runtime/json/json_errors.h"

namespace web_service {

namespace {

template <Vocabulary E>
void write_word(nlohmann::json& target, E value) {
    const auto word = name_from_enum(value);
    if (!word) {
        throw std::out_of_range(
            fmt::format("no name from enum: {}", static_cast<std::int32_t>(value)));
    }
    // The JSON string is built aside and swapped in, so a failed allocation leaves target as it
    // was.
    nlohmann::json built(*word);
    target.swap(built);
}

template <Vocabulary E>
void read_word(const nlohmann::json& source, E& value) {
    if (!source.is_string()) {
        utils::json::throw_type_mismatch("string", source);
    }
    // A reference into source, not a copy. The string check has to come first, since get_ref
    // throws its own error for another type.
    const auto& text = source.get_ref<const std::string&>();
    const auto found = enum_from_name<E>(text);
    if (!found) {
        throw std::out_of_range(fmt::format("no enum from name: {}", text));
    }
    value = *found;
}

}  // namespace

#define ZELTO_WS_VOCABULARY_HOOKS(E)                                 \
    void to_json(nlohmann::json& target, E value) {                  \
        write_word(target, value);                                   \
    }                                                                \
    void from_json(const nlohmann::json& source, E& value) {         \
        read_word(source, value);                                    \
    }                                                                \
    void read_list_element(const nlohmann::json& source, E& value) { \
        read_word(source, value);                                    \
    }

// One line per vocabulary of the header; leaving one out gives declared hooks without a
// definition, which fails at link time once they are used.
ZELTO_WS_VOCABULARY_HOOKS(Platform)
ZELTO_WS_VOCABULARY_HOOKS(NetworkType)
ZELTO_WS_VOCABULARY_HOOKS(TestType)
ZELTO_WS_VOCABULARY_HOOKS(Protocol)
ZELTO_WS_VOCABULARY_HOOKS(LocationType)
ZELTO_WS_VOCABULARY_HOOKS(Status)
ZELTO_WS_VOCABULARY_HOOKS(StreamFetchMode)
ZELTO_WS_VOCABULARY_HOOKS(StreamMode)
ZELTO_WS_VOCABULARY_HOOKS(StreamProvider)
ZELTO_WS_VOCABULARY_HOOKS(GetServersStatus)
ZELTO_WS_VOCABULARY_HOOKS(ConfigStatus)
ZELTO_WS_VOCABULARY_HOOKS(PoolType)
ZELTO_WS_VOCABULARY_HOOKS(LatencyProtocol)
ZELTO_WS_VOCABULARY_HOOKS(UrlMethod)

#undef ZELTO_WS_VOCABULARY_HOOKS

}  // namespace web_service
