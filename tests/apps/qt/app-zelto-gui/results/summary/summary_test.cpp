// The full test's summary: its cards' places, the speed figures in the
// display unit (each with its unit, each whole in its card), the graded
// browsing and streaming cards (a rate that is no number included, pages
// that did not load), the live TCP figures handed to the result page, and
// the controller filling it at the end of a full test.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <limits>
#include <string>
#include <vector>

#include "apps/qt/app-zelto-gui/results/results_page_fixture.h"
#include "apps/qt/app-zelto-gui/results/text_fits.h"
#include "engine/api/event_type.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test_result/test_result_data.h"
#include "results/page_results.h"
#include "results/page_results_form.h"
#include "results/results_full.h"
#include "results/results_full_form.h"
#include "shell/style/app_fonts.h"
#include "shell/svg_view.h"

namespace {

using zelto_gui_test::RecordedEngine;

// Fills the summary of a full test inside a real main window and reads back what its widgets then
// hold: texts, geometry, style sheets and painted pixels. Most tests build a result from JSON,
// pass it to showSummary().setResult() and look at form(), which is valid only once the summary
// page exists. Figures come from the result handed in, the unit from the controller's settings,
// and the TCP values from the live test the engine holds, so each of these has to be in place
// before setResult() runs. The last test calls no setter and lets two engine events do the
// filling.
const QColor kGreen(46, 178, 36);
const QColor kOrange(243, 145, 0);
const QColor kRed(226, 7, 34);
const QColor kGrey(171, 171, 171);

// The averages of the regular period are the test's averages; those with
// the slow start counted differ, so that a view showing them is seen.
const std::string kSpeedResult =
    R"({"resultId":4,"score":12345,"config":{"type":7},"speed":{)"
    R"("download":{"peak":95270000,"averageExcludingSlowStart":90000000,)"
    R"("averageIncludingSlowStart":70000000},)"
    R"("upload":{"peak":40100000,"averageExcludingSlowStart":38000000,)"
    R"("averageIncludingSlowStart":30000000},)"
    R"("latency":{"minimum":12.3,"average":15.5,"jitter":3.2}}})";

// form() takes the page from objects() at each call, so it needs showSummary() or a finished full
// test before it. No page pointer is kept in the class, and the tests ask for the page again in
// each case instead of carrying a reference along.
class Summary : public zelto_gui_test::ResultsPageFixture {
protected:
    // The summary and the result page over it, as after a full test.
    ResultsFull& showSummary() {
        // The page pointer is read after this call, because showing the results is what puts a
        // summary page there.
        window->showResults(app::PageCode::FullResults);
        return *objects().fullResults;
    }
    static const Ui::ResultsFull& form() { return objects().fullResults->form(); }
    static zelto::TestResult result(const std::string& json) {
        return RecordedEngine::fromJson<zelto::TestResult>(json);
    }
    // The colour of a card picture at (x, y), as painted.
    static QColor cardPixel(SVG* card, int x, int y) {
        // grab() renders the widget without needing it on screen. pixelColor() counts in pixels of
        // the image, which are the widget's own coordinates at a device pixel ratio of 1.
        return card->grab().toImage().pixelColor(x, y);
    }
};

// The first four cards are 197 px apart and 191 px wide, which leaves 6 px between them. The last
// one starts 199 px after its neighbour, at 799, and ends 10 px before the right edge. All end at
// y 548, 2 px above the bottom of the 550 px page.
TEST_F(Summary, CardsLieAlongTheBottomWithTheirGlyphsAndFaces) {
    showSummary();
    EXPECT_EQ(objects().fullResults->size(), QSize(1000, 550));
    struct Zone {
        QWidget* zone;
        int x;
        QLabel* logo;
        const char* glyph;
    };
    for (const Zone& z : {Zone{form().ZONE_download, 9, form().LOGO_resultsDown, "&#xe070;"},
                          Zone{form().ZONE_upload, 206, form().LOGO_resultsUp, "&#xe06d;"},
                          Zone{form().ZONE_latency, 403, form().LOGO_resultsLat, "&#xe06f;"},
                          Zone{form().ZONE_browse, 600, form().LOGO_resultsBrowse, "&#xe002;"},
                          Zone{form().ZONE_stream, 799, form().LOGO_resultsStream, "&#xe016;"}}) {
        // The object name goes into each failure message, since the assertions of this loop are
        // shared by five cards.
        SCOPED_TRACE(z.zone->objectName().toStdString());
        EXPECT_EQ(z.zone->geometry(), QRect(z.x, 421, 191, 127));
        // text() gives back the string that was set, so the entity is compared in its written form
        // and not as the character it renders to.
        EXPECT_EQ(z.logo->text(), z.glyph);
        EXPECT_EQ(z.logo->font().family(), shell::AppFonts::instance()->icons().family());
        EXPECT_EQ(z.logo->font().pixelSize(), 35);
        // The card picture lies under the card's texts.
        EXPECT_TRUE(z.zone->children().constFirst()->objectName().startsWith("GRAPH_background_"));
    }
    // Geometry is relative to the card that holds the label, so labels of different cards can
    // share the same left edge of 55.
    struct Text {
        QLabel* label;
        QRect geometry;
        int pixels;
        Qt::Alignment alignment;
    };
    const Qt::Alignment leftBottom = Qt::AlignLeft | Qt::AlignBottom;
    // A number's box and its unit's box meet: the latency figure starts at 55, is 65 wide and ends
    // at 120, where its unit starts. Widening a figure therefore means moving its unit too.
    for (const Text& t :
         {Text{form().TXT_resultsLatPeakUnit, {120, 78, 61, 40}, 15, leftBottom},
          // The big numbers end where their units begin.
          Text{form().TXT_resultsLatPeak, {55, 70, 65, 51}, 30, leftBottom},
          Text{form().TXT_resultsDownPeak, {55, 70, 85, 51}, 30, leftBottom},
          Text{form().TXT_resultsLatMin, {55, 60, 131, 20}, 11, Qt::AlignLeft | Qt::AlignVCenter},
          Text{form().TXT_resultsStreamScore,
               {42, 80, 111, 41},
               27,
               Qt::AlignHCenter | Qt::AlignBottom},
          Text{form().TXT_resultsStreamTitle, {55, 21, 101, 51}, 14, Qt::AlignLeft | Qt::AlignTop},
          Text{form().TXT_resultsStreamExplain, {7, 70, 181, 20}, 10, Qt::AlignCenter}}) {
        SCOPED_TRACE(t.label->objectName().toStdString());
        EXPECT_EQ(t.label->geometry(), t.geometry);
        // pixelSize() is -1 for a font sized in points, so this also holds the labels to pixel
        // sizes, which do not vary with the screen's resolution.
        EXPECT_EQ(t.label->font().pixelSize(), t.pixels);
        EXPECT_EQ(t.label->font().family(), shell::AppFonts::instance()->regular().family());
        EXPECT_EQ(t.label->alignment(), t.alignment);
    }
}

// Rates arrive in bit/s and are shown divided by a million: 95270000 becomes 95.27. The averages
// come from the figures without the slow start, so 70.00 or 30.00 here would mean that the wrong
// field was read.
TEST_F(Summary, SpeedCardsShowThePeakInTheDisplayUnitAndTheMinimumLatency) {
    showSummary().setResult(result(kSpeedResult));
    // The words are looked up through the window, so the expected texts follow whichever language
    // it has loaded.
    const QString avg = window->translateKey("Avg");
    const QString ms = window->translateKey("ms");
    EXPECT_EQ(form().TXT_resultsDownPeak->text(), "95.27");
    EXPECT_EQ(form().TXT_resultsDownPeakUnit->text(), "Mbps");
    EXPECT_EQ(form().TXT_resultsDownAvg->text(), avg + " : 90.00 Mbps");
    EXPECT_EQ(form().TXT_resultsUpPeak->text(), "40.10");
    EXPECT_EQ(form().TXT_resultsUpAvg->text(), avg + " : 38.00 Mbps");
    // The big latency figure is the minimum, not the peak its label is named after. Minimum and
    // average have one decimal, the jitter two.
    EXPECT_EQ(form().TXT_resultsLatPeak->text(), "12.3");
    EXPECT_EQ(form().TXT_resultsLatPeakUnit->text(), ms);
    EXPECT_EQ(form().TXT_resultsLatJitt->text(), window->translateKey("Jit") + " : 3.20 " + ms);
    // This label carries the average of 15.5 despite its name; the minimum is already the big
    // figure.
    EXPECT_EQ(form().TXT_resultsLatMin->text(), avg + " : 15.5 " + ms);
    // Nothing was said of browsing and streaming.
    EXPECT_EQ(form().TXT_resultsBrowseScore->text(), "...");
    // A card without any rate has this light grey corner. It differs from kGrey, the darker grey
    // of a card whose rate is "na".
    EXPECT_EQ(cardPixel(form().GRAPH_background_stream, 180, 22), QColor(0xE0, 0xE0, 0xE0));
}

// Each of the four units meets three rates, so both the number of digits and the length of the
// unit name vary. The widest figures come with the smallest unit: 400 Gbit/s is 400000000 in
// kbit/s, nine digits.
TEST_F(Summary, EveryRateCarriesTheChosenUnitAndFitsItsCardInEachUnit) {
    // Unit names as the translation file writes them, longer than the keys.
    const zelto_gui_test::KeyTexts units{
        {{"kbps", "kbit/s"}, {"kiops", "Kibit/s"}, {"Mbps", "Mbit/s"}, {"Miops", "Mibit/s"}}};
    app::ApplicationSetting& settings = *controller().appSettings;
    // The unit names are taken over again here, after the longer texts are in place; the order
    // matters, as unitName() is compared with the labels below.
    settings.translate();
    showSummary();
    // A figure's big number ends where its unit begins.
    EXPECT_LE(form().TXT_resultsDownPeak->geometry().right(),
              form().TXT_resultsDownPeakUnit->geometry().left());
    for (const char* unit : {"kbps", "kiops", "Mbps", "Miops"}) {
        settings.setUnit(unit);
        // An empty name would let the checks below pass without a unit: an empty label would equal
        // it, and a text ending in a blank would be enough for the average.
        ASSERT_FALSE(settings.unitName().isEmpty()) << unit;
        // 95 Mbit/s, 66 Gbit/s (eight digits in kbit/s), 400 Gbit/s.
        for (const double peak : {95.27e6, 66.364514e9, 400e9}) {
            SCOPED_TRACE(std::string(unit) + " " + std::to_string(peak));
            // std::to_string writes a double in fixed notation with six decimals, 95270000.000000
            // for the first rate, so the JSON holds no exponent. The average is nine tenths of the
            // peak, 360 Gbit/s for the largest.
            const std::string speed = R"("peak":)" + std::to_string(peak) +
                                      R"(,"averageExcludingSlowStart":)" +
                                      std::to_string(peak * 0.9);
            // Download and upload get the same figures, so both cards have to hold texts of the
            // same width.
            showSummary().setResult(result(R"({"config":{"type":7},"speed":{"download":{)" + speed +
                                           R"(},"upload":{)" + speed + "}}}"));
            for (QLabel* unitLabel :
                 {form().TXT_resultsDownPeakUnit, form().TXT_resultsUpPeakUnit}) {
                EXPECT_EQ(unitLabel->text(), settings.unitName());
            }
            // The average carries its unit inside its own text, after a blank, whereas the peak
            // has a separate label for it.
            for (QLabel* average : {form().TXT_resultsDownAvg, form().TXT_resultsUpAvg}) {
                EXPECT_TRUE(average->text().endsWith(" " + settings.unitName()))
                    << average->text().toStdString();
            }
            for (QLabel* label : {form().TXT_resultsDownPeak, form().TXT_resultsDownPeakUnit,
                                  form().TXT_resultsDownAvg, form().TXT_resultsUpPeak,
                                  form().TXT_resultsUpPeakUnit, form().TXT_resultsUpAvg}) {
                // For a label that does not wrap, textFits() looks at the left and right ends
                // only, against both the label and the card around it.
                EXPECT_TRUE(zelto_gui_test::textFits(label));
            }
            // A blank at least between the big number and its unit.
            for (const auto& [figure, unitLabel] :
                 {std::pair{form().TXT_resultsDownPeak, form().TXT_resultsDownPeakUnit},
                  std::pair{form().TXT_resultsUpPeak, form().TXT_resultsUpPeakUnit}}) {
                // labelTextRect() answers in the label's own coordinates. Moving it by the label's
                // position brings figure and unit into those of their common card, where they can
                // be compared. The label boxes would not do, because they touch whatever the texts
                // are.
                const int figureEnd =
                    zelto_gui_test::labelTextRect(figure).translated(figure->pos()).right();
                const int unitStart =
                    zelto_gui_test::labelTextRect(unitLabel).translated(unitLabel->pos()).left();
                // The blank is measured in the unit's font, not in that of the big figure.
                EXPECT_GE(unitStart - figureEnd,
                          QFontMetrics(unitLabel->font()).horizontalAdvance(QLatin1Char(' ')))
                    << figure->text().toStdString() << unitLabel->text().toStdString();
            }
        }
    }
}

// A page counts as loaded with status 1001; the other statuses used here count as failed. With no
// failure the line under the score explains the rating in grey, otherwise it turns red and gives
// failed pages over all pages, 3 / 5 for the second case.
TEST_F(Summary, TheBrowsingCardCountsThePagesThatDidNotLoad) {
    const QString rating = "Rated on a scale of 0 to 100 %";
    // "Failed" is mapped to itself so that the expected "Failed : 3 / 5" does not depend on the
    // loaded language.
    const zelto_gui_test::KeyTexts texts{{{"ExplainRating", rating}, {"Failed", "Failed"}}};
    struct Case {
        const char* name;
        std::vector<int> statuses;
        QString explain;
        QString style;
    };
    const Case cases[] = {
        {"all loaded", {1001, 1001, 1001}, rating, "color:rgb(171,171,171);"},
        // An untrusted certificate, a time-out, a page skipped at the end.
        {"three of five failed",
         {1001, 1004, 1001, 1005, 1008},
         "Failed : 3 / 5",
         "color:rgb(226,7,34);"},
    };
    // Both cases fill the summary in the same window, so the second also shows that the
    // explanation and its grey give way to the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string samples;
        for (const int status : c.statuses) {
            // The comma goes before every sample but the first, so 1001 and 1004 become
            // {"status":1001},{"status":1004} with nothing left over at either end.
            samples += std::string(samples.empty() ? "" : ",") + R"({"status":)" +
                       std::to_string(status) + "}";
        }
        showSummary().setResult(result(R"({"config":{"type":7},"browse":{)"
                                       R"("performanceRateAverage":36,"samples":[)" +
                                       samples + "]}}"));
        EXPECT_EQ(form().TXT_resultsBrowseExplain->text(), c.explain);
        EXPECT_EQ(form().TXT_resultsBrowseExplain->styleSheet(), c.style);
        EXPECT_TRUE(zelto_gui_test::textFits(form().TXT_resultsBrowseExplain));
        // The score is the average rate in both cases: failed pages change the explanation and
        // leave the percentage as it came.
        EXPECT_EQ(form().TXT_resultsBrowseScore->text(), "36.00 %");
    }
}

