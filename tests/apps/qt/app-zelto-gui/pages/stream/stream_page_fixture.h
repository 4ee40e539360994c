// The streaming page on a main window over a scripted engine, as the window
// creates it (page code 30), with the video samples the controller would
// hand it made from small JSON records.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "pages/page_streaming_test.h"
#include "pages/streaming_test_form.h"
#include "shell/svg_view.h"

namespace zelto_gui_test {

class StreamPageFixture : public WindowFixture {
protected:
    // The page opened with the controller's pending action and launch type:
    // from the menu (Gui) it waits for its start button.
    PageStreamingTest& openStreamPage(
        app::ApplicationController::AppType action = app::ApplicationController::Gui,
        const QString& launch = "Stream") {
        controller().pendingAction = action;
        EXPECT_TRUE(controller().launchTest(launch));
        EXPECT_TRUE(window->showPage(app::PageCode::Streaming));
        return *objects().streamingPage;
    }
    PageStreamingTest& page() const { return *objects().streamingPage; }
    const Ui::StreamingTest& form() const { return page().form(); }

    // One video's result: rate, loading and buffering times, status code.
    static zelto::TestStreamSample videoSample(double rate, unsigned loading, unsigned buffering,
                                               int status = 1001) {
        const auto test = RecordedEngine::fromJson<zelto::Test>(
            R"({"config":{"type":6},"stream":{"samples":[{"performanceRate":)" +
            std::to_string(rate) + R"(,"loadingTime":)" + std::to_string(loading) +
            R"(,"bufferingTime":)" + std::to_string(buffering) + R"(,"status":)" +
            std::to_string(status) + "}]}}");
        // A sample reads its test's record: keep a copy of its own.
        return test.stream()->samples().front().copy();
    }

    // The colour of a card's outline: its left edge, two pixels wide at
    // the picture's own scale, away from the rounded corner.
    static QString cardOutline(SVG* card) {
        return card->grab().toImage().pixelColor(0, 80).name();
    }
};

}  // namespace zelto_gui_test
