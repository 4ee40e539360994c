/*
 * Runs the streaming test page on top of the form's widgets. The constructor builds the form,
 * gives it fonts, styles and drawings, and then either offers a start button or leaves the page
 * ready for a test the controller starts. The controller also receives a live view that sits in
 * the form's stream zone. During a test, setStreams labels the three result zones, setProgress
 * moves the bar and the curve, and showVideoSample fills one zone and moves the loader to the
 * next. Methods that touch the zones go through one table of widget pointers, rebuilt from the
 * form on each call.
 */
#include "pages/page_streaming_test.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <array>

#include "app/bridge/live_view.h"
#include "app/controller/application_controller.h"
#include "app/window/main_window.h"
#include "pages/streaming_test_texts.h"
#include "shell/display_helpers.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "shell/progress_bar.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

namespace stream_page {
namespace {

const QString kWhiteStrip = QStringLiteral("background-color:#FFF");
const QString kBarBackground = QStringLiteral("background-color:#EEE");
// The masks' white, on the page and on the overlay's copies.
const QString kMaskFill = QStringLiteral("fill=\"#FFF\"");
// Search texts for SVG::load, whose second list holds the replacement at the same position. They
// have to match the attribute text in the drawing exactly, so "#FFF" would not stand in for
// "#FFFFFF" here.
const QString kCardFill = QStringLiteral("fill=\"#FFFFFF\"");
const QString kCardStroke = QStringLiteral("stroke=\"#000000\"");

// Builds the replacement for kCardStroke, so the result must stay a complete attribute with its
// quotes.
QString stroke(const QColor& colour) {
    return QStringLiteral("stroke=\"") + shell::colorToHexText(colour) + QLatin1Char('"');
}

// The widgets of one result zone.
struct ZoneWidgets {
    QWidget* zone;
    SVG* card;
    QLabel* rateTitle;
    QLabel* loadingTitle;
    QLabel* bufferingTitle;
    QLabel* rateValue;
    QLabel* loadingValue;
    QLabel* bufferingValue;
    QLabel* logo;
    QLabel* resolution;

    // The labels that are given fonts, shown and hidden as a group; the zone widget and the card
    // are handled apart. The array size must match the list: a shorter list would still compile
    // and leave null pointers, which the callers dereference.
    std::array<QLabel*, 8> labels() const {
        return {rateTitle,    loadingTitle,   bufferingTitle, rateValue,
                loadingValue, bufferingValue, logo,           resolution};
    }
};

// Copies the form's pointers, so it is only useful after setupUi. The initialisers follow the
// field order of ZoneWidgets; eight of the fields share the type QLabel*, so two swapped entries
// would compile and show values in the wrong place. The array position is the zone index that
// showVideoSample receives.
std::array<ZoneWidgets, 3> zones(const Ui::StreamingTest& ui) {
    return {{{ui.ZONE_result_0, ui.GRAPH_results_0, ui.TXT_IndTitle_0, ui.TXT_PreTitle_0,
              ui.TXT_TampTitle_0, ui.TXT_IndValue_0, ui.TXT_PreValue_0, ui.TXT_TampValue_0,
              ui.LOGO_results_0, ui.TXT_res_0},
             {ui.ZONE_result_1, ui.GRAPH_results_1, ui.TXT_IndTitle_1, ui.TXT_PreTitle_1,
              ui.TXT_TampTitle_1, ui.TXT_IndValue_1, ui.TXT_PreValue_1, ui.TXT_TampValue_1,
              ui.LOGO_results_1, ui.TXT_res_1},
             {ui.ZONE_result_2, ui.GRAPH_results_2, ui.TXT_IndTitle_2, ui.TXT_PreTitle_2,
              ui.TXT_TampTitle_2, ui.TXT_IndValue_2, ui.TXT_PreValue_2, ui.TXT_TampValue_2,
              ui.LOGO_results_2, ui.TXT_res_2}}};
}

}  // namespace
}  // namespace stream_page

