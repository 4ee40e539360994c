// The storage lock: one opener of a database path at a time, in this process
// or another, whatever state the file is in, until the holder closes or dies.
#include "engine/web_service/database/storage_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/web_service/database/database.h"
#include "engine/web_service/database/file_header.h"
#include "engine/web_service/database/results_table.h"
#include "scratch.h"

namespace {

namespace fs = std::filesystem;
using database_test::read_bytes;
using database_test::write_bytes;

std::set<fs::path> names_in(const fs::path& dir) {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename());
    }
    return names;
}

void expect_in_use(const std::expected<database::Database, database::Error>& opened) {
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().in_use);
    EXPECT_EQ(opened.error().message, "storage in use by another program");
    EXPECT_FALSE(opened.error().foreign_file);
    EXPECT_FALSE(opened.error().damaged);
}

class StorageLockTest : public testing::Test {
protected:
    fs::path path() const { return dir_ / "engine.db"; }

    zelto_test::ScopedEnv key_{"ZELTO_DATABASE_KEY", database_test::kTestKeyHex};
    database_test::ScratchDir dir_;
};

// Whoever holds the path, a second opener neither reads, checks, sets aside
// nor creates anything: a file mid-creation (empty, or the layer's header
// alone) would otherwise read as new or as damaged and be taken or moved.
TEST_F(StorageLockTest, ASecondOpenerIsRefusedWhateverTheFileHolds) {
    // What the first opener holds while the second one tries.
    using Holder = std::variant<database::Database, database::StorageLock>;
    struct Case {
        const char* name;
        std::function<Holder(const fs::path&)> hold;
    };
    const auto mid_creation = [](std::vector<std::uint8_t> bytes) {
        return [bytes](const fs::path& path) -> Holder {
            auto lock = database::StorageLock::take(path);
            write_bytes(path, bytes);
            return std::move(lock.value());
        };
    };
    std::vector<std::uint8_t> header = {0xDB, 0x00, 0x50, 0xAE};
    header.resize(database::kFileHeaderSize, 0x11);
    const Case cases[] = {
        {"an open database with queued results",
         [](const fs::path& path) -> Holder {
             auto db = database::initDatabase(path).value();
             for (int i = 0; i < 3; ++i) {
                 EXPECT_TRUE(database::push_result(db, "{}"));
             }
             return db;
         }},
        {"a creation before the layer's header", mid_creation({})},
        {"a creation with the layer's header alone", mid_creation(header)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            fs::remove(entry.path());
        }
        std::optional<Holder> holder(c.hold(path()));
        const auto bytes = read_bytes(path());
        const auto names = names_in(dir_.path());

        expect_in_use(database::initDatabase(path()));
        EXPECT_EQ(read_bytes(path()), bytes);
        EXPECT_EQ(names_in(dir_.path()), names);

        holder.reset();
        EXPECT_TRUE(database::StorageLock::take(path())) << "the holder's close lets the lock go";
    }
}

// The lock is the system's: another process's hold refuses this one, and its
// death, with nothing closed in order, lets it go.
TEST_F(StorageLockTest, AnotherProcessHoldsThePathUntilItDies) {
    { ASSERT_TRUE(database::initDatabase(path())); }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        auto lock = database::StorageLock::take(path());
        const char held = lock ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) {
            ::_exit(1);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char held = 0;
    const bool told = ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);

    auto refused = database::initDatabase(path());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_TRUE(told && held == 'y') << "the child could not take the lock";
    expect_in_use(refused);
    auto opened = database::initDatabase(path());
    EXPECT_TRUE(opened) << opened.error().message;
}

}  // namespace
