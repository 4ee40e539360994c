// AnalSpeed: the analysis of a speed result in the result page's content
// zone: the latency of every sample as bars and the download and upload
// rates as two curves over them, read from the engine's last result. While
// the pointer moves over the charts, three labels read out both curves at
// that time and the latency of the bar under the pointer.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace app {
class MainWindow;
}

namespace Ui {
struct AnalSpeed;
}

class AnalSpeed : public QWidget {
    Q_OBJECT

public:
    // Moves closer together than this are ignored.
    static constexpr qint64 hoverIntervalMs = 30;

    AnalSpeed(QWidget* parent, app::MainWindow* mainWindow);
    ~AnalSpeed() override;

    // Gives the charts the last result's samples.
    void fill();

    // Milliseconds since the epoch (tests move time by hand).
    void setClock(std::function<qint64()> clock);
    const Ui::AnalSpeed& form() const { return *ui; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void hideReadout();

    std::unique_ptr<Ui::AnalSpeed> ui;
    app::MainWindow* mainWindow;
    std::function<qint64()> clock;
    qint64 lastHoverTime = 0;
};
