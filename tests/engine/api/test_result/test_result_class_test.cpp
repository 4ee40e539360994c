// A result as the class API hands it out: defaults, shared handles, deep and
// editable copies, views of the engine's read-only result, and changes made
// through nested views.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/api/record/record_access.h"
#include "engine/api/record/record_json.h"
#include "engine/api/test_result/test_result.h"
#include "engine/api/test_result/test_result_data.h"
#include "full_document_test.h"
#include "result_checks.h"
#include "result_documents.h"

namespace {

using zelto::TestResult;
namespace pimpl = zelto::pimpl;
using result_checks::expect_editable_tree;
using result_documents::kFull;

// Returns a reference into the result rather than a copy, so tests can compare addresses as well
// as values. It must not be used once the result itself is gone.
const pimpl::TestResult& data(const TestResult& result) {
    return pimpl::data_of(result);
}

// A failed read is only reported here: gtest's ASSERT macros need a function that returns void, so
// this one uses EXPECT and the caller goes on with whatever the result holds.
TestResult full_result() {
    TestResult result;
    EXPECT_TRUE(result.fromJson(std::string(kFull)));
    return result;
}

// The engine's last result: built by the engine, so read-only throughout.
pimpl::TestResult engine_result() {
    auto parsed = pimpl::parse_record_json<pimpl::TestResult>(std::string(kFull));
    EXPECT_TRUE(parsed.has_value());
    // Moves the record out of the parser's return value, so the caller owns it and can build a
    // view on its address.
    return std::move(*parsed);
}

using TestResultClassTest = FullDocumentTest;

TEST_F(TestResultClassTest, DefaultResultHoldsTheDefaults) {
    const TestResult result;
    EXPECT_EQ(result.resultId(), 0u);
    EXPECT_EQ(result.globalStatus(), zelto::TestStatusNone);
    EXPECT_EQ(result.interruptEvent(), zelto::ZeltoEventNone);
    EXPECT_EQ(result.interruptStep(), zelto::ZeltoEventNone);
    EXPECT_EQ(result.dateStart(), 0u);
    EXPECT_EQ(result.networkStart().type(), zelto::NetworkInterfaceType::None);
    EXPECT_EQ(result.networkBest().type(), zelto::NetworkInterfaceType::None);
    // The getters are joined with || so that one part being present is enough to fail the check.
    EXPECT_FALSE(result.locationStart() || result.locationEnd() || result.locationUser() ||
                 result.locationGeocoding() || result.environmentStart() ||
                 result.environmentEnd() || result.speed() || result.browse() || result.stream() ||
                 result.ispApi() || result.share() || result.countryRecord() ||
                 result.localRecord());
    EXPECT_TRUE(result.countryStats().empty());
    EXPECT_TRUE(result.localStats().empty());
    EXPECT_EQ(result.config().toJson(), zelto::TestConfig().toJson());
    // Who made the record decides the flag: a result made through the class is editable at every
    // level, while a bare pimpl::TestResult starts read-only.
    expect_editable_tree(data(result), true, "result");
    expect_editable_tree(pimpl::TestResult{}, false, "data");
}

TEST_F(TestResultClassTest, HandlesMadeByCopyShareOneResult) {
    TestResult first;
    const TestResult second(first);
    TestResult third;
    third = first;
    // The read comes after both other handles exist, one made by copy construction and one by
    // assignment. Seeing the new id through them shows shared data and not a value taken at copy
    // time.
    ASSERT_TRUE(first.fromJson(std::string(kFull)));
    EXPECT_EQ(second.resultId(), 9876543210u);
    EXPECT_EQ(third.impl(), first.impl());
    // A nested view taken through one handle changes what all of them show.
    ASSERT_TRUE(second.share()->fromJson(R"({"resultUrl":"https://results.example/r/1"})"));
    EXPECT_EQ(third.share()->resultUrl(), "https://results.example/r/1");
}

TEST_F(TestResultClassTest, CopyIsDeepAndEditableThroughout) {
    const TestResult original = full_result();
    const std::string original_text = original.toJson();
    TestResult copy = original.copy();

    // Addresses are compared at three depths, the result, a nested part and a list row, because
    // equal text alone would not show whether the copy still points into the original.
    EXPECT_NE(copy.impl(), original.impl());
    EXPECT_NE(copy.speed()->download()->impl(), original.speed()->download()->impl());
    EXPECT_NE(copy.countryStats()[0].impl(), original.countryStats()[0].impl());
    EXPECT_EQ(copy.toJson(), original_text);
    expect_editable_tree(data(copy), true, "copy");

    // Every part of the copy changes on its own; the original keeps its data.
    EXPECT_TRUE(copy.speed()->download()->fromJson(R"({"samples":[{"bitrate":1.0},{},{}]})"));
    EXPECT_TRUE(copy.countryStats()[1].fromJson(R"({"isp":"Câble Nord"})"));
    EXPECT_TRUE(copy.networkStart().wifi()->fromJson(R"({"ssid":"Gare"})"));
    EXPECT_TRUE(copy.stream()->samples()[0].fromJson(R"({"resolution":720})"));
    EXPECT_TRUE(copy.ispApi()->apiStartResp()->fromJson(R"({"statusCode":500})"));
    // The pool id is set through a view held in a local, yet it must show in a freshly fetched
    // copy.config().speed() below: the config getters hand out views of the stored config, not
    // detached values.
    auto config_speed = copy.config().speed();
    config_speed.setPoolId(7);
    copy.config().setRepeat(9);

    // The array read above has three elements, two of them empty objects. It replaces the old
    // samples, and an empty object still counts as a sample, hence 3.
    EXPECT_EQ(copy.speed()->download()->samples().size(), 3u);
    EXPECT_EQ(copy.countryStats()[1].isp(), "Câble Nord");
    EXPECT_EQ(copy.networkStart().wifi()->ssid(), "Gare");
    EXPECT_EQ(copy.stream()->samples()[0].resolution(), 720);
    EXPECT_EQ(copy.ispApi()->apiStartResp()->statusCode(), 500);
    EXPECT_EQ(copy.config().speed().poolId(), 7u);
    EXPECT_EQ(copy.config().repeat(), 9);
    // Comparing the whole text catches a change that leaked into a written field of the original,
    // not just into the ones touched above.
    EXPECT_EQ(original.toJson(), original_text);
}

TEST_F(TestResultClassTest, EngineResultRefusesChangesThroughEveryView) {
    const pimpl::TestResult engine = engine_result();
    const std::string engine_text = pimpl::record_json_or_error(engine);
    // The view is built on the address of a const record. The record is declared first, so it is
    // destroyed after the view.
    const TestResult view(&engine);

    // An editable result accepts "{}", so a refusal here comes from the read-only state and not
    // from the JSON. The lambdas capture the view by reference and run while it is in scope. The
    // first one goes through a copied handle: copying does not lift the restriction.
    const std::pair<std::string_view, std::function<bool()>> changes[] = {
        {"result", [&] { return TestResult(view).fromJson("{}"); }},
        {"app", [&] { return view.app().fromJson("{}"); }},
        {"device", [&] { return view.device().fromJson("{}"); }},
        {"networkEnd", [&] { return view.networkEnd().fromJson("{}"); }},
        {"networkStart.wifi", [&] { return view.networkStart().wifi()->fromJson("{}"); }},
        {"locationUser", [&] { return view.locationUser()->fromJson("{}"); }},
        {"locationGeocoding", [&] { return view.locationGeocoding()->fromJson("{}"); }},
        {"environmentEnd", [&] { return view.environmentEnd()->fromJson("{}"); }},
        {"speed", [&] { return view.speed()->fromJson("{}"); }},
        {"speed.download.samples[1]",
         [&] { return view.speed()->download()->samples()[1].fromJson("{}"); }},
        {"speed.latency", [&] { return view.speed()->latency()->fromJson("{}"); }},
        {"browse.samples[0]", [&] { return view.browse()->samples()[0].fromJson("{}"); }},
        {"stream", [&] { return view.stream()->fromJson("{}"); }},
        {"ispApi.apiEndResp", [&] { return view.ispApi()->apiEndResp()->fromJson("{}"); }},
        {"share", [&] { return view.share()->fromJson("{}"); }},
        {"countryStats[1]", [&] { return view.countryStats()[1].fromJson("{}"); }},
        {"countryRecord", [&] { return view.countryRecord()->fromJson("{}"); }},
        {"localStats[0]", [&] { return view.localStats()[0].fromJson("{}"); }},
        {"localRecord", [&] { return view.localRecord()->fromJson("{}"); }},
        {"config", [&] { return view.config().fromJson("{}"); }},
        {"config.speed.download", [&] { return view.config().speed().download().fromJson("{}"); }},
    };
    for (const auto& [name, change] : changes) {
        EXPECT_FALSE(change()) << name;
    }
    // Nothing is read back from these setters directly, so the unchanged text below is what shows
    // they had no effect. The local handle is not const; what counts is the record behind it.
    auto config = view.config();
    config.setRepeat(9);
    config.setSpeed(zelto::TestConfigSpeed());
    EXPECT_EQ(view.toJson(), engine_text);
    expect_editable_tree(engine, false, "engine");

    // A copy of the view is the host's own, editable snapshot.
    TestResult snapshot = view.copy();
    expect_editable_tree(data(snapshot), true, "snapshot");
    // The engine view refused a read into this same part; the snapshot accepts it. 1003 is the
    // stored number of TestStatusError.
    EXPECT_TRUE(snapshot.speed()->fromJson(R"({"status":1003})"));
    EXPECT_EQ(snapshot.speed()->status(), zelto::TestStatusError);
    EXPECT_EQ(pimpl::record_json_or_error(engine), engine_text);
}

TEST_F(TestResultClassTest, ReadingReplacesEveryPartAndLeavesItEditable) {
    TestResult result = full_result();
    // The result starts full and the new text names two keys. What it leaves out goes back to its
    // default instead of keeping the old value: speed is dropped, localStats is emptied and config
    // equals a fresh TestConfig.
    ASSERT_TRUE(result.fromJson(
        R"({"resultId":5,"countryStats":[{"isp":"Fibre Ouest"},{"isp":"Câble Est"}]})"));
    EXPECT_EQ(result.resultId(), 5u);
    EXPECT_FALSE(result.speed() || result.share() || result.countryRecord() ||
                 result.locationStart());
    EXPECT_TRUE(result.localStats().empty());
    EXPECT_EQ(result.networkStart().type(), zelto::NetworkInterfaceType::None);
    EXPECT_EQ(result.config().toJson(), zelto::TestConfig().toJson());
    expect_editable_tree(data(result), true, "result");

    // A change made through rows[0] must show in a newly fetched list and in the written text,
    // while rows[1] keeps its own value.
    auto rows = result.countryStats();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0].fromJson(R"({"isp":"Fibre Sud","samples":3})"));
    EXPECT_EQ(result.countryStats()[0].isp(), "Fibre Sud");
    EXPECT_NE(result.toJson().find(R"("isp":"Fibre Sud")"), std::string::npos);
    EXPECT_EQ(rows[1].isp(), "Câble Est");

    // "{}" brings back the defaults, parts and rows included.
    TestResult copy = full_result().copy();
    ASSERT_TRUE(copy.fromJson("{}"));
    pimpl::TestResult defaults;
    // A bare record starts read-only and the copy is editable, so the flag is raised to bring both
    // to the same state before they are compared.
    pimpl::set_editable(defaults, true);
    EXPECT_TRUE(data(copy) == defaults);
}

TEST_F(TestResultClassTest, ListGettersShowTheRowsInPlace) {
    const TestResult result = full_result();
    const auto rows = result.countryStats();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.capacity(), 2u);
    // Each row handle points at the element inside the record, which is what lets a change made
    // through a row reach the result.
    EXPECT_EQ(rows[0].impl(), &data(result).countryStats[0]);
    EXPECT_EQ(rows[1].impl(), &data(result).countryStats[1]);
    EXPECT_EQ(result.localStats()[0].impl(), &data(result).localStats[0]);
    EXPECT_EQ(result.share()->impl(), &*data(result).share);
    EXPECT_EQ(result.config().impl(), &data(result).config);
}

