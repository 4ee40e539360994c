/*
 * Shows the summary of a full test on five cards: download, upload, latency, browsing and
 * streaming. The constructor sets the fixed look; setResult then fills the figures from a stored
 * result, colours the two rated cards and passes the TCP figures of the engine's current test to
 * the main window. Sections a result lacks leave their cards as they are. retranslate rewrites the
 * titles, units and explanations, so whatever replaces one of those texts has to be written after
 * it.
 */
#include "results/results_full.h"

#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "app/controller/application_controller.h"
#include "app/controller/engine_access.h"
#include "app/stores/application_setting.h"
#include "app/window/main_window.h"
#include "results/anal_grades.h"
#include "results/results_full_form.h"
#include "shell/display_helpers.h"
#include "shell/fitted_text.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

namespace results_summary {

// A rate of 0 is ambiguous: with the test disabled it means not measured and gives grey, with the
// test enabled it is a real score and gets its rating colour. A rate above 0 is rated even if the
// test is disabled now. NaN needs its own check, as it compares equal to nothing.
RateLook rateLook(double rate, bool disabled) {
    if (std::isnan(rate) || (rate == 0 && disabled)) {
        return {shell::colorGrey, true};
    }
    return {shell::resultColor(rate), false};
}

// Zero, negative values and NaN all fail the comparison and give a plain "0".
QString tcpFigureText(float figure) {
    return figure > 0 ? shell::formatFixedWidth(figure, 5, true, "right") : QStringLiteral("0");
}

}  // namespace results_summary

namespace {

// The two attribute texts are search patterns for the card picture. They must match its source
// exactly, or the colours stay as drawn.
const QString kCardPicture = QStringLiteral("ZRx5");
const QString kCardStroke = QStringLiteral("stroke=\"#000000\"");
const QString kCardCorner = QStringLiteral("fill=\"#E0E0E0\"");

// The card picture with its outline in `outline` and its corner in `corner`.
void loadCard(SVG* picture, const QColor& outline, const QColor& corner) {
    // The lists pair up by position: the stroke pattern with the outline colour, the fill pattern
    // with the corner colour.
    picture->load(kCardPicture, {kCardStroke, kCardCorner},
                  {"stroke=\"" + shell::colorToHexText(outline) + "\"",
                   "fill=\"" + shell::colorToHexText(corner) + "\""},
                  true);
}

// Matches exact colours, so any other one, such as the grey from rateLook, gets the grey sheet.
// The result is a reference: return only long-lived sheets here, never a temporary.
const QString& textStyleOf(const QColor& color) {
    if (color == shell::colorGreen) {
        return shell::styleTextGreen;
    }
    if (color == shell::colorOrange) {
        return shell::styleTextOrange;
    }
    if (color == shell::colorRed) {
        return shell::styleTextRed;
    }
    return shell::styleTextGrey;
}

QString summaryNumber(double value, quint8 width) {
    return shell::formatFixedWidth(value, width, true, "right");
}

}  // namespace

