#include "engine/web_service/database/database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/web_service/database/auth_table.h"
#include "engine/web_service/database/results_table.h"
#include "scratch.h"
#include "side_connection.h"

namespace {

namespace fs = std::filesystem;
using database_test::contains;
using database_test::read_bytes;
using database_test::write_bytes;

constexpr std::string_view kMarker = "marker-text-that-must-stay-secret";

std::string document(int number) {
    return R"({"n":)" + std::to_string(number) + R"(,"text":")" + std::string(kMarker) + "\"}";
}

std::int64_t user_version(database::Database& db) {
    return db.connection().execAndGet("PRAGMA user_version").getInt64();
}

// No file in `dir` shows SQLite's page-1 text or a stored document in the clear.
void expect_nothing_plain(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto bytes = read_bytes(entry.path());
        EXPECT_FALSE(contains(bytes, "SQLite format 3"));
        EXPECT_FALSE(contains(bytes, kMarker));
    }
}

bool starts_with_magic(const fs::path& path) {
    const auto bytes = read_bytes(path);
    return bytes.size() >= 20 && bytes[0] == 0xDB && bytes[1] == 0x00 && bytes[2] == 0x50 &&
           bytes[3] == 0xAE;
}

class InitDatabase : public testing::Test {
protected:
    database::Database open(const fs::path& path) {
        auto db = database::initDatabase(path);
        if (!db) {
            throw std::runtime_error("initDatabase: " + db.error().message);
        }
        return std::move(*db);
    }

    zelto_test::ScopedEnv key_{"ZELTO_DATABASE_KEY", database_test::kTestKeyHex};
    database_test::ScratchDir dir_;
};

TEST_F(InitDatabase, NewFileHasEmptyTablesAndReopeningKeepsRows) {
    const auto path = dir_ / "engine.db";
    {
        auto db = open(path);
        EXPECT_TRUE(starts_with_magic(path));
        EXPECT_EQ(count_results(db).value_or(-1), 0);
        EXPECT_FALSE(read_auth(db));
        EXPECT_EQ(user_version(db), 0);

        ASSERT_TRUE(write_auth(db, {"token-1", 1700000000, 300, 30}));
        ASSERT_TRUE(push_result(db, document(1)));
        ASSERT_TRUE(push_result(db, document(2)));
        db.connection().exec("PRAGMA user_version = 7");
    }
    auto db = open(path);
    EXPECT_EQ(user_version(db), 0);
    auto auth = read_auth(db);
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->token, "token-1");
    EXPECT_EQ(auth->expiration_time, 1700000000);
    EXPECT_EQ(count_results(db).value_or(-1), 2);
    EXPECT_EQ(front_result(db)->data, document(1));
}

TEST_F(InitDatabase, EmptyFileBecomesADatabase) {
    const auto path = dir_ / "empty.db";
    write_bytes(path, {});
    auto db = open(path);
    EXPECT_EQ(count_results(db).value_or(-1), 0);
    EXPECT_TRUE(starts_with_magic(path));
}

TEST_F(InitDatabase, JournalsGoThroughTheLayer) {
    const auto path = dir_ / "engine.db";
    auto db = open(path);
    ASSERT_TRUE(push_result(db, document(0)));

    // Rollback journal: the original pages are journaled during the transaction.
    db.connection().exec("BEGIN");
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(push_result(db, document(i)));
    }
    ASSERT_TRUE(fs::exists(dir_ / "engine.db-journal"));
    EXPECT_TRUE(starts_with_magic(dir_ / "engine.db-journal"));
    expect_nothing_plain(dir_.path());
    db.connection().exec("ROLLBACK");
    EXPECT_EQ(count_results(db).value_or(-1), 1);

    // Write-ahead log: committed pages live in the log until a checkpoint.
    db.connection().exec("PRAGMA journal_mode=WAL");
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(push_result(db, document(i)));
    }
    ASSERT_TRUE(fs::exists(dir_ / "engine.db-wal"));
    EXPECT_TRUE(starts_with_magic(dir_ / "engine.db-wal"));
    expect_nothing_plain(dir_.path());
    EXPECT_EQ(count_results(db).value_or(-1), 21);
}

