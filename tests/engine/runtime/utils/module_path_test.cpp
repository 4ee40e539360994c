/*
 * Checks that a module's path is found from an address inside it, for the test executable as well
 * as for a library loaded at run time. query_module_path is used in two steps: a call without a
 * buffer returns the length, and a second call fills a buffer of exactly that size, with no room
 * needed for a terminating null. An address that belongs to no module gives -1.
 */
#include "engine/runtime/utils/module_path.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(EngineModulePath, IsTheFolderOfTheModuleHoldingTheEngine) {
    // The tests link the engine statically: its module is this executable.
    const fs::path expected = fs::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(utils::engine_module_path(), expected);
    EXPECT_NE(utils::engine_module_path().string().back(), '/');
}

TEST(EngineModulePath, DoesNotDependOnTheWorkingDirectory) {
    const fs::path before = utils::engine_module_path();
    const fs::path cwd = fs::current_path();
    fs::current_path("/");
    const fs::path after = utils::engine_module_path();
    // The working directory is shared by the whole process, so it is put back before later tests
    // run.
    fs::current_path(cwd);
    EXPECT_EQ(after, before);
}

// A shared library in a folder whose name is not ASCII: the path comes back
// whole, in UTF-8, with the position of its last separator.
TEST(QueryModulePath, ReportsAnyModuleByAnAddressInside) {
    const fs::path source = "/lib/x86_64-linux-gnu/libz.so.1";
    if (!fs::exists(source)) {
        GTEST_SKIP() << "no " << source;
    }
    // A writable array, because mkdtemp replaces the X characters in place. The literal is split
    // after \xb3 since a hex escape takes in every hex digit that follows, and the "d" would
    // become part of it.
    char pattern[] =
        "/tmp/zelto-m\xc3\xb3"
        "dulo-\xe6\x97\xa5-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = fs::canonical(pattern);
    const fs::path copy = folder / "libz.so.1";
    fs::copy_file(source, copy);

    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // Looked up through this handle, so the address lies in the copy even if the process has
    // another zlib loaded.
    const void* symbol = dlsym(handle, "zlibVersion");
    ASSERT_NE(symbol, nullptr);

    const std::int64_t length = utils::query_module_path(symbol, nullptr, 0, nullptr);
    EXPECT_EQ(length, static_cast<std::int64_t>(copy.string().size()));

    std::string small(4, '?');
    std::size_t directory_length = 0;
    EXPECT_EQ(utils::query_module_path(symbol, small.data(), small.size(), &directory_length),
              length);
    EXPECT_EQ(small, "????");  // too small: only the length
    EXPECT_EQ(directory_length, 0u);

    std::string path(static_cast<std::size_t>(length), '\0');
    EXPECT_EQ(utils::query_module_path(symbol, path.data(), path.size(), &directory_length),
              length);
    EXPECT_EQ(path, copy.string());
    EXPECT_EQ(path.substr(0, directory_length), folder.string());

    dlclose(handle);
    fs::remove_all(folder);
}

TEST(QueryModulePath, AnAddressOutsideEveryModuleIsNotFound) {
    int on_the_stack = 0;
    EXPECT_EQ(utils::query_module_path(&on_the_stack, nullptr, 0, nullptr), -1);
}

}  // namespace
