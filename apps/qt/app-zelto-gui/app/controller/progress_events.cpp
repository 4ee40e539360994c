// The application controller's handler of the events of running tests: the
// server pools, the speed test's phases and samples, the browsing test's pages
// and the streaming test's videos become calls on the test pages, the server
// list and the top bar.
#include <QList>
#include <QStringList>

#include "account/page_servers_list.h"
#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "pages/page_browse_test.h"
#include "pages/page_speed_test.h"
#include "pages/page_streaming_test.h"
#include "shell/display_helpers.h"
#include "shell/front_of_all.h"
#include "shell/motion.h"
#include "shell/root_menu_top.h"

namespace app {
namespace {

// The speed and loaded-latency figures are formatted 5 wide, those of the latency test itself 7
// wide.
QString figure(double value, quint8 width) {
    return shell::formatFixedWidth(value, width, true, "right");
}

// A figure the engine may not have (0 or -1): "-" unless above 0 once
// narrowed to single precision.
QString conditionalFigure(double value) {
    // Narrowing comes before the comparison because a tiny double can vanish in it: 1e-50 is above
    // 0, but becomes 0 as a float and is shown as "-". NaN fails the comparison and gives "-" too.
    const float narrowed = static_cast<float>(value);
    return narrowed > 0 ? figure(narrowed, 5) : QStringLiteral("-");
}

}  // namespace

// Without a top bar the event is dropped; callers need no check of their own.
void ApplicationController::showTopBarEvent(unsigned code) {
    if (RootMenuTop* topBar = windowObjects().topBar) {
        topBar->showTestEvent(code);
    }
}

// Returns true for a code that has a case below, even when a missing page or test left nothing to
// do, and false for other codes. True therefore means that the code is known here, not that
// something was drawn.
bool ApplicationController::progressEvent(unsigned code) {
    EngineAccess& engine = engineAccess();
    WindowObjects& objects = windowObjects();
    // The pages may be null, so the cases check a pointer before using it. The pointers are read
    // once for the event; a case that shows another page has to read its pointer again.
    PageSpeedTest* speedPage = objects.speedPage;
    PageBrowseTest* browsePage = objects.browsePage;
    PageStreamingTest* streamingPage = objects.streamingPage;
    // The list is reached through the speed page, so a serversList that is not null also proves
    // that speedPage is not null. The pools error case relies on this when it calls speedPage
    // without a check.
    PageServersList* serversList = speedPage != nullptr ? speedPage->serversList.data() : nullptr;
    const std::optional<zelto::Test> test = engine.test();
    // speed holds a value only when test does. Cases that have checked speed may therefore use
    // test directly.
    const std::optional<zelto::TestSpeed> speed = test ? test->speed() : std::nullopt;
    const auto speedStatus = [&](const char* key) {
        if (speedPage != nullptr) {
            speedPage->setStatusText(translate(key));
        }
    };
    // The lambda captures streamingPage by reference, so it sees the pointer as it is at the call,
    // including a new value assigned in a case.
    const auto streamStatus = [&](bool waiting, bool details, const QString& text) {
        if (streamingPage != nullptr) {
            streamingPage->setStatus(waiting, details, text);
        }
    };
    // Uses serversList unchecked: call it only after a test for null, as both pool cases below do.
    const auto showPoolsChoice = [&] {
        serversList->setWaiting(false);
        serversList->showChoice();
    };

    switch (code) {
        // Server pools.
        case zelto::ZeltoEventTestSpeedServersPoolsReady:
            // The three pool events act only while the List action is pending. At other times they
            // change nothing, yet still count as handled.
            if (pendingAction == List && serversList != nullptr) {
                const std::vector<zelto::InfoPool> pools = engine.info().serversPoolsList();
                serversList->setPools(pools);
                serversList->setWaiting(true);
                serversList->fillList();
                showOverlay(OverlayMode::Closed, "from ZeltoEventTestSpeedServersPoolsReady");
                // The number of pools goes on a second line under the translated text: with 250
                // pools that line reads "250".
                serversList->setLoadingText(translate("MapsRetreivingInfo") + "\n" +
                                            QString::number(pools.size()));
            }
            break;
        case zelto::ZeltoEventTestSpeedServersPoolsReset:
            if (pendingAction == List && serversList != nullptr) {
                showPoolsChoice();
            }
            break;
        case zelto::ZeltoEventTestSpeedServersPoolsError:
            if (pendingAction == List && serversList != nullptr) {
                // An error does not discard a list that is already long: with 101 pools the choice
                // is still shown, with 100 or fewer it is closed and the error reported.
                if (engine.info().serversPoolsList().size() > 100) {
                    showPoolsChoice();
                } else {
                    speedPage->closeServerChoice();
                    // Closed is asked for before the toast, so that the toast is the last thing
                    // asked of the overlay.
                    showOverlay(OverlayMode::Closed, "from ZeltoEventTestSpeedServersPoolsError");
                    showOverlay(OverlayMode::Toast, translate("GetPoolError"), false);
                }
            }
            break;

        // Speed test.
        case zelto::ZeltoEventTestSpeedGetConfig:
            speedStatus("GetServerConfig");
            break;
        case zelto::ZeltoEventTestSpeedGetConfigReady:
            // Done before speed is checked, so the overlay is closed even when there is no server
            // to display.
            showOverlay(OverlayMode::Closed, "from ZeltoEventTestSpeedGetConfigReady");
            if (speed && speedPage != nullptr) {
                const QStringList lines = shell::poolDescription(speed->pool());
                // Guards the indexing below, which reads lines[0] to lines[5]. With a shorter
                // description setServerDisplay is not called and the page is left as it was.
                if (lines.size() >= 7) {
                    speedPage->setServerDisplay(lines[0], lines[1], lines[2], lines[3], lines[4],
                                                lines[5],
                                                shell::testShowsIpv6Sign(*speed, engine.network()));
                }
            }
            break;
        case zelto::ZeltoEventTestSpeedGetConfigPoolNotFound:
            // The code passed first is that of a network error; the event goes along as the second
            // argument and keeps the cause known.
            showError(ZeltoAppErrorNetworkWsError, zelto::ZeltoEventTestSpeedGetConfigPoolNotFound);
            break;
        case zelto::ZeltoEventTestSpeedDownloadConnect:
            if (speedPage != nullptr) {
                speedPage->setStatusText(translate("ServerConnection"));
                // The duration comes from the configuration of the test, not from speed, so the
                // transfer view starts even while the test has no speed results. Without a test
                // the duration is 0.
                speedPage->startTransfer(test ? test->config().speed().download().duration() : 0,
                                         "download");
            }
            showTopBarEvent(code);
            break;
        case zelto::ZeltoEventTestSpeedDownloadSlowStartPeriod:
            showTopBarEvent(code);
            speedStatus("CachingData");
            break;
        case zelto::ZeltoEventTestSpeedDownloadRegularPeriod:
            showTopBarEvent(code);
            speedStatus("DataReception");
            break;
        case zelto::ZeltoEventTestSpeedDownloadNewSample:
            if (speed && speedPage != nullptr) {
                // The status is set again with each sample, so a sample that arrives while
                // "CachingData" is shown replaces that text.
                speedPage->setStatusText(translate("DataReception"));
                if (const auto download = speed->download()) {
                    speedPage->addBitrateSamples(download->samples());
                }
            }
            break;
        // The speed page is not told here: its final figures come with the separate StatsReady
        // events.
        case zelto::ZeltoEventTestSpeedDownloadStats:
        case zelto::ZeltoEventTestSpeedUploadStats:
            showTopBarEvent(code);
            break;
        case zelto::ZeltoEventTestBrowseStats:
            showTopBarEvent(code);
            redrawBrowseCards(true);
            break;
        case zelto::ZeltoEventTestSpeedDownloadStatsReady:
            if (speed && speedPage != nullptr) {
                if (const auto download = speed->download()) {
                    // Peak and average are formatted whatever their value, while the three TCP
                    // figures may be absent. A loss of 0.5 with a latency of -1 gives a number for
                    // the first and "-" for the second.
                    speedPage->showDownloadResult(figure(download->peak(), 5),
                                                  figure(download->averageExcludingSlowStart(), 5),
                                                  conditionalFigure(download->tcpPacketLoss()),
                                                  conditionalFigure(download->tcpLoadedLatency()),
                                                  conditionalFigure(download->tcpLoadedJitter()));
                }
            }
            break;
        case zelto::ZeltoEventTestSpeedUploadDataGeneration:
            if (speedPage != nullptr) {
                speedPage->waitUpload();
            }
            break;
        case zelto::ZeltoEventTestSpeedUploadConnect:
            showTopBarEvent(code);
            if (speedPage != nullptr) {
                speedPage->startTransfer(test ? test->config().speed().upload().duration() : 0,
                                         "upload");
                speedPage->setStatusText(translate("ServerConnection"));
            }
            break;
        case zelto::ZeltoEventTestSpeedUploadSlowStartPeriod:
            speedStatus("CachingData");
            showTopBarEvent(code);
            break;
        case zelto::ZeltoEventTestSpeedUploadRegularPeriod:
            showTopBarEvent(code);
            speedStatus("DataUpload");
            break;
        case zelto::ZeltoEventTestSpeedUploadNewSample:
            if (speed && speedPage != nullptr) {
                speedPage->setStatusText(translate("DataUpload"));
                if (const auto upload = speed->upload()) {
                    speedPage->addBitrateSamples(upload->samples());
                }
            }
            break;
        case zelto::ZeltoEventTestSpeedUploadStatsReady:
            if (speed && speedPage != nullptr) {
                if (const auto upload = speed->upload()) {
                    // Same split as for the download, with one figure fewer: no packet loss is
                    // passed for the upload.
                    speedPage->showUploadResult(figure(upload->peak(), 5),
                                                figure(upload->averageExcludingSlowStart(), 5),
                                                conditionalFigure(upload->tcpLoadedLatency()),
                                                conditionalFigure(upload->tcpLoadedJitter()));
                }
            }
            break;
        case zelto::ZeltoEventTestSpeedLatencyStartSample:
            if (speed && speedPage != nullptr) {
                speedPage->startLatency(test->config().speed().latency().samples());
            }
            break;
        case zelto::ZeltoEventTestSpeedLatencyNewSample:
            showTopBarEvent(code);
            if (speed && speedPage != nullptr) {
                QList<double> latencies;
                // When there is no latency part yet, the page is still called, with an empty list.
                // The StatsReady case below differs: it skips the page then.
                if (const auto latency = speed->latency()) {
                    for (const zelto::TestLatencySample& sample : latency->samples()) {
                        latencies.append(sample.latency());
                    }
                }
                speedPage->showLatencyProgress(std::move(latencies));
            }
            break;
        case zelto::ZeltoEventTestSpeedLatencyStats:
            if (speedPage != nullptr) {
                speedPage->playLatencyEnd();
            }
            break;
        case zelto::ZeltoEventTestSpeedLatencyStatsReady:
            showTopBarEvent(code);
            if (speed && speedPage != nullptr) {
                if (const auto latency = speed->latency()) {
                    speedPage->showLatencyResult(figure(latency->minimum(), 7),
                                                 figure(latency->average(), 7),
                                                 figure(latency->jitter(), 7));
                }
            }
            break;
        case zelto::ZeltoEventTestSpeedLatencyPause:
            // In a full test this pause is where the window moves on to the browsing page. For
            // another requested type the page stays as it is.
            if (requestedTestType == Full) {
                mainWindow->motionController()->startTransition(0);
                mainWindow->showPage(PageCode::Browse);
            }
            break;

        // Browsing test.
        case zelto::ZeltoEventTestBrowseGetConfig:
            // Cleared as each browsing test begins, so that a value left by an earlier test does
            // not reach showUrlResults with the new samples.
            browseDisabled = false;
            if (browsePage != nullptr) {
                // The first argument is true from here until the configuration is ready, when the
                // next case passes false with the same text.
                browsePage->setStatus(true, pendingAction == Test, translate("GetServerConfig"));
            }
            break;
        case zelto::ZeltoEventTestBrowseGetConfigReady:
            if (browsePage != nullptr) {
                browsePage->setStatus(false, pendingAction == Test, translate("GetServerConfig"));
            }
            showTopBarEvent(code);
            if (test && browsePage != nullptr) {
                QStringList urls;
                for (const std::string& url : test->config().browse().urls()) {
                    urls.append(QString::fromStdString(url));
                }
                // An empty list is not passed on, so the page keeps the addresses it had.
                if (!urls.isEmpty()) {
                    browsePage->setUrls(std::move(urls));
                }
            }
            break;
        case zelto::ZeltoEventTestBrowseUrlNewSample:
            if (test && browsePage != nullptr) {
                if (const auto browse = test->browse()) {
                    QList<std::uint64_t> bytes;
                    QList<std::uint32_t> times;
                    QList<double> rates;
                    QStringList statuses;
                    const std::vector<zelto::TestBrowseSample> samples = browse->samples();
                    // The four lists are filled in one loop and stay parallel: index i in each of
                    // them belongs to sample i. A new column must be appended here for every
                    // sample, or the rows would shift.
                    for (const zelto::TestBrowseSample& sample : samples) {
                        bytes.append(sample.bytesTransferred());
                        times.append(sample.loadingTime());
                        rates.append(sample.performanceRate());
                        statuses.append(shell::statusName(sample.status()));
                    }
                    browsePage->showUrlResults(bytes, times, rates, statuses, browseDisabled);
                    // The share of the configured pages loaded so far.
                    const std::size_t urlCount = test->config().browse().urls().size();
                    // Prevents a division by zero when no page is configured. With 3 samples for
                    // 10 configured pages the progress is 3 * 100.0 / 10 = 30.
                    if (urlCount > 0) {
                        browsePage->setProgress(static_cast<double>(samples.size()) * 100.0 /
                                                static_cast<double>(urlCount));
                    }
                }
            }
            break;
        case zelto::ZeltoEventTestBrowsePause:
            // Goes by the type in the test's own configuration, unlike the page changes, which go
            // by requestedTestType. The streaming page is not shown yet; that happens when the
            // streaming configuration is requested.
            if (test && test->browse() && test->config().type() == zelto::TestType::Full) {
                showOverlay(OverlayMode::Closed, "from ZeltoEventTestBrowsePause");
            }
            break;

        // Streaming test.
        case zelto::ZeltoEventTestStreamGetConfig:
            streamDisabled = false;
            if (requestedTestType == Full) {
                mainWindow->motionController()->startTransition(0);
                mainWindow->showPage(PageCode::Streaming);
            }
            // Read again because showPage may have changed the pointer since the start of the
            // function. With the old value, a page that has just appeared would miss its status
            // and streamLayout would not be updated.
            streamingPage = windowObjects().streamingPage;
            if (streamingPage != nullptr) {
                streamLayout = streamingPage->streamLayout();
                streamingPage->setStatus(true, pendingAction == Test, translate("GetServerConfig"));
            }
            break;
        // The braces are needed: resolutions is initialised inside this case, and C++ does not let
        // the later case labels jump past that into its scope.
        case zelto::ZeltoEventTestStreamGetConfigReady: {
            streamStatus(true, true, translate("GetServerConfig"));
            showTopBarEvent(code);
            QList<std::uint16_t> resolutions;
            if (test) {
                for (const std::uint16_t resolution : test->config().stream().resolutions()) {
                    resolutions.append(resolution);
                }
            }
            // Unlike the page addresses of the browsing test, an empty list is passed on: without
            // a test, setStreams gets no resolutions at all.
            if (streamingPage != nullptr) {
                streamingPage->setStreams(resolutions);
            }
            break;
        }
        // The four fetch and analyse phases differ only in their text. Waiting stays true through
        // them until the SetConfig event below passes false and an empty text.
        case zelto::ZeltoEventTestStreamFetch:
            streamStatus(true, true, translate("streamtest_fetching_streams"));
            break;
        case zelto::ZeltoEventTestStreamAnalyze:
            streamStatus(true, true, translate("streamtest_analyzing_streams"));
            break;
        case zelto::ZeltoEventTestStreamFetchMpd:
            streamStatus(true, true, translate("streamtest_fetching_streams_manifest"));
            break;
        case zelto::ZeltoEventTestStreamAnalyzeMpd:
            streamStatus(true, true, translate("streamtest_analyzing_streams_manifest"));
            break;
        // Five failures share one toast, with the service's name put into the translated text. The
        // page's status is not touched here, so the last phase text is not replaced by this case.
        case zelto::ZeltoEventTestStreamFetchError:
        case zelto::ZeltoEventTestStreamFetchFailure:
        case zelto::ZeltoEventTestStreamAnalyzeError:
        case zelto::ZeltoEventTestStreamFetchMpdError:
        case zelto::ZeltoEventTestStreamFetchMpdFailure:
            showOverlay(OverlayMode::Toast, withArguments(translate("FetchError"), "YouTube"),
                        true);
            break;
        case zelto::ZeltoEventTestStreamSetConfig:
            streamStatus(false, true, QString());
            break;
        case zelto::ZeltoEventTestStreamVideoProgressUpdate:
            if (test && streamingPage != nullptr) {
                if (const auto stream = test->stream()) {
                    streamingPage->setProgress(stream->currentPlayingProgress(),
                                               stream->globalProgress());
                    streamingPage->raiseStreamZone();
                }
            }
            break;
        case zelto::ZeltoEventTestStreamVideoNewSample:
            if (test && streamingPage != nullptr) {
                if (const auto stream = test->stream()) {
                    const std::vector<zelto::TestStreamSample> samples = stream->samples();
                    // Without this check back() would be undefined on an empty vector and the
                    // index would be -1. With three samples the page gets index 2 and the third
                    // sample, not the whole list as in the browsing test.
                    if (!samples.empty()) {
                        streamingPage->showVideoSample(static_cast<int>(samples.size()) - 1,
                                                       samples.back().copy(), streamDisabled);
                    }
                }
            }
            break;
        case zelto::ZeltoEventTestStreamStats:
            testRunning = true;
            showTopBarEvent(code);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace app