// Neither pointer may be null: retranslate, called at the end, already asks the window for texts
// and the controller for the unit name.
ResultsFull::ResultsFull(QWidget* parent, app::MainWindow* mainWindow,
                         app::ApplicationController* controller)
    : QWidget(parent),
      ui(std::make_unique<Ui::ResultsFull>()),
      window(mainWindow),
      controller(controller) {
    Ui::ResultsFull& f = *ui;
    f.setupUi(this);

    // These three cards keep their colours for good, as their figures are not rated; only browsing
    // and streaming are reloaded by fillRate.
    loadCard(f.GRAPH_background_download, shell::colorBlue, Qt::white);
    loadCard(f.GRAPH_background_upload, shell::colorLime, Qt::white);
    loadCard(f.GRAPH_background_latency, shell::colorDark, Qt::white);
    // Black outline and grey corner until rated.
    f.GRAPH_background_browse->load(kCardPicture, {}, {}, true);
    f.GRAPH_background_stream->load(kCardPicture, {}, {}, true);

    shell::AppFonts* fonts = shell::AppFonts::instance();
    for (QWidget* text : std::initializer_list<QWidget*>{
             f.TXT_resultsDownPeakUnit, f.TXT_resultsDownPeak, f.TXT_resultsDownTitle,
             f.TXT_resultsDownAvg, f.TXT_resultsUpPeakUnit, f.TXT_resultsUpPeak,
             f.TXT_resultsUpTitle, f.TXT_resultsUpAvg, f.TXT_resultsLatPeakUnit,
             f.TXT_resultsLatPeak, f.TXT_resultsLatTitle, f.TXT_resultsLatJitt, f.TXT_resultsLatMin,
             f.TXT_resultsBrowseScore, f.TXT_resultsBrowseTitle, f.TXT_resultsBrowseExplain,
             f.TXT_resultsStreamScore, f.TXT_resultsStreamTitle, f.TXT_resultsStreamExplain}) {
        shell::AppFonts::applyFont(text, fonts->regular(), 0);
    }
    for (QWidget* logo : {f.LOGO_resultsDown, f.LOGO_resultsUp, f.LOGO_resultsLat,
                          f.LOGO_resultsBrowse, f.LOGO_resultsStream}) {
        shell::AppFonts::applyFont(logo, fonts->icons(), 0);
    }

    const auto style = [](const QString& sheet, std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            widget->setStyleSheet(sheet);
        }
    };
    style(shell::styleTextBlue, {f.TXT_resultsDownTitle, f.TXT_resultsDownPeak,
                                 f.TXT_resultsDownPeakUnit, f.LOGO_resultsDown});
    style(shell::styleTextLime,
          {f.TXT_resultsUpTitle, f.TXT_resultsUpPeak, f.TXT_resultsUpPeakUnit, f.LOGO_resultsUp});
    style(shell::styleTextDark, {f.TXT_resultsLatTitle, f.TXT_resultsLatPeak,
                                 f.TXT_resultsLatPeakUnit, f.LOGO_resultsLat});
    // The browsing and streaming texts start grey. fillRate recolours title, score and logo, while
    // the explanation changes only in noteFailedPages.
    style(shell::styleTextGrey,
          {f.TXT_resultsDownAvg, f.TXT_resultsUpAvg, f.TXT_resultsLatJitt, f.TXT_resultsLatMin,
           f.LOGO_resultsBrowse, f.TXT_resultsBrowseScore, f.TXT_resultsBrowseTitle,
           f.TXT_resultsBrowseExplain, f.LOGO_resultsStream, f.TXT_resultsStreamScore,
           f.TXT_resultsStreamTitle, f.TXT_resultsStreamExplain});

    // A plain child widget does not paint its palette's background by itself; the auto fill
    // switched on below makes the brush visible.
    QPalette background = palette();
    background.setBrush(QPalette::All, backgroundRole(), QBrush(shell::colorLight));
    setPalette(background);
    setAutoFillBackground(true);

    retranslate();
}

ResultsFull::~ResultsFull() = default;

// The order matters at the end: retranslate writes the general explanation into the browsing card,
// so noteFailedPages must follow it or its count would be overwritten.
void ResultsFull::setResult(const zelto::TestResult& result) {
    const Ui::ResultsFull& f = *ui;
    fillSpeed(result);
    if (const std::optional<zelto::TestBrowse> browse = result.browse()) {
        fillRate({f.TXT_resultsBrowseTitle, f.TXT_resultsBrowseScore, f.LOGO_resultsBrowse,
                  f.GRAPH_background_browse},
                 browse->performanceRateAverage(), controller->browseDisabled);
    }
    if (const std::optional<zelto::TestStream> stream = result.stream()) {
        fillRate({f.TXT_resultsStreamTitle, f.TXT_resultsStreamScore, f.LOGO_resultsStream,
                  f.GRAPH_background_stream},
                 stream->performanceRateAverage(), controller->streamDisabled);
    }
    handOverTcpFigures();
    retranslate();
    if (const std::optional<zelto::TestBrowse> browse = result.browse()) {
        noteFailedPages(*browse);
    }
}

// Replaces the explanation with the failed count and the total, in red. With 2 of 10 pages failed
// the text is the translated "Failed" followed by " : 2 / 10"; with none failed the explanation
// stays.
void ResultsFull::noteFailedPages(const zelto::TestBrowse& browse) {
    const std::vector<zelto::TestBrowseSample> pages = browse.samples();
    const auto failed = std::ranges::count_if(pages, [](const zelto::TestBrowseSample& page) {
        return results::sampleFailed(page.status());
    });
    if (failed == 0) {
        return;
    }
    // The rate counts a page that did not load as 0: the card says how many did not.
    QLabel* explain = ui->TXT_resultsBrowseExplain;
    shell::setFittedText(explain, window->translateKey("Failed") +
                                      QStringLiteral(" : %1 / %2").arg(failed).arg(pages.size()));
    explain->setStyleSheet(shell::styleTextRed);
}

