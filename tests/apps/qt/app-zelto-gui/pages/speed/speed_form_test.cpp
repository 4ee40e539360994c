// The speed page's widget tree as the page leaves it after construction:
// names, classes, parents, geometry, the pixel size of each text widget once
// the page applied its faces, and each container's stacking.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QWidget>
#include <vector>

#include "speed_page_fixture.h"

namespace {

using zelto_gui_test::SpeedPageFixture;

// Checks the speed page's widget tree against two tables: kRows gives each named widget its class,
// parent, geometry and text size, and kStacking gives each listed container the names of its
// children from bottom to top. Two tests open the page through the fixture, so they read the tree
// after the page's own constructor has changed it. The third runs setupUi on a plain QWidget and
// reads what the form alone produces. Widgets are looked up by object name, so a name changed in
// the form has to change in both tables as well.
struct Row {
    const char* name;
    // Compared with what the meta object reports, so a widget class declared without Q_OBJECT
    // would show up here under its base class.
    const char* className;
    const char* parent;
    // Measured from the parent's top left corner, as x, y, width, height: LOADER_result at y 55
    // inside ZONE_results at y 420 lies 475 below the top of ZONE_test.
    QRect geometry;
    int pixelSize;  // -1: a widget that shows no text
};

// In creation order.
const std::vector<Row> kRows = {
    {"ZONE_test", "QWidget", "PageSpeedTest", {0, 0, 1000, 551}, -1},
    {"ZONE_graphs", "QWidget", "ZONE_test", {340, 10, 660, 411}, -1},
    {"GRAPH_ZWRT", "SVG", "ZONE_graphs", {0, 20, 664, 283}, -1},
    {"GRAPH_latency", "ChartLatency", "ZONE_graphs", {150, 79, 490, 201}, -1},
    {"GRAPH_curve", "ChartRateFlow", "ZONE_graphs", {150, 79, 490, 201}, -1},
    {"PICTO_serverType", "QLabel", "ZONE_graphs", {100, 325, 54, 56}, -1},
    {"TXT_serverDescAdd", "QLabel", "ZONE_graphs", {170, 325, 391, 21}, 14},
    {"PICTO_serverLogo", "picture", "ZONE_graphs", {575, 322, 72, 72}, -1},
    {"FLAG_server", "QLabel", "ZONE_graphs", {200, 377, 21, 15}, -1},
    {"BUTTON_launchSponsor", "QPushButton", "ZONE_graphs", {575, 322, 72, 72}, -1},
    {"GRAPH_ZWRB", "SVG", "ZONE_graphs", {0, 310, 664, 97}, -1},
    {"LOGO_current", "QLabel", "ZONE_graphs", {126, 24, 50, 50}, 40},
    {"TXT_current", "QLabel", "ZONE_graphs", {180, 30, 451, 41}, 20},
    {"TXT_serverDescName", "QLabel", "ZONE_graphs", {170, 350, 391, 21}, 14},
    {"TXT_serverDescCountry", "QLabel", "ZONE_graphs", {170, 377, 31, 21}, 14},
    {"LOGO_IPv6_Server", "QLabel", "ZONE_graphs", {220, 370, 51, 32}, 40},
    {"ZONE_results", "QWidget", "ZONE_test", {0, 420, 1001, 151}, -1},
    {"ZONE_result_Latency", "QWidget", "ZONE_results", {710, 2, 277, 126}, -1},
    {"GRAPH_resultsLat", "SVG", "ZONE_result_Latency", {0, 0, 277, 126}, -1},
    {"LOGO_resultsLat", "QLabel", "ZONE_result_Latency", {3, 2, 50, 50}, 37},
    {"TXT_resultsLatTitle", "QLabel", "ZONE_result_Latency", {50, 20, 211, 20}, 16},
    {"TXT_resultsLatJitter", "QLabel", "ZONE_result_Latency", {170, 64, 101, 20}, 15},
    {"TXT_resultsLatMin", "QLabel", "ZONE_result_Latency", {50, 68, 111, 51}, 30},
    {"TXT_resultsLatJitterTitle", "QLabel", "ZONE_result_Latency", {50, 64, 110, 20}, 14},
    {"TXT_resultsLatMinUnit", "QLabel", "ZONE_result_Latency", {170, 74, 91, 40}, 16},
    {"TXT_resultsLatSoon", "QLabel", "ZONE_result_Latency", {44, 55, 211, 31}, 16},
    {"TXT_resultsLatAvg", "QLabel", "ZONE_result_Latency", {170, 46, 101, 20}, 15},
    {"TXT_resultsLatAvgTitle", "QLabel", "ZONE_result_Latency", {50, 46, 110, 20}, 14},
    {"ZONE_result_Upload", "QWidget", "ZONE_results", {400, 2, 277, 126}, -1},
    {"GRAPH_resultsUp", "SVG", "ZONE_result_Upload", {0, 0, 277, 126}, -1},
    {"TXT_resultsUpAvg", "QLabel", "ZONE_result_Upload", {170, 46, 101, 20}, 15},
    {"TXT_resultsUpTitle", "QLabel", "ZONE_result_Upload", {50, 20, 211, 20}, 16},
    {"TXT_resultsUpPeak", "QLabel", "ZONE_result_Upload", {50, 68, 111, 51}, 30},
    {"LOGO_resultsUp", "QLabel", "ZONE_result_Upload", {3, 2, 50, 50}, 37},
    {"TXT_resultsUpAvgTitle", "QLabel", "ZONE_result_Upload", {50, 45, 110, 20}, 14},
    {"TXT_resultsUpPeakUnit", "QLabel", "ZONE_result_Upload", {170, 74, 91, 40}, 16},
    {"TXT_resultsUpSoon", "QLabel", "ZONE_result_Upload", {44, 55, 211, 31}, 16},
    {"ZONE_result_Download", "QWidget", "ZONE_results", {90, 2, 277, 126}, -1},
    {"GRAPH_resultsDown", "SVG", "ZONE_result_Download", {0, 0, 277, 126}, -1},
    {"TXT_resultsDownAvg", "QLabel", "ZONE_result_Download", {170, 46, 101, 20}, 15},
    {"LOGO_resultsDown", "QLabel", "ZONE_result_Download", {3, 2, 50, 50}, 37},
    {"TXT_resultsDownTitle", "QLabel", "ZONE_result_Download", {50, 21, 220, 20}, 16},
    {"TXT_resultsDownPeak", "QLabel", "ZONE_result_Download", {50, 68, 111, 51}, 30},
    {"TXT_resultsDownAvgTitle", "QLabel", "ZONE_result_Download", {50, 45, 110, 20}, 14},
    {"TXT_resultsDownPeakUnit", "QLabel", "ZONE_result_Download", {170, 74, 91, 40}, 16},
    {"TXT_resultsDownSoon", "QLabel", "ZONE_result_Download", {44, 54, 211, 31}, 16},
    {"LOADER_result", "Loader", "ZONE_results", {0, 55, 50, 50}, -1},
    {"ZONE_gauge", "QWidget", "ZONE_test", {10, 0, 461, 450}, -1},
    {"GRAPH_gauge", "SVG", "ZONE_gauge", {-20, 10, 440, 440}, -1},
    {"TXT_gaugeResult", "QLabel", "ZONE_gauge", {110, 131, 181, 120}, 45},
    {"TXT_gaugeProgress", "QLabel", "ZONE_gauge", {110, 332, 181, 60}, 34},
    {"GRAPH_gradient", "GradientGauge", "ZONE_gauge", {30, 59, 342, 342}, -1},
    {"TXT_gaugeResultUnit", "QLabel", "ZONE_gauge", {110, 200, 181, 51}, 20},
    {"GRAPH_gaugeUnit", "UnitGauge", "ZONE_gauge", {-20, 10, 440, 440}, -1},
    {"GRAPH_gaugeLine", "SVG", "ZONE_gauge", {122, 241, 150, 5}, -1},
    {"GRAPH_waiting", "WaitingGauge", "ZONE_gauge", {107, 136, 188, 188}, -1},
    {"TXT_gaugePhase", "QLabel", "ZONE_gauge", {110, 249, 181, 51}, 12},
    {"LOGO_gaugePhase", "QLabel", "ZONE_gauge", {110, 261, 181, 51}, 45},
    {"GRAPH_cache", "SVG", "ZONE_gauge", {-325, 30, 769, 387}, -1},
    {"ZONE_homePage", "QWidget", "PageSpeedTest", {0, 0, 1001, 331}, -1},
    {"TXT_homePage", "QLabel", "ZONE_homePage", {540, 100, 441, 181}, 12},
    {"TXT_homePageTitle", "QLabel", "ZONE_homePage", {540, 60, 441, 31}, 20},
    {"BUTTON_launch", "QPushButton", "ZONE_homePage", {125, 144, 172, 172}, 25},
    {"LOGO_i", "QLabel", "ZONE_homePage", {400, 10, 221, 201}, 140},
    {"ZONE_serversList", "QWidget", "PageSpeedTest", {0, 0, 1000, 550}, -1},
    {"BUTTON_serverChoice", "QPushButton", "PageSpeedTest", {781, 416, 221, 31}, 16},
    {"ZONE_background", "QWidget", "PageSpeedTest", {0, 0, 1000, 550}, -1},
};

// Bottom to top, after construction (the page raises a few widgets itself and
// lowers the closed server list).
const std::vector<std::pair<const char*, QStringList>> kStacking = {
    {"PageSpeedTest",
     {"ZONE_serversList", "ZONE_background", "ZONE_test", "ZONE_homePage", "BUTTON_serverChoice"}},
    {"ZONE_test", {"ZONE_gauge", "ZONE_results", "ZONE_graphs"}},
    {"ZONE_graphs",
     {"GRAPH_ZWRT", "GRAPH_ZWRB", "GRAPH_latency", "GRAPH_curve", "FLAG_server", "PICTO_serverType",
      "TXT_serverDescAdd", "LOGO_current", "TXT_current", "BUTTON_launchSponsor",
      "PICTO_serverLogo", "TXT_serverDescName", "TXT_serverDescCountry", "LOGO_IPv6_Server"}},
    {"ZONE_results",
     {"ZONE_result_Upload", "ZONE_result_Latency", "ZONE_result_Download", "LOADER_result"}},
    {"ZONE_result_Latency",
     {"GRAPH_resultsLat", "LOGO_resultsLat", "TXT_resultsLatTitle", "TXT_resultsLatJitter",
      "TXT_resultsLatMin", "TXT_resultsLatJitterTitle", "TXT_resultsLatMinUnit",
      "TXT_resultsLatAvg", "TXT_resultsLatAvgTitle", "TXT_resultsLatSoon"}},
    {"ZONE_result_Upload",
     {"GRAPH_resultsUp", "TXT_resultsUpAvg", "TXT_resultsUpTitle", "TXT_resultsUpPeak",
      "LOGO_resultsUp", "TXT_resultsUpAvgTitle", "TXT_resultsUpPeakUnit", "TXT_resultsUpSoon"}},
    {"ZONE_result_Download",
     {"GRAPH_resultsDown", "TXT_resultsDownAvg", "LOGO_resultsDown", "TXT_resultsDownTitle",
      "TXT_resultsDownPeak", "TXT_resultsDownAvgTitle", "TXT_resultsDownPeakUnit",
      "TXT_resultsDownSoon"}},
    {"ZONE_gauge",
     {"GRAPH_cache", "GRAPH_gauge", "GRAPH_gaugeLine", "GRAPH_waiting", "TXT_gaugeProgress",
      "TXT_gaugeResult", "TXT_gaugeResultUnit", "TXT_gaugePhase", "LOGO_gaugePhase",
      "GRAPH_gradient", "GRAPH_gaugeUnit"}},
    {"ZONE_homePage", {"LOGO_i", "TXT_homePage", "TXT_homePageTitle", "BUTTON_launch"}},
};

class SpeedForm : public SpeedPageFixture {};

TEST_F(SpeedForm, EveryWidgetHasItsClassParentGeometryAndSize) {
    PageSpeedTest& page = openPage();
    EXPECT_EQ(page.objectName(), "PageSpeedTest");
    // Children are not cut to this size in the table: ZONE_test is 551 high and ZONE_homePage 1001
    // wide.
    EXPECT_EQ(page.size(), QSize(1000, 550));
    // The search goes through all levels below the page. The pattern wants capitals followed by an
    // underscore, which keeps out unnamed helper widgets and those Qt names itself, such as a
    // scroll area's viewport.
    const QList<QWidget*> widgets = page.findChildren<QWidget*>(QRegularExpression("^[A-Z]+_"));
    EXPECT_EQ(widgets.size(), 67);
    // The two counts work together with the loop: it proves that each row has its widget, and
    // equal totals prove that no named widget lacks a row. A new widget needs a row and both
    // numbers raised.
    ASSERT_EQ(kRows.size(), 67u);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        auto* widget = page.findChild<QWidget*>(row.name);
        // Ends the whole test, not just this row, because the checks below read through the
        // pointer.
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
        EXPECT_EQ(widget->parentWidget()->objectName(), row.parent);
        EXPECT_EQ(widget->geometry(), row.geometry);
        if (row.pixelSize > 0) {
            // pixelSize() is -1 for a font sized in points, so a match also proves that the page
            // replaced the form's point size. TXT_resultsLatMin has 30 points in the form and 30
            // pixels here.
            EXPECT_EQ(widget->font().pixelSize(), row.pixelSize);
            // Webdings is the family the form starts with, as the last test shows for
            // TXT_resultsDownPeak; finding it here would mean the page skipped this widget when it
            // applied its faces.
            EXPECT_NE(widget->font().family(), "Webdings");
        }
    }
}

