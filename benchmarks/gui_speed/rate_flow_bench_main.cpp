// zelto_rate_flow_bench [--phases N] [--samples N] [--only whole|partial]
// [--paint-profile]: the speed page's live rate chart (490x201) over its
// panel picture (664x283), as the page lays them out, in a shown window
// offscreen, fed phase after phase of samples (50 ms apart, noisy around a
// plateau, the first 20 in slow start, so that the drawing starts at point
// 20, a tenth of the way), each painted before the next. Odd phases mark the
// whole chart dirty at each new point as well, as it was before a point
// repainted only what it changes.
// Prints one line:
//
//   rate flow samples <N> whole_us <per sample> partial_us <per sample> ratio <partial/whole>
//
// The process's CPU time per sample, Qt's painting threads included.
// --only runs every phase one way; --paint-profile then prints where the
// painting went, per widget (paint_profile.h).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/api/test/test_speed_samples.h"
#include "paint_profile.h"
#include "process_cpu.h"
#include "shell/charts/chart_rate_flow.h"
#include "shell/style/palette.h"
#include "shell/svg_view.h"

namespace {

zelto::TestBitrateSample sample(double bitrate, bool slowStart, double progress) {
    zelto::TestBitrateSample s;
    const std::string json =
        R"({"bitrate":)" + std::to_string(bitrate) + R"(,"duration":50,"slowStartPeriod":)" +
        (slowStart ? "true" : "false") + R"(,"timeProgressExcludingSlowStart":)" +
        std::to_string(progress) + "}";
    s.fromJson(json);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ProfilingApplication app(argc, argv);
    int phases = 20;
    int count = 200;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--paint-profile") == 0) {
            app.profile.on = true;
        } else if (i + 1 == argc) {
            break;
        } else if (std::strcmp(argv[i], "--phases") == 0) {
            phases = std::stoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--samples") == 0) {
            count = std::stoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--only") == 0) {
            only = argv[i + 1];
        }
    }
    constexpr int kSlowStart = 20;
    std::mt19937 random(7);
    std::normal_distribution<double> noise(1, 0.15);
    std::vector<zelto::TestBitrateSample> samples;
    for (int k = 0; k < count; ++k) {
        const bool slowStart = k < kSlowStart;
        samples.push_back(
            sample(5e6 * noise(random) * (slowStart ? (k + 1.0) / kSlowStart : 1), slowStart,
                   slowStart ? 0 : 100.0 * (k - kSlowStart + 1) / (count - kSlowStart)));
    }

    QWidget window;
    window.resize(700, 420);
    window.setAutoFillBackground(true);
    auto* panel = new SVG(&window);
    panel->setGeometry(0, 20, 664, 283);
    panel->load(QStringLiteral("ZWRT"), {QStringLiteral("fill=\"#FFFFFF\"")},
                {QStringLiteral("fill=\"#FFF\"")}, true);
    auto* chart = new ChartRateFlow(&window);
    chart->setGeometry(150, 79, 490, 201);
    window.show();
    QApplication::processEvents();

    double cpu[2] = {0, 0};
    for (int phase = 0; phase < phases; ++phase) {
        const bool whole = only.empty() ? phase % 2 == 1 : only == "whole";
        chart->reset();
        chart->configure(shell::colorBlue, shell::colorLime, 10000);
        QApplication::processEvents();
        std::vector<zelto::TestBitrateSample> sofar;
        const double start = processCpuSeconds();
        for (const zelto::TestBitrateSample& next : samples) {
            sofar.push_back(next);
            const std::size_t points = chart->points().size();
            chart->setSamples(sofar);
            if (whole && chart->points().size() != points) {
                chart->update();
            }
            QApplication::processEvents();
        }
        cpu[whole ? 1 : 0] += processCpuSeconds() - start;
    }
    // Phases run each way, the even ones partial when both are run.
    const int wholePhases = only.empty() ? phases / 2 : only == "whole" ? phases : 0;
    const int partialPhases = phases - wholePhases;
    const auto perSample = [count](double seconds, int runs) {
        return runs > 0 ? seconds * 1e6 / count / runs : 0.0;
    };
    const double wholeUs = perSample(cpu[1], wholePhases);
    const double partialUs = perSample(cpu[0], partialPhases);
    std::printf("rate flow samples %d whole_us %.1f partial_us %.1f ratio %.3f\n", count, wholeUs,
                partialUs, wholeUs > 0 ? partialUs / wholeUs : 0);
    if (app.profile.on) {
        app.profile.print(stdout, 6);
    }
    return 0;
}