// Texts that do not depend on a measurement, such as titles, units and the rating's explanation,
// are filled in although the result has no speed part. Only the figures wait for data, and "..."
// tells that none came.
TEST_F(Summary, WithoutASpeedPartTheSpeedCardsKeepTheirPlaceholdersButNotTheirTitles) {
    showSummary().setResult(
        result(R"({"config":{"type":7},"browse":{"performanceRateAverage":80}})"));
    for (QLabel* figure :
         {form().TXT_resultsDownPeak, form().TXT_resultsUpAvg, form().TXT_resultsLatPeak,
          form().TXT_resultsLatMin, form().TXT_resultsStreamScore}) {
        EXPECT_EQ(figure->text(), "...") << figure->objectName().toStdString();
    }
    EXPECT_EQ(form().TXT_resultsDownTitle->text(), window->translateKey("Download"));
    // The unit is a setting and not part of the result, so it appears beside a figure that is
    // still "...".
    EXPECT_EQ(form().TXT_resultsUpPeakUnit->text(), "Mbps");
    EXPECT_EQ(form().TXT_resultsStreamExplain->text(), window->translateKey("ExplainRating"));
    // The speed cards keep their own outline and a corner as white as the card.
    EXPECT_EQ(cardPixel(form().GRAPH_background_download, 18, 90), QColor(12, 102, 172));
    // On a streaming card without a rate this same point is light grey, and on a graded card it
    // has the colour of the rate; a speed card is never graded.
    EXPECT_EQ(cardPixel(form().GRAPH_background_download, 180, 22), QColor(Qt::white));
}