PageStreamingTest::PageStreamingTest(QWidget* parent, app::MainWindow* mainWindow,
                                     app::ApplicationController* controller)
    : QWidget(parent),
      ui_(std::make_unique<Ui::StreamingTest>()),
      controller_(controller),
      mainWindow_(mainWindow) {
    Ui::StreamingTest& ui = *ui_;
    // Everything below reads the form's pointers, which are null until this call.
    ui.setupUi(this);
    ui.GRAPH_waiting->setMainWindow(mainWindow_);

    // Fonts: the form's point sizes become pixel sizes.
    const shell::AppFonts& fonts = *shell::AppFonts::instance();
    shell::AppFonts::applyFont(ui.TXT_streamExplained, fonts.light(), 0);
    shell::AppFonts::applyFont(ui.TXT_globalProgress, fonts.regular(), 0);
    shell::AppFonts::applyFont(ui.TXT_loader, fonts.regular(), 0);
    shell::AppFonts::applyFont(ui.BUTTON_launch, fonts.regular(), 0);
    for (const auto& zone : stream_page::zones(ui)) {
        for (QLabel* label : zone.labels()) {
            // The logo's text is a private-use character, which only an icon font can be expected
            // to draw; the other labels hold ordinary text.
            shell::AppFonts::applyFont(label, label == zone.logo ? fonts.icons() : fonts.regular(),
                                       0);
        }
    }

    for (const auto& zone : stream_page::zones(ui)) {
        for (QLabel* label : {zone.logo, zone.resolution, zone.loadingValue, zone.bufferingValue}) {
            label->setStyleSheet(shell::styleTextDark);
        }
        for (QLabel* label : {zone.rateTitle, zone.loadingTitle, zone.bufferingTitle}) {
            label->setStyleSheet(shell::styleTextGrey);
        }
        zone.rateValue->setStyleSheet(shell::styleTextGreen);
        // Removes the form's "..." placeholders. The resolution label keeps its placeholder, but
        // it is hidden below and setStreams gives it a text before showing it.
        zone.rateValue->clear();
        zone.loadingValue->clear();
        zone.bufferingValue->clear();
    }
    ui.TXT_streamExplained->setStyleSheet(shell::styleTextDark);
    ui.TXT_loader->setStyleSheet(shell::styleTextDark);
    ui.TXT_globalProgress->setStyleSheet(shell::styleTextLime);
    ui.GRAPH_progressBar->setStyleSheet(stream_page::kBarBackground);
    ui.GRAPH_progressBar->fitToWidget(shell::colorBlue);
    ui.TXT_globalProgress->clear();

    // The same three drawings are loaded twice, once for the page and once for the status overlay,
    // whose copies cover the page's own when it is raised. A change to one set needs the same
    // change in the other.
    const QStringList maskFind{stream_page::kCardFill};
    const QStringList maskFill{stream_page::kMaskFill};
    ui.GRAPH_result_ZWRB->load(QStringLiteral("ZWRB"), maskFind, maskFill);
    ui.GRAPH_result_ZWRT->load(QStringLiteral("ZWRT"), maskFind, maskFill);
    ui.GRAPH_result_ZWL->load(QStringLiteral("ZWL"), maskFind, maskFill);
    ui.GRAPH_Line_misery->setStyleSheet(stream_page::kWhiteStrip);
    ui.GRAPH_result_ZWRB_->load(QStringLiteral("ZWRB"), maskFind, maskFill);
    ui.GRAPH_result_ZWRT_->load(QStringLiteral("ZWRT"), maskFind, maskFill);
    ui.GRAPH_result_ZWL_->load(QStringLiteral("ZWL"), maskFind, maskFill);
    ui.GRAPH_Line_misery_->setStyleSheet(stream_page::kWhiteStrip);

    ui.GRAPH_globalProgressBar->setColor(shell::colorLime);
    ui.GRAPH_globalProgressBar_back->setColor(shell::colorLight);
    // The back curve is filled once and then left alone: it is the track on which the lime curve,
    // stacked above it, grows in setProgress.
    ui.GRAPH_globalProgressBar_back->animateTo(1.0);

    ui.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    // Stays hidden until showResultZones(true) shows it for the first video.
    ui.GRAPH_progressBar->hide();

    // Only a test the user chose from the menu, alone, waits for the start
    // button; otherwise the controller starts it.
    const bool interactive = controller_->pendingAction == app::ApplicationController::Gui &&
                             controller_->requestedTestType != app::ApplicationController::Full;
    if (interactive) {
        // The replacements add a visibility attribute next to three ids, so those parts of the
        // gauge drawing are not drawn while the rest stays as it is.
        ui.GRAPH_gauge->load(QStringLiteral("gauge"),
                             {QStringLiteral("id=\"ext\""), QStringLiteral("id=\"bottom_x5F_up\""),
                              QStringLiteral("id=\"bottom_x5F_down\"")},
                             {QStringLiteral("id=\"ext\" visibility=\"hidden\""),
                              QStringLiteral("id=\"bottom_x5F_up\" visibility=\"hidden\""),
                              QStringLiteral("id=\"bottom_x5F_down\" visibility=\"hidden\"")});
        ui.BUTTON_launch->setStyleSheet(shell::styleButtonDark + shell::styleButtonRound);
        // The raising order matters: the form stacks the waiting gauge above the button and the
        // stream zone above both. Raising gauge, waiting gauge and button in turn leaves the
        // button on top, where it can be clicked.
        ui.GRAPH_gauge->raise();
        ui.GRAPH_waiting->raise();
        ui.GRAPH_waiting->playGradientArc();
        ui.BUTTON_launch->raise();
        ui.BUTTON_launch->show();
        // The stream zone overlaps the gauge, so it gives way until startTest shows it again.
        ui.ZONE_stream->hide();
        ui.GRAPH_gauge->show();
        connect(ui.BUTTON_launch, &QPushButton::released, this, &PageStreamingTest::startTest);
        ui.ZONE_disappear->hide();
    } else {
        // The stream zone and the status overlay are left as the form made them, since no button
        // press will come to switch the page over.
        ui.BUTTON_launch->hide();
        ui.GRAPH_gauge->hide();
        ui.GRAPH_waiting->hide();
    }

    // Started and then hidden, because setStreams only shows it: it is already turning when it
    // appears.
    ui.LOADER_video->start(shell::colorDark);
    ui.LOADER_video->hide();
    // The loader is a child of the page while the zone is a child of the results strip. The strip
    // begins at x 0, so the zone's x can be used directly: 30 + 185 puts the loader at 215.
    ui.LOADER_video->move(ui.ZONE_result_0->x() + loaderOffset_, ui.LOADER_video->y());

    showResultZones(false);

    // The view the engine's video frames are painted into; the controller's
    // pointer to it clears when the page deletes it.
    auto* liveView = new ui::LiveView(this);
    controller_->setStreamView(liveView);
    // Adding the view to the layout makes it a child of ZONE_stream, so it is shown, hidden and
    // stacked together with that zone.
    ui.ZONE_streamLayout->addWidget(liveView);

    retranslate();
}