// Each part of the speed test is optional and checked on its own, so a test with a download alone
// fills just that card.
void ResultsFull::fillSpeed(const zelto::TestResult& result) {
    const std::optional<zelto::TestSpeed> speed = result.speed();
    if (!speed) {
        return;
    }
    const Ui::ResultsFull& f = *ui;
    const app::ApplicationSetting& settings = *controller->appSettings;
    // Bitrates are multiplied by the user's unit factor. The unit name beside them comes from the
    // same settings, so number and unit agree.
    const auto rate = [&](double bitrate) {
        return summaryNumber(settings.unitFactor() * bitrate, 5);
    };
    // The average of the regular period, as the speed page and the history
    // show it: one test has one average per direction.
    const auto averageLine = [&](double bitrate) {
        return window->translateKey("Avg") + " : " + rate(bitrate) + " " + settings.unitName();
    };
    if (const std::optional<zelto::TestSpeedDownload> download = speed->download()) {
        shell::setFittedText(f.TXT_resultsDownPeak, rate(download->peak()));
        shell::setFittedText(f.TXT_resultsDownAvg,
                             averageLine(download->averageExcludingSlowStart()));
    }
    if (const std::optional<zelto::TestSpeedUpload> upload = speed->upload()) {
        shell::setFittedText(f.TXT_resultsUpPeak, rate(upload->peak()));
        shell::setFittedText(f.TXT_resultsUpAvg, averageLine(upload->averageExcludingSlowStart()));
    }
    if (const std::optional<zelto::TestSpeedLatency> latency = speed->latency()) {
        const QString ms = " " + window->translateKey("ms");
        // The card's large figure is the minimum latency, in the widget named for the peak.
        // Latencies take no unit factor and are labelled in milliseconds.
        shell::setFittedText(f.TXT_resultsLatPeak, summaryNumber(latency->minimum(), 4));
        shell::setFittedText(f.TXT_resultsLatJitt, window->translateKey("Jit") + " : " +
                                                       summaryNumber(latency->jitter(), 4) + ms);
        // Shows the average despite the widget's name; the minimum is already the large figure.
        shell::setFittedText(f.TXT_resultsLatMin, window->translateKey("Avg") + " : " +
                                                      summaryNumber(latency->average(), 4) + ms);
    }
}

// Everything follows from rateLook: a rate of NaN, or 0 with the test disabled, shows the
// translated "na" in grey, any other rate its number with a percent sign in the rating colour.
void ResultsFull::fillRate(const RateCard& card, double rate, bool disabled) {
    const results_summary::RateLook look = results_summary::rateLook(rate, disabled);
    card.score->setText(look.notAvailable ? window->translateKey("na")
                                          : summaryNumber(rate, 5) + " %");
    const QString& sheet = textStyleOf(look.color);
    for (QLabel* label : {card.title, card.score, card.logo}) {
        label->setStyleSheet(sheet);
    }
    // Outline and corner take the same colour here, unlike the white corners of the speed cards.
    loadCard(card.picture, look.color, look.color);
}

// Reads the engine's current test, not the result given to setResult, and does nothing if there is
// no test or it has no speed part. The window's `true` argument asks for the placement used with
// the full-test summary.
void ResultsFull::handOverTcpFigures() {
    const std::optional<zelto::Test> test = controller->engineAccess().test();
    if (!test) {
        return;
    }
    const std::optional<zelto::TestSpeed> speed = test->speed();
    if (!speed) {
        return;
    }
    using results_summary::tcpFigureText;
    if (const std::optional<zelto::TestSpeedDownload> download = speed->download()) {
        const auto loss = static_cast<float>(download->tcpPacketLoss());
        const auto latency = static_cast<float>(download->tcpLoadedLatency());
        const auto jitter = static_cast<float>(download->tcpLoadedJitter());
        // One figure above 0 is enough to send all three. With loss 0, latency 35 and jitter 0 the
        // window gets "0", the formatted 35 and "0"; with all at 0 it is not called.
        if (loss > 0 || latency > 0 || jitter > 0) {
            window->showTcpDownload(true, tcpFigureText(loss), tcpFigureText(latency),
                                    tcpFigureText(jitter));
        }
    }
    if (const std::optional<zelto::TestSpeedUpload> upload = speed->upload()) {
        const auto latency = static_cast<float>(upload->tcpLoadedLatency());
        const auto jitter = static_cast<float>(upload->tcpLoadedJitter());
        // The same rule with two figures, as the upload has no packet loss.
        if (latency > 0 || jitter > 0) {
            window->showTcpUpload(true, tcpFigureText(latency), tcpFigureText(jitter));
        }
    }
}

// Run by the constructor for the first texts and by setResult after the figures are in.
void ResultsFull::retranslate() {
    const Ui::ResultsFull& f = *ui;
    f.TXT_resultsDownTitle->setText(window->translateKey("Download"));
    f.TXT_resultsUpTitle->setText(window->translateKey("Upload"));
    f.TXT_resultsLatTitle->setText(window->translateKey("Latency"));
    f.TXT_resultsStreamTitle->setText(window->translateKey("Streaming"));
    f.TXT_resultsBrowseTitle->setText(window->translateKey("Browsing"));
    // Read anew on each call, so after setResult the unit labels match the factor fillSpeed has
    // just used.
    const QString unit = controller->appSettings->unitName();
    shell::setFittedText(f.TXT_resultsDownPeakUnit, unit);
    shell::setFittedText(f.TXT_resultsUpPeakUnit, unit);
    shell::setFittedText(f.TXT_resultsLatPeakUnit, window->translateKey("ms"));
    const QString explain = window->translateKey("ExplainRating");
    shell::setFittedText(f.TXT_resultsBrowseExplain, explain);
    shell::setFittedText(f.TXT_resultsStreamExplain, explain);
}
