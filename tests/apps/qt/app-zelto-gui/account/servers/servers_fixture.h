// The server choice as the speed page opens it on a main window over a
// scripted engine: the engine's pools are written as JSON and the engine's
// events are handed to the controller, which drives the page.
#pragma once

#include <QListWidget>
#include <QString>
#include <string>
#include <vector>

#include "account/page_servers_list.h"
#include "account/page_servers_list_form.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "engine/api/event_type.h"
#include "pages/page_speed_test.h"

namespace zelto_gui_test {

struct PoolSpec {
    std::uint32_t id = 1;
    std::string name = "Pool";
    std::string type = "os";
    std::string country = "fr";
    double latitude = 0;
    double longitude = 0;
    bool ipV6 = false;
};

inline std::string poolJson(const PoolSpec& pool) {
    return R"({"poolId":)" + std::to_string(pool.id) + R"(,"name":")" + pool.name +
           R"(","type":")" + pool.type + R"(","locationCountry":")" + pool.country +
           R"(","locationLatitude":)" + std::to_string(pool.latitude) + R"(,"locationLongitude":)" +
           std::to_string(pool.longitude) + R"(,"ipV6":)" + (pool.ipV6 ? "true" : "false") + "}";
}

// `count` pools named "Pool <i>", ids from 1, a degree of latitude apart.
inline std::vector<PoolSpec> numberedPools(int count) {
    std::vector<PoolSpec> pools;
    for (int i = 0; i < count; ++i) {
        pools.push_back({static_cast<std::uint32_t>(i + 1), "Pool " + std::to_string(i), "os", "fr",
                         -60.0 + i % 120, i * 1.5 - 180.0, false});
    }
    return pools;
}

inline zelto::InfoPool infoPool(const PoolSpec& spec) {
    return RecordedEngine::fromJson<zelto::InfoPool>(poolJson(spec));
}

class ServersFixture : public WindowFixture {
protected:
    // The speed page's server choice, as its button opens it.
    PageServersList& openChoice() {
        if (window->currentPageCode() != app::PageCode::Speed) {
            EXPECT_TRUE(window->showPage(app::PageCode::Speed));
        }
        objects().speedPage->openChooseServer();
        return *objects().speedPage->serversList;
    }
    PageServersList* serversList() const { return objects().speedPage->serversList.data(); }

    void setEnginePools(const std::vector<PoolSpec>& pools) {
        std::string json;
        for (const PoolSpec& pool : pools) {
            json += (json.empty() ? "" : ",") + poolJson(pool);
        }
        engine->infoRecord =
            RecordedEngine::fromJson<zelto::Info>(R"({"serversPoolsList":[)" + json + "]}");
    }
    // The engine's pools arrive (the list fills, the page waits) ...
    void poolsReady(const std::vector<PoolSpec>& pools) {
        setEnginePools(pools);
        controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReady);
    }
    // ... and the choice opens with the globe.
    void poolsReset() {
        controller().receiveFromEngine(zelto::ZeltoEventTestSpeedServersPoolsReset);
    }

    QListWidget& list() { return *serversList()->form().LIST_servers; }
    bool hasCell(int row) { return list().itemWidget(list().item(row)) != nullptr; }
    std::vector<int> rowsWithCells() {
        std::vector<int> rows;
        for (int row = 0; row < list().count(); ++row) {
            if (hasCell(row)) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    std::vector<int> shownRows() {
        std::vector<int> rows;
        for (int row = 0; row < list().count(); ++row) {
            if (!list().item(row)->isHidden()) {
                rows.push_back(row);
            }
        }
        return rows;
    }
};

}  // namespace zelto_gui_test
