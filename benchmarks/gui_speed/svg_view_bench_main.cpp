// zelto_svg_view_bench [--paints N]: the speed page's gauge picture (342x342,
// in a shown window, offscreen) repainted N times under the region the
// waiting ring and the gauges over it mark dirty each frame: the ring's
// square in the middle and two bands across. Prints one line:
//
//   svg view paints <N> cpu_s <seconds> us_per_paint <microseconds>
//
// The process's CPU time, Qt's painting threads included.
#include <QApplication>
#include <QRegion>
#include <cstdio>
#include <cstring>
#include <string>

#include "process_cpu.h"
#include "shell/svg_view.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int paints = 3000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--paints") == 0) {
            paints = std::stoi(argv[i + 1]);
        }
    }
    QWidget window;
    window.resize(400, 400);
    auto* view = new SVG(&window);
    view->setGeometry(29, 29, 342, 342);
    view->load(QStringLiteral("gauge"), {QStringLiteral("id=\"ext\"")},
               {QStringLiteral("id=\"ext\" fill-opacity=\"0\"")}, true);
    window.show();
    QApplication::processEvents();
    const QRegion dirty =
        QRegion(77, 77, 188, 188) + QRegion(0, 150, 342, 30) + QRegion(150, 20, 30, 300);
    view->viewport()->repaint(dirty);
    const double start = processCpuSeconds();
    for (int i = 0; i < paints; ++i) {
        view->viewport()->repaint(dirty);
    }
    const double cpu = processCpuSeconds() - start;
    std::printf("svg view paints %d cpu_s %.3f us_per_paint %.1f\n", paints, cpu,
                cpu * 1e6 / paints);
    return 0;
}
