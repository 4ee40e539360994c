// Checks over whole result trees: that a stored document's values all survive
// in a written one, and where the editable flags of a data tree stand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/api/record/field_list.h"

namespace result_checks {

namespace pimpl = zelto::pimpl;

// Every member of `expected`, at every depth, is in `actual` with the same
// value; numbers compare by value, so a stored 1000 matches a written 1000.0.
inline void expect_json_subset(const nlohmann::json& expected, const nlohmann::json& actual,
                               const std::string& path = "$") {
    if (expected.is_number() && actual.is_number()) {
        if (expected.is_number_float() || actual.is_number_float()) {
            EXPECT_EQ(expected.get<double>(), actual.get<double>()) << path;
        } else {
            EXPECT_EQ(expected, actual) << path;
        }
        return;
    }
    ASSERT_EQ(expected.type_name(), std::string(actual.type_name())) << path;
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << path << "." << key;
            expect_json_subset(value, actual.at(key), path + "." + key);
        }
    } else if (expected.is_array()) {
        ASSERT_EQ(expected.size(), actual.size()) << path;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            expect_json_subset(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
        }
    } else {
        EXPECT_EQ(expected, actual) << path;
    }
}

// Every field of the record away from its default: optional parts present,
// lists filled, nested records and values different from a new record's.
template <pimpl::ListedRecord D>
void expect_every_field_set(const D& data) {
    const D defaults;
    pimpl::for_each_field<D>([&](const auto& field) {
        const auto& value = field.of(data);
        using Member = std::decay_t<decltype(value)>;
        if constexpr (pimpl::detail::is_optional<Member>::value) {
            EXPECT_TRUE(value.has_value()) << field.key;
        } else if constexpr (pimpl::detail::is_vector<Member>::value) {
            EXPECT_FALSE(value.empty()) << field.key;
        } else {
            EXPECT_FALSE(value == field.of(defaults)) << field.key;
        }
    });
}

template <pimpl::ListedRecord D>
void expect_editable_tree(const D& data, bool editable, const std::string& path);

template <class Member>
void expect_editable_member(const Member& member, bool editable, const std::string& path) {
    if constexpr (pimpl::ListedRecord<Member>) {
        expect_editable_tree(member, editable, path);
    } else if constexpr (pimpl::detail::is_optional<Member>::value) {
        if (member) {
            expect_editable_tree(*member, editable, path);
        }
    } else if constexpr (pimpl::detail::is_vector<Member>::value) {
        if constexpr (pimpl::ListedRecord<typename Member::value_type>) {
            for (std::size_t i = 0; i < member.size(); ++i) {
                expect_editable_tree(member[i], editable, path + "[" + std::to_string(i) + "]");
            }
        }
    }
}

// The flag of the record and of every record nested in it, present optional
// parts and list elements included.
template <pimpl::ListedRecord D>
void expect_editable_tree(const D& data, bool editable, const std::string& path) {
    EXPECT_EQ(data.editable, editable) << path;
    pimpl::for_each_field<D>([&](const auto& field) {
        expect_editable_member(field.of(data), editable, path + "." + std::string(field.key));
    });
}

}  // namespace result_checks