PageStreamingTest::~PageStreamingTest() = default;

QString PageStreamingTest::translate(const QString& key) const {
    return mainWindow_->translateKey(key);
}

// Sets only the fixed titles, the explanation and the button; resolutions, values and status texts
// come through the display methods.
void PageStreamingTest::retranslate() {
    Ui::StreamingTest& ui = *ui_;
    for (const auto& zone : stream_page::zones(ui)) {
        zone.rateTitle->setText(translate("PerfRate"));
        // The buffering row is titled "LoadingTime", the loading row
        // "PreLoadingTime".
        zone.bufferingTitle->setText(translate("LoadingTime"));
        zone.loadingTitle->setText(translate("PreLoadingTime"));
    }
    ui.TXT_streamExplained->setText(translate("StreamExplain"));
    QPushButton* button = ui.BUTTON_launch;
    // The width is measured with the button's current font, so the font has to be applied first.
    // For a button 172 pixels wide, the text is shortened once it exceeds 516 pixels.
    button->setText(button->fontMetrics().elidedText(translate("BStartTest"), Qt::ElideRight,
                                                     3 * button->width()));
}

// Switches the zones between two looks. Showing them also clears the way for the video by hiding
// the overlay, the background and the main window's transition; the other direction touches only
// labels and cards.
void PageStreamingTest::showResultZones(bool shown) {
    Ui::StreamingTest& ui = *ui_;
    if (shown) {
        ui.GRAPH_progressBar->show();
        mainWindow_->hideTransition();
        ui.ZONE_disappear->hide();
        ui.ZONE_background->hide();
        for (const auto& zone : stream_page::zones(ui)) {
            for (QLabel* label : zone.labels()) {
                label->show();
            }
            // Loading without replacements brings back the drawing's own colours, which removes
            // the faint look or the coloured outline of an earlier result.
            zone.card->load(QStringLiteral("ZRx3"), {}, {});
        }
        return;
    }
    // Before the test the cards are faint outlines on the page.
    const QString faint =
        shell::colorToHexText(shell::blendColors(shell::colorLight, shell::colorLightGrey, 0.2));
    for (const auto& zone : stream_page::zones(ui)) {
        for (QLabel* label : zone.labels()) {
            label->hide();
        }
        zone.card->load(QStringLiteral("ZRx3"), {stream_page::kCardStroke, stream_page::kCardFill},
                        {QStringLiteral("stroke=\"") + faint + QLatin1Char('"'),
                         QStringLiteral("fill=\"") + faint + QLatin1Char('"')});
    }
}

