// JSON of the exported records: the library hooks of every listed data struct
// and the whole-document operations behind toJson and fromJson (and the C
// interface's _to_json and _from_json).
//
//   to_json(json&, const D&)          every field of D's list, by write_json_field
//   from_json(const json&, D&)        every field of D's list, by read_json_field,
//                                     into the data it is given
//   serialize_record_json(data)       compact text (utils::json::compact_text
//                                     of to_json's document, written without
//                                     building that document) or the error text
//   record_json_or_error(data)        that text, or "<error: {}>" around the error
//   parse_record_json<D>(text)        default data read from one strict JSON
//                                     document, or the error text
//   assign_from_json(data, text)      the parsed data, made editable, replaces
//                                     data; false (data unchanged) when data is
//                                     read-only or the text does not read
//
// A document must be a JSON object: a number, string, array or null is refused
// (type_error 302 "type must be object, but is <kind>") instead of resetting
// every field. Inside a document, a nested record that is not an object keeps
// its defaults while a list element that is not an object is refused, as the
// field codecs say.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <exception>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/api/record/field_list.h"
#include "engine/api/record/record_json_fields.h"
#include "engine/runtime/json/compact_text.h"
#include "engine/runtime/json/json_errors.h"
#include "engine/runtime/json/parse_document.h"

namespace zelto::pimpl {

// Library hooks, found by argument-dependent lookup for every data struct of
// this namespace that has a field list.
template <ListedRecord Data>
void to_json(nlohmann::json& object, const Data& data) {
    if (!object.is_object()) {
        object = nlohmann::json::object();
    }
    for_each_field<Data>(
        [&](const auto& field) { write_json_field(object, field.key, field.of(data)); });
}

template <ListedRecord Data>
void from_json(const nlohmann::json& object, Data& data) {
    for_each_field<Data>(
        [&](const auto& field) { read_json_field(object, field.key, field.of(data)); });
}

namespace detail {

template <class Member>
inline constexpr bool is_record_kind_v = ListedRecord<Member> ||
                                         (is_optional<Member>::value &&
                                          ListedRecord<optional_value_t<Member>>) ||
                                         (is_vector<Member>::value &&
                                          ListedRecord<vector_value_t<Member>>);

template <ListedRecord Data>
void append_record_text(std::string& out, const Data& data);

template <class Member>
void append_member_text(std::string& out, const Member& member) {
    if constexpr (ListedRecord<Member>) {
        append_record_text(out, member);
    } else if constexpr (is_optional<Member>::value) {
        append_record_text(out, *member);
    } else {
        out += '[';
        for (std::size_t i = 0; i < member.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            append_record_text(out, member[i]);
        }
        out += ']';
    }
}

// The text that compact_text gives for the record's to_json, written one
// record at a time: the fields that are records (nested, optional, listed)
// are written straight into the text in their key's place, every other field
// through to_json's own writer and the library's serialiser. A list of
// records therefore never exists as a document of its own; building one held
// about ten times the size of the text it became.
template <ListedRecord Data>
void append_record_text(std::string& out, const Data& data) {
    nlohmann::json plain = nlohmann::json::object();
    for_each_field<Data>([&](const auto& field) {
        const auto& member = field.of(data);
        if constexpr (is_record_kind_v<std::remove_cvref_t<decltype(member)>>) {
            if constexpr (is_optional<std::remove_cvref_t<decltype(member)>>::value) {
                if (!member) {
                    return;  // an absent optional record writes no key
                }
            }
            plain[field.key] = nullptr;  // keeps the key's place in key order
        } else {
            write_json_field(plain, field.key, member);
        }
    });
    out += '{';
    bool first = true;
    for (const auto& [key, value] : plain.items()) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += utils::json::compact_text(nlohmann::json(key));
        out += ':';
        bool written = false;
        for_each_field<Data>([&](const auto& field) {
            if constexpr (is_record_kind_v<std::remove_cvref_t<decltype(field.of(data))>>) {
                if (!written && field.key == key) {
                    append_member_text(out, field.of(data));
                    written = true;
                }
            }
        });
        if (!written) {
            out += utils::json::compact_text(value);
        }
    }
    out += '}';
}

}  // namespace detail

template <ListedRecord Data>
std::expected<std::string, std::string> serialize_record_json(const Data& data) {
    try {
        std::string text;
        detail::append_record_text(text, data);
        return text;
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

template <ListedRecord Data>
std::string record_json_or_error(const Data& data) {
    auto text = serialize_record_json(data);
    if (!text) {
        return fmt::format("<error: {}>", text.error());
    }
    return std::move(*text);
}

// Strict parse: the whole text is one JSON value with only white space around
// it; comments, trailing commas and nesting beyond utils::json::kMaxNestingDepth
// are refused.
template <ListedRecord Data>
std::expected<Data, std::string> parse_record_json(const std::string& text) {
    try {
        const auto document = utils::json::parse_document(text);
        if (!document.is_object()) {
            utils::json::throw_type_mismatch("object", document);
        }
        Data data;
        from_json(document, data);
        return data;
    } catch (const std::exception& error) {
        return std::unexpected(std::string(error.what()));
    }
}

template <ListedRecord Data>
bool assign_from_json(Data& data, const std::string& text) {
    if (!data.editable) {
        return false;
    }
    auto parsed = parse_record_json<Data>(text);
    if (!parsed) {
        return false;
    }
    set_editable(*parsed, true);
    data = std::move(*parsed);
    return true;
}

}  // namespace zelto::pimpl