// Green starts at 75 and orange at 50, both included, and red lies below. A disabled test is "na"
// in grey only when its rate is 0; with 60 it is graded like any other. Rates keep four
// significant digits, hence 75.00 but 100.0.
TEST_F(Summary, BrowsingAndStreamingCardsTakeTheColourOfTheirRate) {
    // NaN compares false with every limit, so a chain of comparisons alone would drop it into
    // whichever colour comes last. It needs a check of its own.
    constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double rate;
        bool disabled;
        const char* text;  // "na": the translation of "na"
        QColor color;
    };
    const Case cases[] = {
        {75, false, "75.00 %", kGreen},
        {100, false, "100.0 %", kGreen},
        {74.99, false, "74.99 %", kOrange},
        {50, false, "50.00 %", kOrange},
        {49.99, false, "49.99 %", kRed},
        {0, false, "0.000 %", kRed},
        {0, true, "na", kGrey},
        {60, true, "60.00 %", kOrange},
        // Nothing was tested: the average is 0/0, never formatted.
        {kNoNumber, false, "na", kGrey},
    };
    // Every case runs for both cards, which have to grade alike.
    for (const bool stream : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.rate) + (c.disabled ? " disabled" : "") +
                         (stream ? " stream" : " browse"));
            // JSON has no way to write NaN, so the rate is set on the record afterwards. The empty
            // "browse" and "stream" objects are needed for that: they create the two parts that
            // the next lines write into.
            zelto::TestResult full = result(R"({"config":{"type":7},"browse":{},"stream":{}})");
            zelto::pimpl::editable_data_of(full)->browse->performanceRateAverage = c.rate;
            zelto::pimpl::editable_data_of(full)->stream->performanceRateAverage = c.rate;
            (stream ? controller().streamDisabled : controller().browseDisabled) = c.disabled;
            // The disabled flag has to be set before this call, which grades the cards, and is
            // cleared right after it so that the next case starts with both tests enabled.
            showSummary().setResult(full);
            (stream ? controller().streamDisabled : controller().browseDisabled) = false;

            QLabel* score = stream ? form().TXT_resultsStreamScore : form().TXT_resultsBrowseScore;
            QLabel* title = stream ? form().TXT_resultsStreamTitle : form().TXT_resultsBrowseTitle;
            QLabel* logo = stream ? form().LOGO_resultsStream : form().LOGO_resultsBrowse;
            SVG* card = stream ? form().GRAPH_background_stream : form().GRAPH_background_browse;
            // "na" in the table stands for a translated text and is looked up here; the
            // percentages are compared as written.
            const QString text = QString(c.text) == "na" ? window->translateKey("na") : c.text;
            EXPECT_EQ(score->text(), text);
            // The style sheet is compared character by character, so spacing counts: kOrange has
            // to give "color:rgb(243,145,0);".
            const QString sheet = "color:" +
                                  QString("rgb(%1,%2,%3)")
                                      .arg(c.color.red())
                                      .arg(c.color.green())
                                      .arg(c.color.blue()) +
                                  ";";
            for (QLabel* label : {score, title, logo}) {
                EXPECT_EQ(label->styleSheet(), sheet) << label->objectName().toStdString();
            }
            // Three points tell the parts of the picture apart: corner and outline take the colour
            // of the rate, while the body between them stays white.
            EXPECT_EQ(cardPixel(card, 180, 22), c.color) << "corner";
            EXPECT_EQ(cardPixel(card, 18, 90), c.color) << "outline";
            EXPECT_EQ(cardPixel(card, 100, 90), QColor(Qt::white)) << "body";
        }
    }
}