// The text alone decides whether the loader turns. The shapes' visibility is set even when the
// overlay is hidden, and takes effect when it is next shown.
void PageStreamingTest::setStatus(bool showOverlay, bool showShapes, const QString& text) {
    Ui::StreamingTest& ui = *ui_;
    if (text.isEmpty()) {
        ui.LOADER_->stop(true);
    } else {
        ui.LOADER_->start(shell::colorDark);
    }
    ui.TXT_loader->setText(text);
    // The casts give the list a single element type; SVG and QWidget pointers together would not
    // let it be deduced.
    for (QWidget* shape : {static_cast<QWidget*>(ui.GRAPH_result_ZWRB_),
                           static_cast<QWidget*>(ui.GRAPH_result_ZWRT_),
                           static_cast<QWidget*>(ui.GRAPH_result_ZWL_), ui.GRAPH_Line_misery_}) {
        shape->setVisible(showShapes);
    }
    if (showOverlay) {
        ui.ZONE_disappear->show();
        ui.ZONE_disappear->raise();
    } else {
        ui.ZONE_disappear->hide();
        ui.ZONE_disappear->lower();
        ui.ZONE_stream->setStyleSheet(shell::styleBackgroundDark);
    }
}

void PageStreamingTest::setStreams(const QList<std::uint16_t>& resolutions) {
    Ui::StreamingTest& ui = *ui_;
    const std::array<QString, 3> labels = stream_page::resolutionLabels(resolutions);
    const auto all = stream_page::zones(ui);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].resolution->setText(labels[i]);
    }
    // Empties results left from an earlier run before the zones are shown.
    for (const auto& zone : all) {
        zone.rateValue->clear();
        zone.loadingValue->clear();
        zone.bufferingValue->clear();
    }
    showResultZones(true);
    ui.LOADER_video->show();
}

// Percentages become fractions with an upper limit of 1: a playing value of 45 gives 0.45, and a
// global value of 120 fills the curve at 1.0. The text function receives the global value
// unlimited.
void PageStreamingTest::setProgress(double playingPercent, double globalPercent) {
    Ui::StreamingTest& ui = *ui_;
    ui.GRAPH_progressBar->setPourcent(std::min(playingPercent, 100.0) / 100, false);
    ui.GRAPH_globalProgressBar->animateTo(std::min(1.0, globalPercent / 100));
    ui.TXT_globalProgress->setText(stream_page::globalProgressText(globalPercent));
}

