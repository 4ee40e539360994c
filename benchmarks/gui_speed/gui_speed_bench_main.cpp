// zelto_gui_speed_bench [--threads N] [--duration MS]: the program's main
// window, offscreen, on the process's engine against the web service and
// measurement server of the environment (ZELTO_WEB_SERVICE_URL, ...), with
// fresh data under XDG_DATA_HOME. It accepts the consent, opens the speed page
// from the menu, presses its start button and, when the result page shows,
// prints one line:
//
//   gui download <Mbit/s> upload <Mbit/s> stall_ms <longest> cpu_s <seconds> wall_s <seconds>
//
// The rates are the result's averages without slow start, as the console
// host prints them. The stall is the longest time between two turns of a
// 1 ms timer on the GUI thread from the press to the result page, while the
// gauge and the charts move; the CPU time is the whole process's (engine
// threads included) over the same span, and a second line gives the GUI
// thread's own share:
//
//   gui thread cpu_s <seconds>
//
// With --paint-profile it then prints
// each widget's share of the painting over that span (paint_profile.h). The
// meter's timer costs CPU of its own (about 35 ms a second):
// --no-stall-meter leaves it off and prints "-" for the stall. With the
// meter a further line gives the five longest stalls and when each ended:
//
//   stalls <ms>ms@<seconds from the press>s ... (wall <seconds>s)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/data_folders/app_paths.h"
#include "app/startup/process_setup.h"
#include "app/stores/settings_database.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_speed_test.h"
#include "pages/page_speed_test_form.h"
#include "paint_profile.h"
#include "process_cpu.h"
#include "results/page_results.h"
#include "shell/front_of_all.h"

namespace {

// The longest gaps between two turns of a 1 ms timer, while it runs, and
// when each ended (seconds from the start): where in the test they fall.
class StallMeter {
public:
    struct Stall {
        double ms = 0;
        double atSeconds = 0;
    };
    static constexpr size_t kept = 5;

    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Stall stall{static_cast<double>(clock_.nsecsElapsed()) / 1e6,
                              static_cast<double>(sinceStart_.nsecsElapsed()) / 1e9};
            clock_.restart();
            if (longest_.size() < kept || stall.ms > longest_.back().ms) {
                longest_.insert(
                    std::ranges::upper_bound(longest_, stall.ms, std::greater<>(), &Stall::ms),
                    stall);
                if (longest_.size() > kept) {
                    longest_.pop_back();
                }
            }
        });
    }
    void start() {
        clock_.start();
        sinceStart_.start();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    double longestMs() const { return longest_.empty() ? 0 : longest_.front().ms; }
    // Longest first.
    const std::vector<Stall>& longest() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer sinceStart_;
    std::vector<Stall> longest_;
};

