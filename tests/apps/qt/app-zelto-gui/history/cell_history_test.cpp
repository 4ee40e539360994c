// What a history entry shows of its result: the summary row by connection
// and test type, the figures of the blocks and tables (whole in their
// blocks, pages that did not load marked), the place and its address, the
// text behind its map marker, and what stays a placeholder when a part is
// missing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <cmath>
#include <limits>

#include "app/stores/settings_database.h"
#include "app/web_service/web_service_controller_app.h"
#include "apps/qt/app-zelto-gui/results/text_fits.h"
#include "engine/api/event_type.h"
#include "history/cell_history_texts.h"
#include "history_fixture.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/svg_view.h"

namespace {

using nlohmann::json;
using zelto_gui_test::HistoryFixture;
using zelto_gui_test::historyResult;
using zelto_gui_test::resultFrom;

// 2023-11-14 22:13:20 UTC.
constexpr std::uint64_t kStart = 1700000000;

// Base data for the entry tests: historyResult() wraps these parts into a result, entry() builds
// the cell from it, and the tests read the cell's labels. Speeds are in bits per second, so
// 93456700 is shown as 93.46 Mbps. Peak and average differ in both directions, which reveals a
// label filled from the wrong figure. Tests that change a part copy the object first.
const json kSpeedParts = {
    {"networkStart",
     {{"type", 2003}, {"ipV4", {{"ispName", "Example Net"}, {"technology", "FTTH"}}}}},
    {"locationStart", {{"latitude", 48.85}, {"longitude", 2.35}}},
    {"locationGeocoding", {{"fullAddress", "1 Rue Example, Paris"}}},
    {"speed",
     {{"pool", {{"name", "Paris pool"}}},
      {"download", {{"peak", 93456700}, {"averageExcludingSlowStart", 80000000}}},
      {"upload", {{"peak", 1234500000}, {"averageExcludingSlowStart", 900000000}}},
      {"latency", {{"average", 12.34}, {"minimum", 9.5}, {"jitter", 1.25}}}}}};

// Each page gets figures of its own, so a shifted row shows up: page 3 has 3000 ms and 87.0. The
// rate falls by one for each page, from 89.0 for the first.
json browseSamples(int count) {
    json samples = json::array();
    for (int i = 1; i <= count; ++i) {
        samples.push_back({{"url", "https://page" + std::to_string(i) + ".example/"},
                           {"loadingTime", 1000 * i},
                           {"performanceRate", 90.0 - i}});
    }
    return samples;
}

// The resolution and both times grow with the index, giving 720, 300 and 30 for the third sample,
// while the rate is 80.5 throughout.
json streamSamples(int count) {
    json samples = json::array();
    for (int i = 1; i <= count; ++i) {
        samples.push_back({{"resolution", 240 * i},
                           {"loadingTime", 100 * i},
                           {"bufferingTime", 10 * i},
                           {"performanceRate", 80.5}});
    }
    return samples;
}

using HistoryEntry = HistoryFixture;

TEST(HistoryEntryTexts, RatingColoursSplitAtFiftyAndAboveSeventyFive) {
    struct Case {
        double percent;
        QColor colour;
    };
    // Both limits belong to the middle colour: 50 and 75 are orange, 49.99 is red and 75.01 green.
    // NaN compares false with either limit, so it has to end up in the middle as well.
    const Case cases[] = {{49.99, shell::colorRed},
                          {50, shell::colorOrange},
                          {75, shell::colorOrange},
                          {75.01, shell::colorGreen},
                          {std::nan(""), shell::colorOrange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(history::ratingColor(c.percent), c.colour);
    }
}

TEST(HistoryEntryTexts, ThePlaceIsTheUsersUnlessAtLatitudeZero) {
    struct Case {
        json parts;
        std::optional<double> latitude;
    };
    const json start = {{"latitude", 10.0}, {"longitude", 1.0}};
    // A user latitude of 0.0 counts as not set, even with a longitude of 5.0 beside it, and the
    // start location is used instead. With no start location to fall back on there is no place at
    // all.
    const Case cases[] = {
        {{{"locationUser", {{"latitude", 20.0}}}, {"locationStart", start}}, 20.0},
        {{{"locationUser", {{"latitude", 0.0}, {"longitude", 5.0}}}, {"locationStart", start}},
         10.0},
        {{{"locationStart", start}}, 10.0},
        {{{"locationUser", {{"latitude", 0.0}}}}, std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts.dump());
        // The place is a view on the result's data.
        const zelto::TestResult result = resultFrom(historyResult(1, 4, 0, c.parts));
        const auto place = history::resultLocation(result);
        // Asserted, because the value is read next and both sides have to agree on whether there
        // is one.
        ASSERT_EQ(place.has_value(), c.latitude.has_value());
        if (place) {
            EXPECT_EQ(place->latitude(), *c.latitude);
        }
    }
    EXPECT_EQ(history::coordinatesText(48.85, 2.35), "   48.85/   2.35");
}

TEST_F(HistoryEntry, ASpeedTestShowsItsFiguresAndDetails) {
    openHistory();
    const auto cell = entry(historyResult(42, 4, kStart, kSpeedParts));
    const Ui::CellHistory& ui = cell->form();
    EXPECT_EQ(ui.LOGO_typeCellHistory->text(), "&#xe009;");
    EXPECT_EQ(ui.TXT_type->text(), "Ethernet");
    EXPECT_EQ(ui.TXT_isp->text(), "Example Net");
    EXPECT_EQ(ui.TXT_date->text(), "2023-11-14\n22:13:20");
    // The summary shows the two peaks, download above upload. Four significant digits are kept:
    // 93.4567 becomes 93.46, and 1234.5 becomes 1235 with a leading space that brings both numbers
    // to five characters.
    EXPECT_EQ(ui.TXT_res->text(), "93.46 Mbps\n 1235 Mbps");
    // The summary rounds the average latency of 12.34 to whole milliseconds, while the block below
    // keeps one decimal and the jitter two.
    EXPECT_EQ(ui.TXT_latOrScore->text(), " 12 ms");
    EXPECT_EQ(ui.TXT_value_full_down_peak->text(), "93.46 Mbps");
    EXPECT_EQ(ui.TXT_value_full_down_avg->text(), "80.00 Mbps");
    EXPECT_EQ(ui.TXT_value_full_up_avg->text(), "900.0 Mbps");
    EXPECT_EQ(ui.TXT_value_full_lat_avg->text(), "12.3 ms");
    EXPECT_EQ(ui.TXT_value_full_lat_peak->text(), "9.5 ms");
    EXPECT_EQ(ui.TXT_value_full_lat_gig->text(), "1.25 ms");
    EXPECT_EQ(ui.TXT_title_full_lat_peak->text(), "Min:");
    EXPECT_EQ(ui.TXT_server->text(), "Paris pool");
    EXPECT_EQ(ui.TXT_isp_bis->text(), "Example Net");
    EXPECT_EQ(ui.TXT_techno->text(), "FTTH");
    EXPECT_EQ(ui.TXT_coos->text(), "   48.85/   2.35");
    EXPECT_TRUE(ui.TXT_address->text().startsWith("1 Rue"));
    // A speed result has neither pages nor streams, so both detail tables are hidden and the
    // browse figure is empty rather than a placeholder.
    EXPECT_TRUE(ui.ZONE_browseDetails->isHidden());
    EXPECT_TRUE(ui.ZONE_streamDetails->isHidden());
    EXPECT_TRUE(ui.TXT_value_full_browse->text().isEmpty());
    EXPECT_EQ(ui.ZONE_resStream->styleSheet(), shell::styleBackgroundLightGrey);
    EXPECT_EQ(cell->resultId(), 42u);
    // The marker text joins four fields with '#': figure, connection, date and result id. The
    // figure is the average download of 80.00, not the peak of the summary row, and the date
    // stands on one line here.
    EXPECT_EQ(cell->markerText(), "80.00 Mbps#Ethernet#2023-11-14 22:13:20#42");
}

TEST_F(HistoryEntry, OnlyTheOutlineOfASpeedCardTakesItsColour) {
    openHistory();
    const auto cell = entry(historyResult(42, 4, kStart, kSpeedParts));
    SVG* card = cell->form().BACK_full_down;
    // A fixed size makes the pixels below meaningful: at 100 by 62, (50, 30) lies in the middle
    // and x 99 is the last column.
    card->resize(100, 62);
    card->load("ZLRx5", {QStringLiteral("fill=\"#ffffff\""), QStringLiteral("stroke=\"#000000\"")},
               {QStringLiteral("fill=\"#0c66ac\""), QStringLiteral("stroke=\"#0c66ac\"")});
    const QImage picture = card->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(50, 30)), QColor(Qt::white));
    const QColor edge = picture.pixel(99, 30);
    // The outline colour #0c66ac has red 12 and blue 172, 160 apart, while white has no
    // difference. A limit of 40 leaves room for an edge pixel blended with a lighter neighbour.
    EXPECT_GT(edge.blue(), edge.red() + 40) << edge.name().toStdString();
}