// Relies on Qt keeping a widget's children() in stacking order: raise() moves a child to the end
// of that list and lower() to its front. That is why the order differs from the creation order in
// kRows.
TEST_F(SpeedForm, ContainersStackTheirChildrenInOrder) {
    PageSpeedTest& page = openPage();
    for (const auto& [container, order] : kStacking) {
        SCOPED_TRACE(container);
        // findChild searches only below the page, so the page itself has to be matched by its own
        // name.
        QWidget* parent =
            page.objectName() == container ? &page : page.findChild<QWidget*>(container);
        ASSERT_NE(parent, nullptr);
        QStringList children;
        for (QObject* child : parent->children()) {
            // Children the table does not name are passed over, so an extra widget does not fail
            // here. A listed one that is missing or has moved to another parent leaves the list
            // short, and the comparison fails.
            if (child->isWidgetType() && order.contains(child->objectName())) {
                children.append(child->objectName());
            }
        }
        EXPECT_EQ(children, order);
    }
}

TEST_F(SpeedForm, ANameAlreadySetStaysAndTheTreeIsBuiltUnhidden) {
    // A plain widget in place of the page, so no page code runs and the values below are the
    // form's own, before faces are applied or anything is raised, lowered or hidden.
    QWidget page;
    page.setObjectName("mine");
    Ui::PageSpeedTest form;
    form.setupUi(&page);
    EXPECT_EQ(page.objectName(), "mine");
    EXPECT_EQ(form.ZONE_test->size(), QSize(1000, 551));
    // A negative margin lays the text out in an area larger than the label: 51 x 32 grows by 26 on
    // each side to 103 x 84.
    EXPECT_EQ(form.LOGO_IPv6_Server->margin(), -26);
    // Sizes are in points at this stage; the page turns them into the pixel sizes of kRows.
    EXPECT_EQ(form.TXT_resultsLatMin->font().pointSize(), 30);
    EXPECT_EQ(form.LOGO_i->font().pointSize(), 140);
    EXPECT_EQ(form.TXT_resultsDownPeak->font().family(), "Webdings");
    // isHidden() tells only whether a widget was hidden explicitly. isVisible() would be false for
    // all of them, since `page` is never shown.
    for (QWidget* widget : page.findChildren<QWidget*>(QRegularExpression("^[A-Z]+_"))) {
        EXPECT_FALSE(widget->isHidden()) << widget->objectName().toStdString();
    }
    // Mouse moves without a button reach the main values and their units
    // among the results, and the IPv6 sign (rich-text labels track for links).
    QStringList tracking;
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->hasMouseTracking() && label->textFormat() != Qt::RichText) {
            tracking.append(label->objectName());
        }
    }
    // findChildren returns labels in tree order, so they are sorted to match the alphabetical list
    // below. The comparison is exact: one more tracking label fails it too.
    tracking.sort();
    EXPECT_EQ(tracking,
              (QStringList{"LOGO_IPv6_Server", "TXT_resultsDownPeak", "TXT_resultsDownPeakUnit",
                           "TXT_resultsLatMin", "TXT_resultsLatMinUnit", "TXT_resultsUpPeak",
                           "TXT_resultsUpPeakUnit"}));
}

}  // namespace
