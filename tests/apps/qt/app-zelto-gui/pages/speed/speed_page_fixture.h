// The speed page on a main window over a scripted engine: the page as the
// window creates it (page code 10), with helpers that hand it what the
// controller would.
#pragma once

#include <string>
#include <vector>

#include "app/stores/application_setting.h"
#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"

namespace zelto_gui_test {

class SpeedPageFixture : public WindowFixture {
protected:
    // The page as the menu opens it: pending action Gui, `launch` prepared.
    PageSpeedTest& openPage(
        const QString& launch = "Speed",
        app::ApplicationController::AppType action = app::ApplicationController::Gui) {
        controller().pendingAction = action;
        controller().launchTest(launch);
        EXPECT_TRUE(window->showPage(app::PageCode::Speed));
        return *objects().speedPage;
    }
    Ui::PageSpeedTest& form() { return objects().speedPage->form(); }

    // The samples of a download part written as JSON objects. Samples read
    // into their test's record, which the fixture keeps.
    std::vector<zelto::TestBitrateSample> samples(const std::string& json) {
        tests_.push_back(RecordedEngine::fromJson<zelto::Test>(
            R"({"config":{"type":4},"speed":{"download":{"samples":[)" + json + "]}}}"));
        return tests_.back().speed()->download()->samples();
    }

private:
    std::vector<zelto::Test> tests_;
};

}  // namespace zelto_gui_test