// A copy of the files taken in the middle of a transaction is what a crash
// leaves behind. Opening the copy makes SQLite replay the journal or the log,
// reading them back in other pieces than it wrote them.
TEST_F(InitDatabase, RecoversFromJournalAndLogLeftByACrash) {
    const std::string big(1500, 'x');
    auto big_row = [&](int i) { return big + std::to_string(i); };
    struct Case {
        const char* name;
        const char* side_file;
        std::function<void(database::Database&)> before;  // on the source, before the copy
        std::function<void(database::Database&)> after;   // on the source, after the copy
        std::int32_t rows_in_copy;
        std::string last_row_in_copy;
    };
    const Case cases[] = {
        {"rollback journal, changed pages already spilled to the database", "-journal",
         [](database::Database& db) {
             db.connection().exec("PRAGMA cache_size=4");
             db.connection().exec("BEGIN");
             db.connection().exec("UPDATE results SET data = replace(data, 'x', 'y')");
         },
         [](database::Database& db) { db.connection().exec("ROLLBACK"); }, 63, big_row(59)},
        {"write-ahead log not checkpointed", "-wal",
         [&](database::Database& db) {
             db.connection().exec("PRAGMA journal_mode=WAL");
             for (int i = 60; i < 100; ++i) {
                 ASSERT_TRUE(push_result(db, big_row(i)));
             }
         },
         [](database::Database&) {}, 103, big_row(99)},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = dir_ / ("source" + std::to_string(number) + ".db");
        const auto copy = dir_ / ("copy" + std::to_string(number) + ".db");
        ++number;
        {
            auto db = open(source);
            for (int i = 1; i <= 3; ++i) {
                ASSERT_TRUE(push_result(db, document(i)));
            }
            for (int i = 0; i < 60; ++i) {
                ASSERT_TRUE(push_result(db, big_row(i)));
            }
            const auto committed = read_bytes(source);
            c.before(db);
            const fs::path side = source.string() + c.side_file;
            ASSERT_TRUE(fs::exists(side));
            if (std::string(c.side_file) == "-journal") {
                auto now = read_bytes(source);
                now.resize(committed.size());
                ASSERT_NE(now, committed) << "no changed page was spilled to the database";
            }
            fs::copy_file(source, copy);
            fs::copy_file(side, copy.string() + c.side_file);
            c.after(db);
        }
        auto recovered = open(copy);
        EXPECT_EQ(count_results(recovered).value_or(-1), c.rows_in_copy);
        auto front = front_result(recovered);
        ASSERT_TRUE(front);
        EXPECT_EQ(front->data, document(1));
        EXPECT_EQ(recovered.connection()
                      .execAndGet("SELECT data FROM results ORDER BY id DESC LIMIT 1")
                      .getString(),
                  c.last_row_in_copy);
        EXPECT_EQ(recovered.connection().execAndGet("PRAGMA integrity_check").getString(), "ok");
    }
}

