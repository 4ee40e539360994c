// The streaming test page in its four looks: waiting for the start button,
// a video playing with the first zone graded, all three videos graded, and
// a test the engine disabled. The page sits on an idle main window and is
// fed what the controller would hand it; the video is a painted test frame.
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "app/bridge/live_view.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "pages/page_streaming_test.h"
#include "shots/shot.h"

namespace shots {
namespace {

// The page's own top-level widget, holding the window the page reads.
class StreamPageShot : public QWidget {
public:
    StreamPageShot() : window_(mainWindow()) {
        setFixedSize(1000, 550);
        // The page area's light background, for this widget alone.
        setObjectName("SHOT_streamPage");
        setStyleSheet("#SHOT_streamPage{background-color:rgb(245,249,252);}");
        setAttribute(Qt::WA_StyledBackground);
    }
    ~StreamPageShot() override { delete page_; }

    PageStreamingTest& open(bool fromMenu) {
        app::ApplicationController& controller = *window_->controller();
        controller.pendingAction =
            fromMenu ? app::ApplicationController::Gui : app::ApplicationController::Test;
        controller.launchTest("Stream");
        page_ = new PageStreamingTest(this, window_.get(), &controller);
        return *page_;
    }
    // A frame of colour bands, as the engine would paint one.
    void paintVideo() const {
        ui::LiveView* view = window_->controller()->streamView;
        if (view == nullptr) {
            return;
        }
        zelto::ViewContainer::ImageConfig config;
        config.width = 320;
        config.height = 180;
        std::vector<std::uint8_t> frame(config.width * config.height * 3);
        for (std::uint32_t y = 0; y < config.height; ++y) {
            for (std::uint32_t x = 0; x < config.width; ++x) {
                std::uint8_t* pixel = &frame[(y * config.width + x) * 3];
                pixel[0] = static_cast<std::uint8_t>(40 + x * 160 / config.width);
                pixel[1] = static_cast<std::uint8_t>(90 + y * 120 / config.height);
                pixel[2] = static_cast<std::uint8_t>(200 - x * 120 / config.width);
            }
        }
        view->setFrame(frame.data(), config);
    }

private:
    std::unique_ptr<app::MainWindow> window_;
    PageStreamingTest* page_ = nullptr;
};

zelto::TestStreamSample video(double rate, int loading, int buffering, int status = 1001) {
    zelto::TestStreamSample sample;
    sample.fromJson(R"({"performanceRate":)" + std::to_string(rate) + R"(,"loadingTime":)" +
                    std::to_string(loading) + R"(,"bufferingTime":)" + std::to_string(buffering) +
                    R"(,"status":)" + std::to_string(status) + "}");
    return sample;
}

// Lets the curves' 500 ms animations end.
void settleCurves() {
    QEventLoop loop;
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
}

// The videos' configuration as the controller hands it on, then playing.
PageStreamingTest& playing(StreamPageShot& shot) {
    PageStreamingTest& page = shot.open(false);
    page.setStatus(true, true, "GetServerConfig");
    page.setStreams({240, 480, 1080});
    page.setStatus(false, true, QString());
    shot.paintVideo();
    page.raiseStreamZone();
    return page;
}

}  // namespace

void addStreamPageShots(ShotList& shots) {
    shots.push_back({"stream_page_start", [] {
                         auto shot = std::make_unique<StreamPageShot>();
                         shot->open(true);
                         settleCurves();
                         return std::unique_ptr<QWidget>(std::move(shot));
                     }});
    shots.push_back({"stream_page_running", [] {
                         auto shot = std::make_unique<StreamPageShot>();
                         PageStreamingTest& page = playing(*shot);
                         page.showVideoSample(0, video(87.25, 850, 0), false);
                         page.setProgress(63, 42);
                         settleCurves();
                         return std::unique_ptr<QWidget>(std::move(shot));
                     }});
    shots.push_back({"stream_page_graded", [] {
                         auto shot = std::make_unique<StreamPageShot>();
                         PageStreamingTest& page = playing(*shot);
                         page.showVideoSample(0, video(87.25, 850, 0), false);
                         page.showVideoSample(1, video(62.5, 1234, 480), false);
                         page.showVideoSample(2, video(0, 4012, 3250, 1005), false);
                         page.setProgress(100, 100);
                         settleCurves();
                         return std::unique_ptr<QWidget>(std::move(shot));
                     }});
    shots.push_back({"stream_page_disabled", [] {
                         auto shot = std::make_unique<StreamPageShot>();
                         PageStreamingTest& page = shot->open(false);
                         page.setStreams({240, 480, 1080});
                         page.showVideoSample(0, video(0, 0, 0, 1004), true);
                         settleCurves();
                         return std::unique_ptr<QWidget>(std::move(shot));
                     }});
}

}  // namespace shots