// These tests are about a side effect of filling the summary: setResult() also passes the TCP
// figures of the engine's live test on to the result page, where a frame's button comes up only if
// there is something to show.
class SummaryTcp : public Summary {
protected:
    // What the result page shows of the TCP figures after the summary was
    // filled: the values of each frame whose button came up, "|" between
    // them, "ms" standing for the unit's translation; and each shown
    // button lies where the full test's layout puts it.
    QStringList handedOver(const std::string& liveTest) {
        // An empty string leaves the engine's test record untouched, which is the case of no live
        // test.
        if (!liveTest.empty()) {
            engine->testRecord = RecordedEngine::fromJson<zelto::Test>(liveTest);
        }
        // This result has speed figures but no TCP ones, so whatever the result page shows
        // afterwards can only come from the live test set above.
        showSummary().setResult(result(kSpeedResult));
        const Ui::PageResults& page = objects().resultsPage->form();
        const QString ms = window->translateKey("ms");
        const auto values = [&ms](std::initializer_list<QLabel*> labels) {
            QStringList texts;
            for (QLabel* label : labels) {
                // Putting "ms" in place of the translated unit lets the tables of expected strings
                // hold for any language.
                texts << label->text().replace(ms, "ms");
            }
            return texts.join('|');
        };
        QStringList shown;
        // isHidden() asks about the button itself. isVisible() would also be false whenever
        // something around the button is not shown.
        if (!page.BUTTON_tcpDown->isHidden()) {
            EXPECT_EQ(page.BUTTON_tcpDown->pos(), QPoint(180, 440));
            shown << "down " + values({page.TXT_val_downLost, page.TXT_val_downLat,
                                       page.TXT_val_downJit});
        }
        if (!page.BUTTON_tcpUp->isHidden()) {
            EXPECT_EQ(page.BUTTON_tcpUp->pos(), QPoint(378, 440));
            // The upload frame has two values, latency and jitter; packet loss is read for the
            // download only.
            shown << "up " + values({page.TXT_val_upLat, page.TXT_val_upJit});
        }
        return shown;
    }
};