TEST_F(HistoryEntry, MissingFiguresReadZeroOrKeepThePlaceholder) {
    openHistory();
    const auto cell = entry(historyResult(
        7, 4, kStart,
        {{"speed", {{"download", {{"peak", 1000000}}}}}, {"networkStart", {{"type", 2001}}}}));
    const Ui::CellHistory& ui = cell->form();
    // The same missing upload reads differently in two places: the summary row, which has a
    // download to show, fills in zero, while the upload block keeps its placeholder.
    EXPECT_EQ(ui.TXT_res->text(), "1.000 Mbps\n0.000 Mbps");
    EXPECT_EQ(ui.TXT_value_full_up_peak->text(), "...");
    EXPECT_EQ(ui.TXT_latOrScore->text(), "...");
    EXPECT_EQ(ui.TXT_isp->text(), "...");
    EXPECT_EQ(ui.TXT_techno->text(), "...");
    EXPECT_EQ(ui.TXT_coos->text(), "...");
    EXPECT_EQ(ui.TXT_address->text(), "...");
    // Without any location part there is no place either, so callers have to expect an empty
    // optional.
    EXPECT_FALSE(cell->location().has_value());
}

TEST_F(HistoryEntry, TheConnectionTypeChoosesGlyphAndName) {
    openHistory();
    struct Case {
        int type;
        const char* glyph;
        const char* name;
    };
    // 2000 and 2010 are shown like 2001, with the Wifi glyph and name; mobile and Ethernet each
    // have a type of their own here.
    const Case cases[] = {{2000, "&#xe022;", "Wifi"},
                          {2001, "&#xe022;", "Wifi"},
                          {2002, "&#xe041;", "Mobile"},
                          {2003, "&#xe009;", "Ethernet"},
                          {2010, "&#xe022;", "Wifi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto cell =
            entry(historyResult(1, 4, kStart, {{"networkStart", {{"type", c.type}}}}));
        // text() returns the string as it was set, so the glyph is compared as its character
        // reference and not as the drawn sign.
        EXPECT_EQ(cell->form().LOGO_typeCellHistory->text(), c.glyph);
        EXPECT_EQ(cell->form().TXT_type->text(), c.name);
    }
}

TEST_F(HistoryEntry, AFullTestShowsItsScoreAndBothRatings) {
    openHistory();
    json parts = kSpeedParts;
    // The two ratings lie just outside the middle range, so one entry shows both the red and the
    // green style.
    parts["browse"] = {{"performanceRateAverage", 49.99}};
    parts["stream"] = {{"performanceRateAverage", 75.01}};
    // A score of zero is a real score and must be shown as such in the summary row, not replaced
    // by the placeholder.
    for (const std::uint64_t score : {0u, 1234u}) {
        SCOPED_TRACE(score);
        parts["score"] = score;
        const auto cell = entry(historyResult(9, 7, kStart, parts));
        const Ui::CellHistory& ui = cell->form();
        EXPECT_EQ(ui.TXT_latOrScore->text(), QString::number(score) + " zeltoPoints");
        EXPECT_EQ(ui.TXT_value_full_browse->text(), "49.99%");
        EXPECT_EQ(ui.TXT_value_full_browse->styleSheet(), "color:#e20722");
        EXPECT_EQ(ui.TXT_value_full_stream->text(), "75.01%");
        EXPECT_EQ(ui.TXT_value_full_stream->styleSheet(), "color:#2eb224");
        EXPECT_FALSE(ui.ZONE_latOrScore->isHidden());
        // Takes the first field of the marker text. It differs from the summary row for a zero
        // score, where the unit is left out and "0 " remains.
        EXPECT_EQ(cell->markerText().section('#', 0, 0),
                  score == 0 ? QString("0 ") : QString("1234 zeltoPoints"));
    }
}

TEST_F(HistoryEntry, BrowseSamplesFillTheRowsFromTheFirst) {
    openHistory();
    // Three samples leave rows empty, six are more than the five rows hold. In both cases filling
    // starts at the first row, and the sixth sample has no row.
    for (const int count : {3, 6}) {
        SCOPED_TRACE(count);
        const auto cell = entry(historyResult(
            3, 5, kStart,
            {{"browse", {{"performanceRateAverage", 50.0}, {"samples", browseSamples(count)}}}}));
        const Ui::CellHistory& ui = cell->form();
        EXPECT_EQ(ui.TXT_browse_url_1->text(), "https://page1.example/");
        // From browseSamples(): 1000 * 1 for the time and 90 - 1 for the rate.
        EXPECT_EQ(ui.TXT_browse_time_1->text(), "1000 ms");
        EXPECT_EQ(ui.TXT_browse_perf_1->text(), "89.00%");
        EXPECT_EQ(ui.TXT_browse_url_3->text(), "https://page3.example/");
        // Rows four and five have a page only in the run with six samples; with three they are
        // hidden, so their texts are not compared.
        if (count >= 5) {
            EXPECT_EQ(ui.TXT_browse_url_5->text(), "https://page5.example/");
            EXPECT_EQ(ui.TXT_browse_perf_4->text(), "86.00%");
        }
        // A row without its page shows nothing rather than placeholders.
        EXPECT_EQ(ui.ZONE_browseDetails_4->isHidden(), count < 4);
        EXPECT_EQ(ui.ZONE_browseDetails_5->isHidden(), count < 5);
        EXPECT_FALSE(ui.ZONE_browseDetails_3->isHidden());
        EXPECT_FALSE(ui.ZONE_browseDetails->isHidden());
        EXPECT_TRUE(ui.ZONE_streamDetails->isHidden());
        // A browsing result has neither latency nor score, nor a test server, so these zones give
        // way.
        EXPECT_TRUE(ui.ZONE_latOrScore->isHidden());
        EXPECT_TRUE(ui.ZONE_server->isHidden());
        // The stream block carries the browsing rating.
        EXPECT_EQ(ui.TXT_title_full_stream->text(), "Browse");
        EXPECT_EQ(ui.LOGO_full_stream->text(), "&#xe002;");
        EXPECT_EQ(ui.TXT_value_full_stream->text(), "50.00%");
        EXPECT_EQ(ui.TXT_value_full_stream->styleSheet(), "color:#f39100");
        EXPECT_TRUE(ui.TXT_title_full_browse->text().isEmpty());
        EXPECT_EQ(ui.TXT_res->text(), "50.00%");
        EXPECT_EQ(cell->markerText().section('#', 0, 0), "50.00%");
    }
}

TEST_F(HistoryEntry, APageThatDidNotLoadReadsFailed) {
    openHistory();
    json samples = browseSamples(3);
    // An untrusted certificate, then a time-out.
    samples[0]["status"] = 1001;
    // Status 1001 above keeps its loading time, while 1004 and 1005 replace it. Both samples still
    // carry times of 2000 and 3000 ms, so the status decides here and not a missing time.
    samples[1]["status"] = 1004;
    samples[1]["performanceRate"] = 0;
    samples[2]["status"] = 1005;
    samples[2]["performanceRate"] = 0;
    // The average is given as 29.0 although the rates 89, 0 and 0 would yield 29.67. The figure
    // expected at the end can thus only be the given one, not one worked out from the rows.
    const auto cell = entry(historyResult(
        3, 5, kStart, {{"browse", {{"performanceRateAverage", 29.0}, {"samples", samples}}}}));
    const Ui::CellHistory& ui = cell->form();
    EXPECT_EQ(ui.TXT_browse_time_1->text(), "1000 ms");
    for (QLabel* time : {ui.TXT_browse_time_2, ui.TXT_browse_time_3}) {
        EXPECT_EQ(time->text(), "Failed");
        EXPECT_EQ(time->styleSheet(), shell::styleTextRed);
    }
    // The rate of a failed page stays a figure: zero is shown as 0.00%, and just the time column
    // says that it failed.
    EXPECT_EQ(ui.TXT_browse_perf_2->text(), "0.00%");
    EXPECT_TRUE(ui.ZONE_browseDetails_4->isHidden());
    // The rating is the engine's average, failures counted as 0.
    EXPECT_EQ(ui.TXT_value_full_stream->text(), "29.00%");
}

TEST_F(HistoryEntry, FiguresAndCaptionsAreWholeInTheirBlocks) {
    // Texts as the translation file writes them, longer than the keys.
    const zelto_gui_test::KeyTexts texts{
        {{"Mbps", "Mbit/s"}, {"ExplainRating", "Rated on a scale of 0 to 100 %"}}};
    // Opened after the replacement texts are in place, so that captions written while the page is
    // built already use them.
    openHistory();
    // 93 Mbit/s, 1.2 Gbit/s, 66 Gbit/s, 400 Gbit/s.
    for (const double peak : {93.4567e6, 1234.5e6, 66364.514e6, 400000e6}) {
        SCOPED_TRACE(peak);
        json parts = kSpeedParts;
        // The upload is a copy of the download, so both blocks are measured with the same widths
        // of text.
        parts["speed"]["download"] = {{"peak", peak}, {"averageExcludingSlowStart", peak * 0.9}};
        parts["speed"]["upload"] = parts["speed"]["download"];
        parts["speed"]["latency"] = {{"average", 1234.5}, {"minimum", 999.9}, {"jitter", 100.25}};
        parts["browse"] = {{"performanceRateAverage", 100.0}};
        parts["stream"] = {{"performanceRateAverage", 49.99}};
        const auto cell = entry(historyResult(9, 7, kStart, parts));
        const Ui::CellHistory& ui = cell->form();
        ui.horizontalLayout_2->activate();  // the blocks take their widths from it
        // Makes sure that the longer unit is really in use; otherwise the fit would be measured on
        // the shorter keys.
        EXPECT_TRUE(ui.TXT_value_full_down_peak->text().endsWith(" Mbit/s"));
        for (QLabel* label :
             {ui.TXT_value_full_down_peak, ui.TXT_value_full_down_avg, ui.TXT_value_full_up_peak,
              ui.TXT_value_full_up_avg, ui.TXT_value_full_lat_peak, ui.TXT_value_full_lat_avg,
              ui.TXT_value_full_lat_gig, ui.TXT_explain_full_browse, ui.TXT_explain_full_stream,
              ui.TXT_value_full_browse, ui.TXT_value_full_stream}) {
            EXPECT_TRUE(zelto_gui_test::textFits(label));
        }
    }
}

TEST(HistoryEntryTexts, TheAddressIsTheGeocodedOneOrThePlaceTheProgramShowed) {
    const json geocoded = {{"locationGeocoding", {{"fullAddress", "1 Rue Example, Paris"}}}};
    const json partsOnly = {
        {"locationGeocoding", {{"locality", "Lyon"}, {"aal1", "Rhône"}, {"country", "FR"}}}};
    struct Case {
        const char* name;
        json parts;
        QString shown;  // the address the program showed when the result came
        QString stored;
    };
    // The order of preference: the full geocoded address, then one joined with commas from the
    // result's own parts, then the address shown by the program. The first two rows pass "Place B"
    // as well, to prove that it does not replace what the result knows. With nothing known the
    // address is empty.
    const Case cases[] = {
        {"geocoded", geocoded, "Place B", "1 Rue Example, Paris"},
        {"its own parts", partsOnly, "Place B", "Lyon, Rhône, FR"},
        {"none", json::object(), "Place B", "Place B"},
        {"none known", json::object(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const zelto::TestResult result = resultFrom(historyResult(12, 4, kStart, c.parts));
        const zelto::TestResult stored = history::withAddress(result, c.shown);
        EXPECT_EQ(history::addressText(stored), c.stored);
        // Adding the address builds another result, which has to keep the id of the first.
        EXPECT_EQ(stored.resultId(), 12u);
    }
}

TEST_F(HistoryEntry, AResultKeepsTheAddressTheBottomBarShowedAndItsEntryShowsIt) {
    // With automatic location off, the address set by hand is the one the program shows, and so
    // the one that goes into the stored result.
    controller().settingsStore->setValue("autoGeo", "false");
    controller().webServices->setManualAddress("Place de l'Hôtel de Ville, 75004 Paris");
    engine->resultRecord = zelto_gui_test::RecordedEngine::fromJson<zelto::TestResult>(
        historyResult(77, 4, kStart, {{"locationUser", {{"latitude", 48.85}, {"longitude", 2.35}}}})
            .dump());
    // The event carries no result: the controller fetches the record from the engine, adds the
    // address and stores it in the history. The record must therefore be in place before this
    // call.
    controller().receiveFromEngine(zelto::ZeltoEventTestLastResultReady);
    // 4 is the type given to historyResult() above, so exactly the result just stored is expected
    // back.
    const std::vector<zelto::TestResult> rows = window->historyDatabase()->load(4);
    ASSERT_EQ(rows.size(), 1u);
    openHistory();
    // The entry is built from the stored row and not from the engine's record, so the address has
    // to survive the way through the database.
    const auto cell = entry(json::parse(rows[0].toJson()));
    EXPECT_EQ(cell->form().TXT_address->text().left(10), "Place de l");
}

TEST_F(HistoryEntry, StreamSamplesFillThreeRowsAtMost) {
    openHistory();
    // Five samples for three rows: the fourth and fifth are dropped. The values come from
    // streamSamples(), such as 240 * 3 for the third quality and 10 * 2 for the second buffering
    // time.
    const auto cell = entry(historyResult(
        4, 6, kStart,
        {{"stream", {{"performanceRateAverage", 80.5}, {"samples", streamSamples(5)}}}}));
    const Ui::CellHistory& ui = cell->form();
    EXPECT_EQ(ui.TXT_stream_quality_1->text(), "240p");
    EXPECT_EQ(ui.TXT_stream_initial_1->text(), "100 ms");
    EXPECT_EQ(ui.TXT_stream_buff_2->text(), "20 ms");
    EXPECT_EQ(ui.TXT_stream_quality_3->text(), "720p");
    EXPECT_EQ(ui.TXT_stream_perf_3->text(), "80.50%");
    EXPECT_TRUE(ui.ZONE_browseDetails->isHidden());
    EXPECT_FALSE(ui.ZONE_streamDetails->isHidden());
    EXPECT_EQ(ui.TXT_title_full_stream->text(), "Stream");
    EXPECT_EQ(ui.TXT_value_full_stream->styleSheet(), "color:#2eb224");
}

TEST_F(HistoryEntry, ABrowseOrStreamResultWithoutItsPartKeepsItsPlaceholders) {
    openHistory();
    // The types of a browsing and a streaming result, here without their browse or stream part.
    for (const int type : {5, 6}) {
        SCOPED_TRACE(type);
        const auto cell = entry(historyResult(5, type, kStart));
        const Ui::CellHistory& ui = cell->form();
        EXPECT_EQ(ui.TXT_res->text(), "...");
        EXPECT_EQ(ui.TXT_value_full_stream->text(), "...");
        EXPECT_EQ(ui.TXT_browse_url_1->text(), "...");
        EXPECT_EQ(ui.TXT_stream_quality_1->text(), "...");
        // The figure is the first field of the marker text; with no rating it is empty, so the
        // text begins with the separator.
        EXPECT_TRUE(cell->markerText().startsWith("#"));
    }
}

}  // namespace
