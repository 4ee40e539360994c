// Sliding content: tweenAnimation moves a widget to a position and reports its
// end; MotionController turns the main window's page changes into slides;
// NoBorderWindow is the separate frameless window that hosts web content over
// a page zone. This is the part the core calls; the slides' snapshots come
// with the shell.
#pragma once

#include <QPropertyAnimation>
#include <QWidget>

#include "shell/call_record.h"

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

// Slides `target` to (x, y) over `durationMs` (linear, size kept), starting at
// once; deletes itself when it stops.
class tweenAnimation : public QPropertyAnimation {
    Q_OBJECT

public:
    tweenAnimation(QWidget* target, float x, float y, float durationMs);

signals:
    void displacementFinished();

protected:
    void updateState(QAbstractAnimation::State newState,
                     QAbstractAnimation::State oldState) override;
};

class MotionController : public QObject {
public:
    MotionController();
    ~MotionController() override;

    void setup(app::MainWindow* window, app::ApplicationController* controller, int width);
    // Freezes the page area and uncovers the results loader.
    void prepareTransition();
    // Slides the page area out and the page zone in: offset 0 forward, 2000
    // backward.
    void startTransition(int offset);

    CallRecord record;

private:
    app::MainWindow* window_ = nullptr;
    int width_ = 0;
};

class NoBorderWindow : public QWidget {
public:
    explicit NoBorderWindow(QWidget* owner);
    ~NoBorderWindow() override;

    // Places the window at the screen rectangle; `noInteraction` false puts
    // the shield over the content.
    void showAt(int x, int y, int w, int h, bool noInteraction);
    QWidget* browserZone() const { return browser_; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* owner_;
    QWidget* shield_;
    QWidget* browser_;
};
