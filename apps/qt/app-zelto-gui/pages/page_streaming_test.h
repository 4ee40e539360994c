// PageStreamingTest: the streaming test page. This is the part the core calls
// while a test runs; the page's form comes with the test pages. It makes a
// live view in its stream frame and registers it as the controller's stream
// view.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "engine/api/test/test_stream.h"
#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

namespace ui {
class LiveView;
}

class PageStreamingTest : public QWidget {
public:
    PageStreamingTest(QWidget* parent, app::MainWindow* mainWindow,
                      app::ApplicationController* controller);
    ~PageStreamingTest() override;

    void setStatus(bool waiting, bool details, const QString& text);
    void setStreams(const QList<std::uint16_t>& resolutions);
    void setProgress(double currentPlaying, double global);
    void showVideoSample(int index, const zelto::TestStreamSample& sample, bool disabled);

    // ZONE_streamLayout and ZONE_stream: the stream zone and its frame.
    QWidget* streamZone() const { return streamZone_; }
    QWidget* streamFrame() const { return streamFrame_; }
    ui::LiveView* liveView() const { return liveView_; }

    CallRecord record;

private:
    QWidget* streamZone_;
    QWidget* streamFrame_;
    ui::LiveView* liveView_;
};
