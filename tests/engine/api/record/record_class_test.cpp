// The class API shared by every record: owners and views, shared and deep
// copies, the editable lock and the life of the data behind the handles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/api/info/environment.h"
#include "engine/api/info/environment_data.h"
#include "engine/api/info/info.h"
#include "engine/api/info/info_data.h"
#include "engine/api/record/record.h"
#include "engine/api/record/record_access.h"

namespace {

using zelto::Environment;
using zelto::Info;
using zelto::InfoApp;
using zelto::InfoPool;

// Engine-built data: read-only, as the engine keeps its own state.
zelto::pimpl::Info engine_info() {
    zelto::pimpl::Info info;
    info.testsTotal = 3;
    info.app.engineVersion = "4.15.11.1";
    info.serversPoolsList.emplace_back().poolId = 9;
    return info;
}

TEST(RecordClassTest, HandlesMadeByCopyShareOneData) {
    Environment first;
    Environment second(first);
    Environment third;
    third = first;
    ASSERT_TRUE(first.fromJson(R"({"metadata":"shared"})"));
    EXPECT_EQ(second.metadata(), "shared");
    EXPECT_EQ(third.metadata(), "shared");
    EXPECT_EQ(second.impl(), first.impl());
    EXPECT_EQ(third.impl(), first.impl());
}

TEST(RecordClassTest, CopyIsDeepAndEditable) {
    Environment original;
    ASSERT_TRUE(original.fromJson(R"({"metadata":"before"})"));
    Environment copy = original.copy();
    EXPECT_NE(copy.impl(), original.impl());
    ASSERT_TRUE(original.fromJson(R"({"metadata":"after"})"));
    EXPECT_EQ(copy.metadata(), "before");
    EXPECT_TRUE(copy.fromJson(R"({"metadata":"own"})"));
    EXPECT_EQ(original.metadata(), "after");
}

TEST(RecordClassTest, ViewsOfReadOnlyDataRefuseChanges) {
    const zelto::pimpl::Info engine = engine_info();
    Info view(&engine);
    EXPECT_EQ(view.impl(), &engine);
    const std::string before = view.toJson();

    EXPECT_FALSE(view.fromJson("{}"));
    EXPECT_FALSE(view.app().fromJson(R"({"appVersion":"x"})"));
    EXPECT_FALSE(view.infraCheck().fromJson(R"({"alive":false})"));
    EXPECT_FALSE(view.serversPoolsList().at(0).fromJson(R"({"poolId":1})"));
    EXPECT_EQ(view.toJson(), before);
    EXPECT_EQ(engine, engine_info());

    // What setters use to reach the data: nothing for a read-only record.
    EXPECT_EQ(zelto::pimpl::editable_data_of(view), nullptr);
    Info owned;
    EXPECT_EQ(zelto::pimpl::editable_data_of(owned), owned.impl());
}

TEST(RecordClassTest, ACopyOfAReadOnlyViewIsEditableAtEveryLevel) {
    const zelto::pimpl::Info engine = engine_info();
    Info copy = Info(&engine).copy();
    EXPECT_TRUE(copy.app().fromJson(R"({"appVersion":"2.0"})"));
    EXPECT_EQ(copy.app().appVersion(), "2.0");
    EXPECT_TRUE(copy.serversPoolsList().at(0).fromJson(R"({"poolId":1})"));
    EXPECT_EQ(copy.serversPoolsList().at(0).poolId(), 1u);
    EXPECT_TRUE(copy.fromJson(R"({"testsTotal":7})"));
    EXPECT_EQ(engine, engine_info());
}

TEST(RecordClassTest, NestedViewsOfAnOwnerChangeTheOwner) {
    Info owned;
    EXPECT_TRUE(owned.infraCheck().fromJson(R"({"alive":false})"));
    EXPECT_FALSE(owned.infraCheck().alive());
    EXPECT_EQ(owned.infraCheck().impl(),
              &static_cast<const zelto::pimpl::Info*>(owned.impl())->infraCheck);

    ASSERT_TRUE(owned.fromJson(R"({"serversPoolsList":[{"poolId":5},{}]})"));
    std::vector<InfoPool> pools = owned.serversPoolsList();
    ASSERT_EQ(pools.size(), 2u);
    EXPECT_EQ(pools[0].poolId(), 5u);
    EXPECT_EQ(pools[1].poolId(), 0u);
    EXPECT_TRUE(pools[1].fromJson(R"({"name":"second"})"));
    EXPECT_EQ(owned.serversPoolsList()[1].name(), "second");
}

TEST(RecordClassTest, AMovedFromHandleCanBeAssignedAgain) {
    Environment source;
    ASSERT_TRUE(source.fromJson(R"({"metadata":"moved"})"));
    const void* data = source.impl();
    Environment target(std::move(source));
    EXPECT_EQ(target.impl(), data);
    EXPECT_EQ(target.metadata(), "moved");

    source = target;
    EXPECT_EQ(source.metadata(), "moved");
    Environment other;
    other = std::move(target);
    EXPECT_EQ(other.impl(), data);
}

// Run under ASan: each step would read freed memory if a handle let go of
// data it still shares.
TEST(RecordClassTest, DataLivesAsLongAsItsLastOwningHandle) {
    Environment survivor;
    {
        Environment first;
        ASSERT_TRUE(first.fromJson(R"({"metadata":"kept"})"));
        survivor = first;
    }
    EXPECT_EQ(survivor.metadata(), "kept");

    Info info;
    ASSERT_TRUE(info.fromJson(R"({"app":{"appVersion":"1.2"}})"));
    const InfoApp app = info.app();
    const std::string& version = app.appVersion();
    Info keeper = info;
    info = Info();  // the first handle lets go; keeper still owns the data
    EXPECT_EQ(app.appVersion(), "1.2");
    EXPECT_EQ(version, "1.2");
}

TEST(RecordClassTest, DestroyingViewsLeavesTheirDataAlone) {
    auto data = std::make_unique<zelto::pimpl::Environment>();
    data->metadata = "owned elsewhere";
    {
        Environment view(data.get());
        Environment shared = view;
        EXPECT_EQ(shared.metadata(), "owned elsewhere");
    }
    EXPECT_EQ(data->metadata, "owned elsewhere");
}

// Copying and dropping handles of one holder on several threads at once is
// allowed (the count is atomic); the data is only read meanwhile. Run under
// TSan: the last handle may be dropped on any of the threads.
TEST(RecordClassTest, HandlesMayBeCopiedAndDroppedOnManyThreads) {
    auto info = std::make_unique<Info>();
    ASSERT_TRUE(info->fromJson(R"({"testsTotal":4})"));
    std::vector<Info> handles(4, *info);
    info.reset();
    std::vector<std::thread> threads;
    for (auto& handle : handles) {
        threads.emplace_back([mine = std::move(handle)] {
            for (int i = 0; i < 1000; ++i) {
                Info copy = mine;
                EXPECT_EQ(copy.testsTotal(), 4u);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

}  // namespace
