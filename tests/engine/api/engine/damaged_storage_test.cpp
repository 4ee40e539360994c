// A storage file holding queued results, damaged one way per case, then an
// engine start: whatever does not read as an engine database is moved aside
// whole, a new database made and the host told once after the start; nothing
// that held rows is taken silently as new, and no damage blocks the start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/engine_process/engine_fixture.h"
#include "engine/api/engine/engine_impl.h"
#include "engine/web_service/database/database.h"
#include "engine/web_service/database/results_table.h"
#include "peer_rig.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Bytes = std::vector<char>;

// The stream iterators take raw bytes without skipping white space, and binary mode prevents
// newline translation, so the result can be compared byte for byte. A file that cannot be opened
// gives an empty vector.
Bytes bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation makes a shortened content really shorten the file, and an empty vector leaves a file
// of zero bytes. The temporary stream closes at the end of the statement, so the file is complete
// when the function returns.
void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DamagedStorage : public testing::Test, protected engine_test::PeerRig {
protected:
    enum class Outcome {
        Opened,    // no file set aside, nothing reported
        SetAside,  // moved aside as it was, a new database, 22000 once after 20010
        Refused,   // 20160, the file left in place as it was
    };

    // The table fills this in by position. The two switches come last with false as default, so
    // most cases stop after the outcome.
    struct Damage {
        const char* name;
        // Changes the stored bytes of a database holding three queued results.
        std::function<void(Bytes&)> change;
        Outcome outcome;
        // The file is sealed under another database key.
        bool other_key = false;
        // Another connection holds the file's exclusive lock during the start.
        bool locked = false;
    };

    fs::path database_path() const { return folder.path() / "engine.db"; }

    // Files are found by the start of their name, as the rest is chosen by the engine. The order
    // is that of the directory, which is why the test first requires exactly one.
    std::vector<fs::path> set_aside_files() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("engine.db.foreign-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // The assertions leave this function only, not the calling test. The database goes out of
    // scope on return, before the test reads the file's bytes.
    void fill_database() {
        auto db = database::initDatabase(database_path());
        ASSERT_TRUE(db) << db.error().message;
        for (int i = 1; i <= 3; ++i) {
            const std::string run = R"({"scenarioRunId":"queued-)" + std::to_string(i) + "\"}";
            ASSERT_TRUE(database::push_result(*db, run));
        }
    }

    // The engine's start and stop and each critical error by its code, from
    // its storage path to the end of one start and stop.
    std::vector<std::int32_t> start_and_stop() {
        std::vector<std::int32_t> heard;
        auto engine = std::make_unique<zelto::pimpl::Engine>();
        engine->set_process_options(engine_test::wired_options());
        engine->setDelegate(&host);
        // The handler is in place before the storage path is given, because a refused path is
        // reported from that call and not from the start.
        host.on_event = [&](zelto::EventType code) {
            if (code == zelto::ZeltoEventEngineCriticalError) {
                // The event says only that something critical happened. The reason is read from
                // the engine inside the handler, while it belongs to this event.
                heard.push_back(engine->errorCode());
            } else if (code == zelto::ZeltoEventEngineStart ||
                       code == zelto::ZeltoEventEngineStop) {
                heard.push_back(code);
            }
        };
        engine->setPersistentStoragePath(database_path());
        engine->start("3.1.0", "3.1", loop.delegate());
        // A refused start never announces itself, so an idle engine ends the wait too; without
        // that condition such a case would use up the 30 seconds.
        loop.run_until(
            [&] {
                return std::ranges::count(heard, zelto::ZeltoEventEngineStart) > 0 ||
                       engine->idle();
            },
            30s);
        // After a refused start the engine is idle already and this call adds no event, which is
        // why that outcome expects a single code.
        engine->stop();
        loop.run_until([&] { return engine->idle(); }, 30s);
        // The handler refers to the local list and engine, while the host lives on for the next
        // case, so it must be removed before returning.
        host.on_event = nullptr;
        return heard;
    }
};