TEST_F(InitDatabase, ForeignFileIsReportedAndLeftAlone) {
    const auto plain_path = dir_ / "plain-source.db";
    {
        SQLite::Database plain(plain_path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        plain.exec("CREATE TABLE t (x TEXT)");
        plain.exec("INSERT INTO t VALUES ('hello')");
    }
    std::vector<std::uint8_t> random_bytes(4096);
    for (std::size_t i = 0; i < random_bytes.size(); ++i) {
        random_bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> contents;
        const char* message;
    };
    const Case cases[] = {
        {"plain SQLite database", read_bytes(plain_path), "file is not a database"},
        {"random bytes", random_bytes, "file is not a database"},
        {"shorter than the header", {0xDB, 0x00, 0x50}, "file is not a database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir_ / "foreign.db";
        write_bytes(path, c.contents);
        auto db = database::initDatabase(path);
        ASSERT_FALSE(db);
        EXPECT_EQ(db.error().code, 0);
        EXPECT_EQ(db.error().message, c.message);
        EXPECT_TRUE(db.error().foreign_file);
        EXPECT_EQ(read_bytes(path), c.contents);
    }
}

// An engine database that lost bytes, had a byte altered or its queue made
// unreadable: SQLite alone reads a short last page as zeros and trusts the
// page count in its header, so a cut of a few bytes opened as a healthy file
// whose rows came back cut, and the header alone as an empty database. Each is
// reported as damaged, not foreign, and left as it was found.
TEST_F(InitDatabase, DamagedFileIsReportedAndLeftAlone) {
    const auto source = dir_ / "source.db";
    {
        auto db = open(source);
        ASSERT_TRUE(write_auth(db, {"token-1", 1700000000, 300, 30}));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(push_result(db, document(i) + std::string(1500, 'x')));
        }
    }
    const auto intact = read_bytes(source);
    const std::size_t page = 4096;
    ASSERT_EQ((intact.size() - 20) % page, 0u);
    const auto cut = [&](std::size_t bytes) {
        return std::vector<std::uint8_t>(intact.begin(), intact.end() - bytes);
    };
    // The stored bytes are the plain ones under a keystream: flipping one
    // flips the same plain byte. Page 2 is the auth table's b-tree page,
    // whose first byte is its page type.
    const auto altered = [&](std::size_t offset) {
        auto bytes = intact;
        bytes[offset] ^= 0xFF;
        return bytes;
    };
    // A queue the engine's statements cannot read: no column "data".
    const auto reshaped = dir_ / "reshaped.db";
    {
        auto db = open(reshaped);
        db.connection().exec("DROP TABLE results");
        db.connection().exec("CREATE TABLE results (id INTEGER PRIMARY KEY, document TEXT)");
        db.connection().exec("INSERT INTO results (document) VALUES ('{}')");
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> contents;
    };
    const Case cases[] = {
        {"last 20 bytes cut", cut(20)},
        {"last 1000 bytes cut", cut(1000)},
        {"last page cut", cut(page)},
        {"half cut", cut((intact.size() - 20) / 2)},
        {"the header alone", cut(intact.size() - 20)},
        {"a nonce byte altered", altered(10)},
        {"a byte of SQLite's header altered", altered(30)},
        {"a page's type altered", altered(20 + page)},
        {"a queue of another shape", read_bytes(reshaped)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir_ / "damaged.db";
        write_bytes(path, c.contents);
        auto db = database::initDatabase(path);
        if (db) {
            ADD_FAILURE() << "opened as a sound database";
            continue;
        }
        EXPECT_EQ(db.error().code, 0);
        EXPECT_TRUE(db.error().damaged) << db.error().message;
        EXPECT_FALSE(db.error().foreign_file);
        EXPECT_EQ(read_bytes(path), c.contents);
        EXPECT_FALSE(fs::exists(path.string() + "-journal"));
    }
}

// The file holds the token and the unsent results: neither it nor the
// journal SQLite writes beside it during a change may be readable by others,
// whatever the process's umask lets through.
TEST_F(InitDatabase, TheFileAndItsJournalAreTheOwnersOnly) {
    const auto path = dir_ / "engine.db";
    const mode_t old_mask = ::umask(022);
    auto db = open(path);
    SQLite::Transaction change(db.connection());
    ASSERT_TRUE(push_result(db, document(1)));
    const fs::path journal = path.string() + "-journal";
    ASSERT_TRUE(fs::exists(journal));
    const fs::perms journal_perms = fs::status(journal).permissions();
    change.commit();
    ::umask(old_mask);

    const fs::perms group_or_others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(path).permissions() & group_or_others, fs::perms::none);
    EXPECT_EQ(journal_perms & group_or_others, fs::perms::none);
}

// A foreign file goes aside under a new name with the time, never deleted,
// with a journal left beside it; a second one in the same second gets a name
// of its own.
TEST_F(InitDatabase, AForeignFileIsSetAsideWithItsJournal) {
    const auto path = dir_ / "engine.db";
    write_bytes(path, {1, 2, 3});
    write_bytes(path.string() + "-journal", {4, 5});

    const auto lock = database::StorageLock::take(path);
    ASSERT_TRUE(lock);
    const auto first = database::set_aside(*lock);
    ASSERT_TRUE(first) << first.error();
    write_bytes(path, {6});
    const auto second = database::set_aside(*lock);
    ASSERT_TRUE(second) << second.error();

    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));
    EXPECT_EQ(first->parent_path(), dir_.path());
    EXPECT_TRUE(first->filename().string().starts_with("engine.db.foreign-20"))
        << first->filename();
    EXPECT_NE(*first, *second);
    EXPECT_EQ(read_bytes(*first), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(read_bytes(first->string() + "-journal"), (std::vector<std::uint8_t>{4, 5}));
    EXPECT_EQ(read_bytes(*second), (std::vector<std::uint8_t>{6}));
}

