// What the tests of the C interface share: owners of C handles, the JSON of
// a handle as a std::string, and records of any family made from JSON.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/api/c/c_records.h"
#include "engine/api/c/zelto.h"

namespace c_test {

// Family-generic spellings of the common functions.
#define C_TEST_COMMON(family, Class)                                  \
    inline zelto_##family* copy_of(const zelto_##family* record) {    \
        return zelto_##family##_copy(record);                         \
    }                                                                 \
    inline void free_record(zelto_##family* record) {                 \
        zelto_##family##_free(record);                                \
    }                                                                 \
    inline char* json_text(const zelto_##family* record) {            \
        return zelto_##family##_to_json(record);                      \
    }                                                                 \
    inline bool from_json(zelto_##family* record, const char* text) { \
        return zelto_##family##_from_json(record, text);              \
    }
ZELTO_C_FAMILIES(C_TEST_COMMON)
#undef C_TEST_COMMON

struct RecordFree {
    template <class Handle>
    void operator()(Handle* record) const {
        free_record(record);
    }
};

template <class Handle>
using Owned = std::unique_ptr<Handle, RecordFree>;

// The record's JSON; "<null>" when _to_json gave null.
template <class Handle>
std::string json(const Handle* record) {
    std::unique_ptr<char, decltype(&std::free)> text(json_text(record), &std::free);
    return text ? std::string(text.get()) : std::string("<null>");
}

// An owned, editable record of the family read from `text`.
template <class Handle>
Owned<Handle> record_from(const char* text) {
    Owned<Handle> record(zelto::c_api::new_record<Handle>());
    EXPECT_TRUE(from_json(record.get(), text)) << text;
    return record;
}

// Data as the engine builds it for itself: read-only.
template <class Handle>
struct EngineOwned {
    zelto::c_api::data_t<Handle> data;
    Handle* handle() { return zelto::c_api::handle_of(&data); }
};

}  // namespace c_test
