// Allocation failures inside the C interface come back as results, never as
// exceptions. This program replaces the global operator new so that a test
// can make it fail; it is a program of its own because the replacement hides
// mismatched new and free() from the address sanitizer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/api/c/zelto.h"

namespace {

// Set on the test's thread only: the engine's own threads keep allocating.
thread_local bool refuse_allocations = false;

class RefusedAllocations {
public:
    RefusedAllocations() { refuse_allocations = true; }
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;
    ~RefusedAllocations() { refuse_allocations = false; }
};

}  // namespace

void* operator new(std::size_t size) {
    if (!refuse_allocations) {
        if (void* memory = std::malloc(size == 0 ? 1 : size)) {
            return memory;
        }
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return refuse_allocations ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

TEST(CAllocation, FailedAllocationsGiveNullOrFalse) {
    zelto_test_config* config = zelto_test_config_new();
    ASSERT_NE(config, nullptr);
    zelto_test_config_browse* browse = zelto_test_config_browse_get(config);
    const std::string long_text(100, 'x');
    {
        RefusedAllocations refused;
        EXPECT_EQ(zelto_test_config_new(), nullptr);
        EXPECT_EQ(zelto_test_config_copy(config), nullptr);
        EXPECT_EQ(zelto_test_config_to_json(config), nullptr);
        EXPECT_FALSE(zelto_test_config_from_json(config, "{\"repeat\":3}"));
        EXPECT_FALSE(zelto_test_config_browse_urls_append(browse, long_text.c_str()));
        zelto_test_config_metadata_set(config, long_text.c_str());
        EXPECT_EQ(zelto_engine_delegate_new(), nullptr);
        EXPECT_EQ(zelto_event_loop_delegate_new(), nullptr);
        EXPECT_EQ(zelto_socket_less_event_loop_delegate_new(), nullptr);
    }
    EXPECT_EQ(zelto_test_config_repeat_get(config), 0);
    EXPECT_EQ(zelto_test_config_browse_urls_size(browse), 0u);
    EXPECT_STREQ(zelto_test_config_metadata_get(config), "");
    EXPECT_TRUE(zelto_test_config_metadata_auto_get(config));
    zelto_test_config_free(config);
}

}  // namespace