// Set-asides that run at once, drawing their names in the same second, while
// new files keep taking the path (as when another program races for it): no
// copy replaces another, each file that took the path is found whole after.
TEST_F(InitDatabase, SetAsidesAtOnceKeepEveryCopy) {
    const auto path = dir_ / "engine.db";
    const auto lock = database::StorageLock::take(path);
    ASSERT_TRUE(lock);
    constexpr int kFiles = 600;
    std::atomic<bool> placing = true;
    std::set<std::string> placed;
    std::thread placer([&] {
        for (int i = 0; i < kFiles; ++i) {
            const std::string text = "file " + std::to_string(i);
            const fs::path source = dir_ / ("source-" + std::to_string(i));
            write_bytes(source, std::vector<std::uint8_t>(text.begin(), text.end()));
            // A link fails while the path is taken: the file waits for a set-aside.
            while (::link(source.c_str(), path.c_str()) != 0) {
                if (errno != EEXIST) {
                    ADD_FAILURE() << "link: " << std::strerror(errno);
                    placing = false;
                    return;
                }
                std::this_thread::yield();
            }
            fs::remove(source);
            placed.insert(text);
        }
        placing = false;
    });
    std::vector<std::thread> setting_aside;
    for (int t = 0; t < 4; ++t) {
        setting_aside.emplace_back([&] {
            while (placing || fs::exists(path)) {
                if (!fs::exists(path)) {
                    std::this_thread::yield();
                    continue;
                }
                // Fails when another set-aside moved the file first.
                database::set_aside(*lock);
            }
        });
    }
    placer.join();
    for (auto& thread : setting_aside) {
        thread.join();
    }

    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        if (entry.path().filename().string().starts_with("engine.db.foreign-")) {
            const auto bytes = read_bytes(entry.path());
            kept.emplace(bytes.begin(), bytes.end());
        }
    }
    EXPECT_EQ(kept.size(), placed.size());
    EXPECT_EQ(kept, placed);
}

// Another connection's write transaction that ends within the open's time-out
// is waited out; one that outlasts it fails the open, and neither is taken
// for damage: a locked file holds the token and the unsent results.
TEST_F(InitDatabase, AnotherConnectionsLockIsWaitedForThenNeitherForeignNorDamaged) {
    const auto path = dir_ / "engine.db";
    {
        auto db = open(path);
        ASSERT_TRUE(push_result(db, document(1)));
    }
    auto other = database_test::side_connection(path);

    other.exec("BEGIN EXCLUSIVE");
    other.exec("INSERT INTO results (data) VALUES ('written under the lock')");
    std::thread brief([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.exec("COMMIT");
    });
    {
        auto waited = database::initDatabase(path);
        brief.join();
        ASSERT_TRUE(waited) << waited.error().message;
        EXPECT_EQ(count_results(*waited).value_or(-1), 2);
    }

    other.exec("BEGIN EXCLUSIVE");
    auto second = database::initDatabase(path);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code, 0);
    EXPECT_EQ(second.error().message, "database initialization failed: database is locked");
    EXPECT_FALSE(second.error().foreign_file);
    EXPECT_FALSE(second.error().damaged);
    EXPECT_FALSE(second.error().in_use);

    other.exec("COMMIT");
    auto db = open(path);
    EXPECT_EQ(count_results(db).value_or(-1), 2);
}

