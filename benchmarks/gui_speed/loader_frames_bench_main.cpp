// zelto_loader_frames_bench [--frames N]: the results zone's loader (50x50,
// in a parent widget, offscreen) painted N times as it turns, at the angles
// a 60 Hz screen shows over a 1.5 s turn. Prints one line:
//
//   loader frames <N> cpu_s <seconds> us_per_frame <microseconds>
//
// The first turn draws what later turns reuse, so N should span many turns.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "process_cpu.h"
#include "shell/loader.h"
#include "shell/style/palette.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int frames = 2000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::stoi(argv[i + 1]);
        }
    }
    QWidget zone;
    zone.resize(100, 100);
    auto* loader = new Loader(&zone);
    loader->setGeometry(0, 55, 50, 50);
    loader->start(shell::colorDark);
    QImage target(zone.size(), QImage::Format_ARGB32_Premultiplied);
    // One 60 Hz frame of a 1.5 s turn.
    const double step = 360.0 * 1000 / 60 / Loader::turnDurationMs;
    const double start = processCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        loader->item()->setRotation(std::fmod(i * step, 360.0));
        target.fill(Qt::transparent);
        QPainter painter(&target);
        zone.render(&painter);
    }
    const double cpu = processCpuSeconds() - start;
    std::printf("loader frames %d cpu_s %.3f us_per_frame %.1f\n", frames, cpu, cpu * 1e6 / frames);
    return 0;
}