void PageStreamingTest::showVideoSample(int index, const zelto::TestStreamSample& sample,
                                        bool disabled) {
    Ui::StreamingTest& ui = *ui_;
    const auto all = stream_page::zones(ui);
    // One colour serves both the card's outline and the rate text, so the two agree.
    const QColor colour = stream_page::videoColor(disabled, sample.performanceRate());
    const QString unit = shell::htmlToPlainText(translate("ms"));
    const QString status = translate(shell::statusName(static_cast<int>(sample.status())));
    const QString valueStyle = QStringLiteral("color:") + shell::colorToRgbText(colour);

    // A failure concerns the whole test, so this branch comes before the index check and works
    // with any index, even a negative one.
    if (disabled) {
        for (const auto& zone : all) {
            zone.bufferingValue->setStyleSheet(shell::styleTextGrey);
            zone.loadingValue->setStyleSheet(shell::styleTextGrey);
        }
        for (const auto& zone : all) {
            zone.rateValue->setText(status);
        }
        for (const auto& zone : all) {
            zone.bufferingValue->setText(QStringLiteral("-"));
            zone.loadingValue->setText(QStringLiteral("-"));
        }
        for (const auto& zone : all) {
            zone.card->load(QStringLiteral("ZRx3"), {stream_page::kCardStroke},
                            {stream_page::stroke(colour)});
            zone.rateValue->setStyleSheet(valueStyle);
        }
        ui.LOADER_video->stop(true);
        return;
    }
    // The array's operator[] does not check its range, so other indexes than 0 to 2 are dropped
    // here.
    if (index < 0 || index >= static_cast<int>(all.size())) {
        return;
    }
    const auto& zone = all[static_cast<std::size_t>(index)];
    zone.rateValue->setText(stream_page::rateText(sample.performanceRate(), status));
    zone.bufferingValue->setText(stream_page::timeText(sample.bufferingTime(), unit));
    zone.loadingValue->setText(stream_page::timeText(sample.loadingTime(), unit));
    zone.card->load(QStringLiteral("ZRx3"), {stream_page::kCardStroke},
                    {stream_page::stroke(colour)});
    zone.rateValue->setStyleSheet(valueStyle);
    // After zone 0 the loader goes to 350 + 185 = 535, over zone 1. After zone 2 there is no next
    // zone (3 < 3 fails), so it stops.
    if (index + 1 < static_cast<int>(all.size())) {
        const QWidget* next = all[static_cast<std::size_t>(index) + 1].zone;
        ui.LOADER_video->move(next->x() + loaderOffset_, ui.LOADER_video->y());
    } else {
        ui.LOADER_video->stop(true);
    }
}

// Lifts the video above an overlay that setStatus has raised; the overlay stays visible around the
// video.
void PageStreamingTest::raiseStreamZone() {
    ui_->ZONE_stream->raise();
}

QGridLayout* PageStreamingTest::streamLayout() const {
    return ui_->ZONE_streamLayout;
}

void PageStreamingTest::startTest() {
    // A press during a running test is ignored, so the controller is not asked to start twice.
    if (controller_->testRunning) {
        return;
    }
    Ui::StreamingTest& ui = *ui_;
    ui.GRAPH_waiting->hide();
    ui.BUTTON_launch->hide();
    ui.GRAPH_gauge->hide();
    ui.ZONE_stream->show();
    // Called last, so the page already shows the stream zone when the controller begins.
    controller_->startTests();
}

void PageStreamingTest::disappearFinished() {
    // Unlike setStatus(false, ...), this leaves the loader, the stacking order and the stream
    // zone's background as they are.
    ui_->ZONE_disappear->hide();
}