// Runs the event loop, as the program's own does, until `done` holds or
// `timeoutMs` passes; true when it holds. `done` is asked whenever `watched`
// is shown, and once a second besides. QTest::qWaitFor would sleep 10 ms
// between its turns, which the stall meter would count and which would
// bunch the frames; a short poll would wake the GUI thread, whose CPU time
// is what is measured, many times a second for nothing.
template <typename Predicate>
bool runUntil(Predicate done, int timeoutMs, QObject& watched) {
    QEventLoop loop;
    const auto check = [&] {
        if (done()) {
            loop.quit();
        }
    };
    class ShowWatch : public QObject {
    public:
        ShowWatch(QObject& watched, std::function<void()> shown)
            : watched_(watched), shown_(std::move(shown)) {
            watched_.installEventFilter(this);
        }
        ~ShowWatch() override { watched_.removeEventFilter(this); }

    protected:
        bool eventFilter(QObject* object, QEvent* event) override {
            if (object == &watched_ && event->type() == QEvent::Show) {
                // Once the show is over: the page is set up by then.
                QMetaObject::invokeMethod(this, shown_, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        QObject& watched_;
        std::function<void()> shown_;
    };
    const ShowWatch watch(watched, check);
    QTimer slowCheck;
    QObject::connect(&slowCheck, &QTimer::timeout, &loop, check);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    slowCheck.start(1000);
    loop.exec();
    return done();
}

int intArgument(const QStringList& arguments, const QString& name, int fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at > 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    app::useQtEventDispatcher();  // as the program does
    ProfilingApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool paintProfile = arguments.contains("--paint-profile");
    const bool stallMeter = !arguments.contains("--no-stall-meter");
    const int threads = intArgument(arguments, "--threads", 4);
    const int durationMs = intArgument(arguments, "--duration", 10000);

    app::AppPaths& paths = app::AppPaths::instance();
    auto window = std::make_unique<app::MainWindow>(threads, paths.dataDir(), paths.tempDir());
    window->show();
    window->windowActive = true;  // the arcs animate only with the focus
    app::ApplicationController& controller = *window->controller();
    FrontOfAll& overlay = *app::windowObjects().overlay;

    const auto fail = [](const char* what) {
        std::fprintf(stderr, "zelto_gui_speed_bench: %s\n", what);
        return 1;
    };
    if (!QTest::qWaitFor(
            [&] { return overlay.mode() == OverlayMode::Consent || controller.startupFinished(); },
            60000)) {
        return fail("the start-up chain did not reach the consent");
    }
    if (!controller.startupFinished()) {
        overlay.showPanel(OverlayMode::Closed, "consent accepted");
        controller.settingsStore->setValue("GDPR", "1");
        controller.initializeAC_nextStep(QString());
    }
    if (!QTest::qWaitFor([&] { return controller.startupFinished(); }, 30000)) {
        return fail("the start-up chain did not finish");
    }

    window->openMenuPage("speed");
    PageSpeedTest* page = app::windowObjects().speedPage;
    if (page == nullptr || !controller.preparedConfigs || controller.preparedConfigs->empty()) {
        return fail("no speed page or no prepared test");
    }
    zelto::TestConfig& config = controller.preparedConfigs->front();
    config.speed().download().setDuration(static_cast<std::uint32_t>(durationMs));
    config.speed().upload().setDuration(static_cast<std::uint32_t>(durationMs));

    StallMeter stalls;
    QElapsedTimer wall;
    const double cpuBefore = processCpuSeconds();
    const double guiThreadBefore = threadCpuSeconds();
    wall.start();
    if (stallMeter) {
        stalls.start();
    }
    application.profile.on = paintProfile;
    QTest::mouseClick(page->form().BUTTON_launch, Qt::LeftButton);
    PageResults* results = app::windowObjects().resultsPage;
    if (results == nullptr) {
        return fail("no result page");
    }
    const bool shown = runUntil([&] { return window->currentPageCode() == app::PageCode::Results; },
                                10 * durationMs + 60000, *results);
    stalls.stop();
    application.profile.on = false;
    const double cpu = processCpuSeconds() - cpuBefore;
    const double guiThread = threadCpuSeconds() - guiThreadBefore;
    const double wallSeconds = static_cast<double>(wall.elapsed()) / 1000;
    if (!shown) {
        return fail("the test did not end with the result page");
    }
    const std::optional<zelto::TestResult> result = controller.engineAccess().lastResult();
    const auto speed = result ? result->speed() : std::nullopt;
    if (!speed || !speed->download() || !speed->upload()) {
        return fail("the result has no download or upload");
    }
    const QByteArray stall =
        stallMeter ? QByteArray::number(stalls.longestMs(), 'f', 1) : QByteArray("-");
    std::printf("gui download %.1f upload %.1f stall_ms %s cpu_s %.2f wall_s %.2f\n",
                speed->download()->averageExcludingSlowStart() / 1e6,
                speed->upload()->averageExcludingSlowStart() / 1e6, stall.constData(), cpu,
                wallSeconds);
    std::printf("gui thread cpu_s %.2f\n", guiThread);
    if (stallMeter) {
        std::printf("stalls");
        for (const StallMeter::Stall& stall : stalls.longest()) {
            std::printf(" %.1fms@%.2fs", stall.ms, stall.atSeconds);
        }
        std::printf(" (wall %.2fs)\n", wallSeconds);
    }
    if (paintProfile) {
        application.profile.print(stdout, 30);
    }
    std::fflush(stdout);

    // The figures are out: the window closes whether or not the run has wound
    // down by then.
    static_cast<void>(QTest::qWaitFor([&] { return !controller.testRunning; }, 30000));
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    QTimer::singleShot(60000, window.get(), [] { QCoreApplication::exit(99); });
    return QCoreApplication::exec() == 0 ? 0 : 1;
}