// Under another key the file reads as no database: damaged to this engine,
// yet left as it was, so that its own key still reads it.
TEST_F(InitDatabase, OtherKeyCannotReadAndCallsTheFileDamaged) {
    const auto path = dir_ / "engine.db";
    {
        auto db = open(path);
        ASSERT_TRUE(push_result(db, document(1)));
    }
    const auto stored = read_bytes(path);
    {
        zelto_test::ScopedEnv other_key("ZELTO_DATABASE_KEY", database_test::kOtherKeyHex);
        auto db = database::initDatabase(path);
        ASSERT_FALSE(db);
        EXPECT_EQ(db.error().message, "database initialization failed: file is not a database");
        EXPECT_FALSE(db.error().foreign_file);
        EXPECT_TRUE(db.error().damaged);
    }
    EXPECT_EQ(read_bytes(path), stored);
    auto db = open(path);
    EXPECT_EQ(count_results(db).value_or(-1), 1);
}

TEST_F(InitDatabase, UnopenablePathsAreNotForeign) {
    fs::create_directory(dir_ / "folder");
    auto folder = database::initDatabase(dir_ / "folder");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().code, 0);
    EXPECT_FALSE(folder.error().foreign_file);
    EXPECT_FALSE(folder.error().damaged);
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));

    auto missing_parent = database::initDatabase(dir_ / "no-such-folder" / "engine.db");
    ASSERT_FALSE(missing_parent);
    EXPECT_FALSE(missing_parent.error().foreign_file);
    EXPECT_FALSE(missing_parent.error().damaged);
}

TEST_F(InitDatabase, UnreadableFileIsNotForeign) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads and writes files whatever their permissions";
    }
    const auto path = dir_ / "engine.db";
    { open(path); }
    const auto stored = read_bytes(path);
    fs::permissions(path, fs::perms::none);
    auto db = database::initDatabase(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_FALSE(db);
    EXPECT_FALSE(db.error().foreign_file);
    EXPECT_FALSE(db.error().damaged);
    EXPECT_EQ(read_bytes(path), stored);
}

TEST_F(InitDatabase, KeySettingThatIsNoKeyFailsBeforeOpening) {
    zelto_test::ScopedEnv bad_key("ZELTO_DATABASE_KEY", "not-a-key");
    const auto path = dir_ / "engine.db";
    auto db = database::initDatabase(path);
    ASSERT_FALSE(db);
    EXPECT_EQ(db.error().message, "ZELTO_DATABASE_KEY is not 64 hexadecimal digits");
    EXPECT_FALSE(db.error().foreign_file);
    EXPECT_FALSE(fs::exists(path));
}

// Registration and the cipher's per-thread state under concurrent first use:
// each thread opens and fills a database of its own.
TEST_F(InitDatabase, ThreadsUseTheirOwnDatabases) {
    constexpr int kThreads = 4;
    std::vector<std::int32_t> counts(kThreads, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto db = database::initDatabase(dir_ / ("thread" + std::to_string(t) + ".db"));
            if (!db) {
                return;
            }
            for (int i = 0; i < 20; ++i) {
                if (!push_result(*db, document(i))) {
                    return;
                }
            }
            counts[t] = count_results(*db).value_or(-1);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counts, std::vector<std::int32_t>(kThreads, 20));
}

}  // namespace
