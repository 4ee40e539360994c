#include "pages/page_streaming_test.h"

#include "app/bridge/live_view.h"
#include "app/controller/application_controller.h"

PageStreamingTest::PageStreamingTest(QWidget* parent, app::MainWindow*,
                                     app::ApplicationController* controller)
    : QWidget(parent),
      streamZone_(new QWidget(this)),
      streamFrame_(new QWidget(streamZone_)),
      liveView_(new ui::LiveView(streamFrame_)) {
    setObjectName("PageStreamingTest");
    streamZone_->setObjectName("ZONE_streamLayout");
    streamFrame_->setObjectName("ZONE_stream");
    streamZone_->setGeometry(0, 0, 640, 360);
    streamFrame_->setGeometry(0, 0, 640, 360);
    liveView_->setGeometry(0, 0, 640, 360);
    controller->setStreamView(liveView_);
}

PageStreamingTest::~PageStreamingTest() = default;

void PageStreamingTest::setStatus(bool waiting, bool details, const QString& text) {
    record.add("setStatus", {boolText(waiting), boolText(details), text});
}

void PageStreamingTest::setStreams(const QList<std::uint16_t>& resolutions) {
    QStringList labels;
    for (const auto resolution : resolutions) {
        labels.append(QString::number(resolution) + "p");
    }
    record.add("setStreams", {labels.join(',')});
}

void PageStreamingTest::setProgress(double currentPlaying, double global) {
    record.add("setProgress", {QString::number(currentPlaying), QString::number(global)});
}

void PageStreamingTest::showVideoSample(int index, const zelto::TestStreamSample& sample,
                                        bool disabled) {
    record.add("showVideoSample", {QString::number(index), QString::fromStdString(sample.toJson()),
                                   boolText(disabled)});
}