// Each direction is judged by itself. One figure above zero brings up its frame, and the figures
// at or below zero in that frame then read a plain 0 with their unit. If none is above zero, as
// with -1 and 0, the frame stays away.
TEST_F(SummaryTcp, TheLiveTestsFiguresReachTheResultPageWhenOneIsAboveZero) {
    struct Case {
        const char* name;
        std::string speed;
        QStringList expected;
    };
    // Non-zero times keep four digits and fill five characters, as 25.40 and 3.100 do. 1234.5
    // rounds to 1235 and gets a leading blank, hence the two blanks after "up". Loss has three
    // decimals.
    const Case cases[] = {
        {"loss alone",
         R"("download":{"tcpPacketLoss":0.5},"upload":{})",
         {"down 0.500 %|0 ms|0 ms"}},
        {"all zero or below",
         R"("download":{"tcpPacketLoss":-1,"tcpLoadedLatency":0},)"
         R"("upload":{"tcpLoadedLatency":0,"tcpLoadedJitter":-2})",
         {}},
        {"both phases",
         R"("download":{"tcpPacketLoss":0.01,"tcpLoadedLatency":25.4,"tcpLoadedJitter":3.1},)"
         R"("upload":{"tcpLoadedLatency":1234.5,"tcpLoadedJitter":0})",
         {"down 0.010 %|25.40 ms|3.100 ms", "up  1235 ms|0 ms"}},
        {"no upload part", R"("download":{"tcpLoadedJitter":2})", {"down 0 %|0 ms|2.000 ms"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handedOver(R"({"config":{"type":7},"speed":{)" + c.speed + "}}"), c.expected);
    }
}

// The filled result does have a speed part in both checks, but that is not enough: the live test
// has to exist and have one of its own.
TEST_F(SummaryTcp, NothingIsHandedOverWithoutALiveSpeedPart) {
    EXPECT_EQ(handedOver({}), QStringList{}) << "no live test";
    EXPECT_EQ(handedOver(R"({"config":{"type":5},"browse":{}})"), QStringList{});
}

// The TCP latency is found in the live record only and the rates in the result record only, so
// each text checked at the end tells which record it came from.
TEST_F(Summary, TheEndOfAFullTestFillsTheSummary) {
    engine->testRecord = RecordedEngine::fromJson<zelto::Test>(
        R"({"config":{"type":7},"speed":{"download":{"tcpLoadedLatency":20}}})");
    engine->resultRecord = RecordedEngine::fromJson<zelto::TestResult>(
        R"({"resultId":9,"globalStatus":1001,"score":100,"config":{"type":7},)"
        R"("speed":{"download":{"peak":5000000}},"browse":{"performanceRateAverage":87.25}})");
    // Both records are set before the events, because the controller reads them while it handles
    // these calls. The events come in the order of a running test, configuration first and result
    // last.
    controller().receiveFromEngine(zelto::ZeltoEventTestConfigAnalysis);
    controller().receiveFromEngine(zelto::ZeltoEventTestLastResultReady);

    // form() dereferences this pointer, so the test has to stop here if the events brought up no
    // summary.
    ASSERT_NE(objects().fullResults, nullptr);
    EXPECT_EQ(form().TXT_resultsDownPeak->text(), "5.000");
    EXPECT_EQ(form().TXT_resultsBrowseScore->text(), "87.25 %");
    ASSERT_NE(objects().resultsPage, nullptr);
    const Ui::PageResults& page = objects().resultsPage->form();
    // The test never calls setResult(), so this button shows that the controller's own route to
    // the summary hands the TCP figures over as well.
    EXPECT_FALSE(page.BUTTON_tcpDown->isHidden());
    EXPECT_EQ(page.TXT_val_downLat->text(), "20.00 " + window->translateKey("ms"));
}

}  // namespace