TEST_F(DamagedStorage, EveryDamageEndsSetAsideAndReportedOrRefusedWithTheFileKept) {
    const auto keep = [](std::size_t bytes) {
        return [bytes](Bytes& stored) { stored.resize(bytes); };
    };
    const auto cut = [](std::size_t bytes) {
        return [bytes](Bytes& stored) { stored.resize(stored.size() - bytes); };
    };
    // XOR with a value other than zero changes the byte whatever it held: 0x00 becomes 0x5A, and
    // 0x5A becomes 0x00.
    const auto flip = [](std::size_t offset) {
        return [offset](Bytes& stored) { stored[offset] ^= 0x5A; };
    };
    const auto none = [](Bytes&) {};
    using enum Outcome;
    // Magic and nonce take the first 20 bytes. Offset 10 therefore falls in the nonce, 30 is index
    // 10 of the database behind it, and 120 is index 100 there. An empty file holds no rows, so it
    // counts as new and is not set aside.
    const Damage damages[] = {
        {"none", none, Opened},
        {"empty, as an interrupted creation leaves it", keep(0), Opened},
        {"cut to its first 10 bytes", keep(10), SetAside},
        {"cut to its first 20 bytes, magic and nonce kept", keep(20), SetAside},
        {"its first byte changed", flip(0), SetAside},
        {"a text file in its place",
         [](Bytes& stored) {
             const std::string text = "queued results, in plain words\n";
             stored.assign(text.begin(), text.end());
         },
         SetAside},
        {"a byte of the nonce changed", flip(10), SetAside},
        {"a byte of the database header changed", flip(30), SetAside},
        {"sealed under another database key", none, SetAside, true},
        {"cut by 1000 bytes", cut(1000), SetAside},
        {"cut to half", [](Bytes& stored) { stored.resize(stored.size() / 2); }, SetAside},
        {"cut by its last byte", cut(1), SetAside},
        {"a byte of page 1 changed", flip(20 + 100), SetAside},
        {"locked by another connection", none, Refused, false, true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Cases share one folder. A file set aside by an earlier case would be counted again, and
        // an old database would add its rows to the three of this one.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            fs::remove(entry.path());
        }
        zelto_test::LogCapture::clear();
        {
            // The other key applies only inside this block, while the database is filled; the
            // engine later opens the file under its usual key.
            std::optional<zelto_test::ScopedEnv> other_key;
            if (damage.other_key) {
                other_key.emplace(
                    "ZELTO_DATABASE_KEY",
                    "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
            }
            fill_database();
        }
        // The vector keeps the damaged bytes, not the original ones, because the file set aside
        // has to match what the engine found.
        Bytes stored = bytes_of(database_path());
        damage.change(stored);
        write_file(database_path(), stored);
        // Declared outside the condition so that the connection and its lock last through the
        // start and can be used again in the check.
        std::optional<database::Database> holder;
        if (damage.locked) {
            holder.emplace(std::move(database::initDatabase(database_path()).value()));
            // The open exclusive transaction keeps the engine's own connection out until the
            // COMMIT further down.
            holder->connection().exec("BEGIN EXCLUSIVE");
        }

        const std::vector<std::int32_t> heard = start_and_stop();

        const auto aside = set_aside_files();
        // A failed assertion ends this case only.
        [&] {
            switch (damage.outcome) {
                case Opened:
                    EXPECT_EQ(heard, (std::vector<std::int32_t>{zelto::ZeltoEventEngineStart,
                                                                zelto::ZeltoEventEngineStop}));
                    EXPECT_TRUE(aside.empty());
                    break;
                case SetAside: {
                    // The whole sequence is compared: the error arrives after the start and before
                    // the stop, and a second report would fail the check.
                    EXPECT_EQ(heard,
                              (std::vector<std::int32_t>{zelto::ZeltoEventEngineStart,
                                                         zelto::ZeltoEventDatabaseErrorGeneral,
                                                         zelto::ZeltoEventEngineStop}));
                    ASSERT_EQ(aside.size(), 1u);
                    EXPECT_EQ(bytes_of(aside.front()), stored);
                    EXPECT_TRUE(
                        zelto_test::LogCapture::contains("moved to " + aside.front().string()));
                    // Opening the path again shows that a usable database took the place of the
                    // old one. A failed count gives -1 and cannot pass for zero rows.
                    auto fresh = database::initDatabase(database_path());
                    ASSERT_TRUE(fresh) << fresh.error().message;
                    EXPECT_EQ(database::count_results(*fresh).value_or(-1), 0);
                    break;
                }
                case Refused:
                    EXPECT_EQ(heard, (std::vector<std::int32_t>{
                                         zelto::ZeltoEventEngineCriticalErrorDatabaseCreation}));
                    EXPECT_TRUE(aside.empty());
                    // The lock is given up first, then the same connection counts the three rows,
                    // which shows that the refused start left them in place.
                    holder->connection().exec("COMMIT");
                    EXPECT_EQ(database::count_results(*holder).value_or(-1), 3);
                    break;
            }
        }();
    }
}

}  // namespace
