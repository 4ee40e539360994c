// The history page in a main window over a scripted engine, as the window
// builds it for its history menu, with history.db written by the program's
// own HistoryDatabase from small JSON results. Times are read in UTC and the
// date pattern is "yyyy-MM-dd"; other keys show as themselves.
#pragma once

#include <QListWidget>
#include <QTest>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/stores/history_database.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "history/cell_history.h"
#include "history/cell_history_form.h"
#include "history/page_history.h"
#include "history/page_history_form.h"
#include "support/scoped_env.h"

namespace zelto_gui_test {

// A stored result: its id, engine test type (4 speed, 5 browse, 6 stream,
// 7 full) and start; `parts` is merged over it.
inline nlohmann::json historyResult(std::uint64_t id, int type, std::uint64_t start,
                                    const nlohmann::json& parts = nlohmann::json::object()) {
    nlohmann::json result = {{"resultId", id},
                             {"globalStatus", 1001},
                             {"dateStart", start},
                             {"config", {{"type", type}}}};
    result.merge_patch(parts);
    return result;
}

inline zelto::TestResult resultFrom(const nlohmann::json& json) {
    zelto::TestResult result;
    EXPECT_TRUE(result.fromJson(json.dump())) << json.dump();
    return result;
}

// Sets TZ for the life of the object, for the C library's local time too.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : env_("TZ", std::string(zone)) { ::tzset(); }

private:
    // Destroyed last: reads the restored TZ.
    struct Reread {
        ~Reread() { ::tzset(); }
    } reread_;
    zelto_test::ScopedEnv env_;
};

class HistoryFixture : public WindowFixture {
protected:
    static constexpr int kWaitMs = 10000;

    void store(const nlohmann::json& json) const {
        window->historyDatabase()->insertResult(resultFrom(json));
    }

    // The history page of the full tests, built as the history menu does;
    // its first load is under way.
    PageHistory& openHistory() const {
        window->showPage(app::PageCode::History);
        return page();
    }
    static PageHistory& page() { return *objects().historyPage; }
    static const Ui::PageHistory& form() { return page().form(); }
    static QListWidget& list() { return *form().LIST_list_history; }
    static CellHistory* cellAt(int row) { return page().cellOf(list().item(row)); }

    static bool waitFilled() {
        return QTest::qWaitFor([] { return !page().filling; }, kWaitMs);
    }
    // Shows the history of `pageCode` as its tab does and waits for the list.
    static bool showFilled(int pageCode) {
        page().showType(pageCode);
        return waitFilled();
    }

    // An entry built on the page from `json`, outside the list.
    std::unique_ptr<CellHistory> entry(const nlohmann::json& json, bool stripe = false) const {
        return std::make_unique<CellHistory>(&page(), window.get(), resultFrom(json), stripe,
                                             nullptr);
    }

    ScopedTimeZone utc_{"UTC"};
    KeyTexts texts_{{{"DateFormat", "yyyy-MM-dd"}}};
};

}  // namespace zelto_gui_test