// How a host hands a result to another thread: copy() on the owner's thread,
// then the copy alone goes over. Owner and worker then change their own data
// at the same time; nothing of the tree may be shared between the two.
TEST_F(TestResultClassTest, ACopyLivesOnAnotherThreadWhileTheOriginalChanges) {
    TestResult original = full_result();
    TestResult copy = original.copy();
    const std::string history = std::string(result_documents::kHistoryEntry);

    // The lambda captures the handle by value, and copied handles share one result, so the worker
    // changes the same data the outer copy refers to. The main thread therefore leaves copy alone
    // until join(). Without mutable the captured handle would be const in the body.
    std::thread worker([copy, history]() mutable {
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(copy.countryStats()[1].fromJson(R"({"isp":"Câble Nord"})"));
            ASSERT_TRUE(copy.speed()->download()->fromJson(R"({"peak":1.5})"));
            ASSERT_FALSE(copy.toJson().starts_with("<error"));
        }
        ASSERT_TRUE(copy.fromJson(history));
    });
    // i runs from 0 to 49; even turns read the history entry and odd ones the full document. The
    // last turn, 49, is odd and leaves the full document that the final check expects.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(original.fromJson(i % 2 ? std::string(kFull) : history));
    }
    worker.join();

    // Read only after join(). The worker's last step was to read the history entry, and its key
    // shows here through the shared handle.
    EXPECT_EQ(copy.resultKey(), "k-77f0");
    EXPECT_EQ(original.toJson(), full_result().toJson()) << "the last read was the full document";
}

}  // namespace
