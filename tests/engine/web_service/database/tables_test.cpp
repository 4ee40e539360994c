/*
 * Runs the auth and results table operations against a real database file in a scratch folder. The
 * auth table is expected to hold a single row that later writes replace, while results form a
 * queue: push, look at the front, then remove by id. Failures come back as values whose code tells
 * the cases apart: 2 when there is nothing to read, 0 when a statement fails or removes nothing.
 */
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/web_service/database/auth_table.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/results_table.h"
#include "scratch.h"

namespace {

// Opens a new database for each test. Members are destroyed in reverse order, so db_ closes before
// dir_ removes the folder under it, and key_ is in place before SetUp opens the file.
class Tables : public testing::Test {
protected:
    void SetUp() override {
        auto opened = database::initDatabase(dir_ / "engine.db");
        ASSERT_TRUE(opened) << opened.error().message;
        db_.emplace(std::move(*opened));
    }

    database::Database& db() { return *db_; }

    zelto_test::ScopedEnv key_{"ZELTO_DATABASE_KEY", database_test::kTestKeyHex};
    database_test::ScratchDir dir_;
    std::optional<database::Database> db_;
};

TEST_F(Tables, AuthRowIsInsertedOnceThenUpdated) {
    auto empty = database::read_auth(db());
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().code, 2);
    EXPECT_EQ(empty.error().message, "no authentication data found");

    // The second expiry, 2^40, does not fit in 32 bits, so a column or bind that narrowed it would
    // show up here.
    const database::AuthRow rows[] = {
        {"first-token", 1700000100, 70, 30},
        {"second-token", std::int64_t{1} << 40, 300, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.token);
        ASSERT_TRUE(database::write_auth(db(), row));
        auto stored = database::read_auth(db());
        ASSERT_TRUE(stored) << stored.error().message;
        EXPECT_EQ(stored->token, row.token);
        EXPECT_EQ(stored->expiration_time, row.expiration_time);
        EXPECT_EQ(stored->safety_interval, row.safety_interval);
        EXPECT_EQ(stored->retry_interval, row.retry_interval);
        // A second insert could still read back the right values; the count proves that the first
        // row was replaced.
        EXPECT_EQ(db().connection().execAndGet("SELECT count(*) FROM auth").getInt(), 1);
    }
}

TEST_F(Tables, ResultsComeBackOldestFirstAndEmptyQueueSaysSo) {
    // A failed count turns into -1, which cannot be mistaken for an empty queue.
    EXPECT_EQ(database::count_results(db()).value_or(-1), 0);
    const std::vector<std::string> documents = {
        R"({"a":1})",
        R"({"text":"Z\u00fcrich \"quoted\"","raw":"Zürich"})",
        R"({"c":[1,2,3]})",
    };
    for (const auto& document : documents) {
        ASSERT_TRUE(database::push_result(db(), document));
    }
    EXPECT_EQ(database::count_results(db()).value_or(-1), 3);

    // Starting from 0 also requires the first id to be positive.
    std::int64_t previous_id = 0;
    for (const auto& document : documents) {
        auto front = database::front_result(db());
        ASSERT_TRUE(front) << front.error().message;
        EXPECT_EQ(front->data, document);
        EXPECT_GT(front->id, previous_id);
        previous_id = front->id;
        // Reading the front leaves it queued, so the next document is reached only after this
        // removal.
        ASSERT_TRUE(database::remove_result(db(), front->id));
    }
    auto empty = database::front_result(db());
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().code, 2);
    EXPECT_EQ(empty.error().message, "no more result in the queue");
    EXPECT_EQ(database::count_results(db()).value_or(-1), 0);
}

// SQLite by default gives a new row the largest existing rowid plus one, which would restart at 1
// once the table is empty. Here both rows go, newest first, and the third id must still exceed the
// second.
TEST_F(Tables, IdsKeepGrowingAfterTheNewestIsRemoved) {
    ASSERT_TRUE(database::push_result(db(), R"({"n":1})"));
    ASSERT_TRUE(database::push_result(db(), R"({"n":2})"));
    const std::int64_t newest =
        db().connection().execAndGet("SELECT max(id) FROM results").getInt64();
    ASSERT_TRUE(database::remove_result(db(), newest));
    ASSERT_TRUE(database::remove_result(db(), database::front_result(db())->id));

    // Reopening must not reset the sequence either.
    db_.reset();
    // The old handle has to be closed by now: a database path admits one opener at a time, so
    // opening it again while db_ held it would be refused as in use.
    auto reopened = database::initDatabase(dir_ / "engine.db");
    ASSERT_TRUE(reopened);
    db_.emplace(std::move(*reopened));

    ASSERT_TRUE(database::push_result(db(), R"({"n":3})"));
    auto front = database::front_result(db());
    ASSERT_TRUE(front);
    EXPECT_GT(front->id, newest);
}

TEST_F(Tables, RemovingAnIdNotQueuedFails) {
    ASSERT_TRUE(database::push_result(db(), R"({"n":1})"));
    const std::int64_t id = database::front_result(db())->id;
    // The one queued row has the id just below, so this id matches nothing. The call must report
    // that, and the count afterwards shows the real row was left alone.
    auto missing = database::remove_result(db(), id + 1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, 0);
    EXPECT_EQ(database::count_results(db()).value_or(-1), 1);
}

// The wrapper throws on a failed prepare; the operations run in coroutines
// and must hand the failure back instead.
TEST_F(Tables, SqliteFailuresComeBackAsErrors) {
    // Dropping the tables under the open connection makes each later statement fail when it is
    // prepared.
    db().connection().exec("DROP TABLE auth; DROP TABLE results;");
    struct Case {
        const char* name;
        std::function<std::optional<database::Error>()> run;
        const char* table;
    };
    // The operations return different value types; reducing each result to its optional error lets
    // one case table hold them all.
    auto error_of = [](auto result) -> std::optional<database::Error> {
        if (result) {
            return std::nullopt;
        }
        return result.error();
    };
    const Case cases[] = {
        {"read_auth", [&] { return error_of(database::read_auth(db())); }, "auth"},
        {"write_auth",
         [&] {
             return error_of(database::write_auth(db(), {"t", 1, 2, 3}));
         },
         "auth"},
        {"push_result", [&] { return error_of(database::push_result(db(), "{}")); }, "results"},
        {"count_results", [&] { return error_of(database::count_results(db())); }, "results"},
        {"front_result", [&] { return error_of(database::front_result(db())); }, "results"},
        {"remove_result", [&] { return error_of(database::remove_result(db(), 1)); }, "results"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<database::Error> error;
        // An escaping exception fails here, apart from the next check, which catches a call that
        // wrongly succeeded.
        ASSERT_NO_THROW(error = c.run());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, 0);
        // The text is SQLite's own, passed on without a prefix.
        EXPECT_EQ(error->message, std::string("no such table: ") + c.table);
    }
}

}  // namespace
