// PageStreamingTest: the page on which the streaming test is started and
// followed: the video the engine plays, the playing bar, the overall curve,
// a status overlay for the phases around the videos and one graded zone per
// tested resolution. It measures nothing: the application controller calls
// its display operations for the engine's streaming events.
//
// The page owns the live view it hands the controller as the stream view;
// the controller's pointer clears when the page and its view go.
#pragma once

#include <QGridLayout>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "engine/api/test/test_stream.h"
#include "pages/streaming_test_form.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageStreamingTest : public QWidget {
    Q_OBJECT

public:
    PageStreamingTest(QWidget* parent, app::MainWindow* mainWindow,
                      app::ApplicationController* controller);
    ~PageStreamingTest() override;

    // The status overlay: raised with `text` and a turning loader (none for
    // an empty text), its white shapes shown or not; or hidden and lowered,
    // the video zone dark behind the video.
    void setStatus(bool showOverlay, bool showShapes, const QString& text);
    // Labels the result zones with the resolutions in testing order and
    // shows them empty, the video loader over the first.
    void setStreams(const QList<std::uint16_t>& resolutions);
    // The current video's playing progress and the overall progress, in
    // percent.
    void setProgress(double playingPercent, double globalPercent);
    // Grades zone `index` (0 to 2) with one video's result; with `disabled`
    // every zone shows the failure whatever the index.
    void showVideoSample(int index, const zelto::TestStreamSample& sample, bool disabled);
    void raiseStreamZone();
    QGridLayout* streamLayout() const;

    const Ui::StreamingTest& form() const { return *ui_; }

public slots:
    void startTest();
    void disappearFinished();

private:
    void showResultZones(bool shown);
    void retranslate();
    QString translate(const QString& key) const;

    std::unique_ptr<Ui::StreamingTest> ui_;
    app::ApplicationController* controller_;
    app::MainWindow* mainWindow_;
    // From a result zone's left edge to the video loader over it.
    int loaderOffset_ = 185;
};
