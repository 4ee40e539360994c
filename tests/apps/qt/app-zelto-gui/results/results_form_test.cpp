// The result page's form: every widget by name, class, parent, place and
// pixel size once the page gave it its fonts, in the record's member order;
// the stacking of each container; the light copies over their namesakes.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <bit>
#include <string_view>
#include <vector>

#include "apps/qt/app-zelto-gui/shell/bars/bars_fixture.h"
#include "results_page_fixture.h"
#include "shell/svg_view.h"

namespace {

using zelto_gui_test::checkForm;
using zelto_gui_test::FormRow;
using zelto_gui_test::ResultsPageFixture;
using zelto_gui_test::stacking;

// Checks the widget tree that setupUi builds against tables written by hand. The first test takes
// a page made by the main window, so it sees what the page applied on top of the form; the
// ResultsFormAlone tests run setupUi on a plain QWidget and see the form's own output. The record
// is read as an array of pointers and matched by index with formRows, so the table must keep the
// record's declaration order. Adding, removing or moving a member means changing kMembers and
// formRows together.
constexpr std::size_t kMembers = 58;

// The record holds one pointer per widget or layout and nothing else.
static_assert(sizeof(Ui::PageResults) == kMembers * sizeof(void*));

// Copies the record's bytes into an array so a loop can walk members that have different static
// types. Reading a QWidget* or QGridLayout* as a QObject* this way applies no pointer adjustment.
// It works because QObject is the first base of both QWidget and QLayout, so the address is the
// same. A member type that inherits QObject second would give wrong pointers here without a
// compile error.
std::array<QObject*, kMembers> members(const Ui::PageResults& form) {
    return std::bit_cast<std::array<QObject*, kMembers>>(form);
}

// Labels in a grid take their place from the layout: no geometry.
std::vector<FormRow> formRows() {
    // A row reads name, class, parent, rectangle, then the pixel size where one is given.
    // Rectangles are relative to the parent, not to the page: LOGO_result_share at (503, 5) in
    // ZONE_result_tabs, itself at (340, -1), lands at (843, 4) on the page. Negative positions and
    // sizes reaching past the parent are intended values, such as the tab buttons that end at 3 +
    // 41 = 44 in a zone 30 high.
    return {
        {"ZONE_tcpDown", "QFrame", "PageResults", {8, 356, 259, 73}},
        {"gridLayout", "QGridLayout", "ZONE_tcpDown", {}},
        {"TXT_title_downLost", "QLabel", "ZONE_tcpDown", {}, 12},
        {"TXT_val_downLost", "QLabel", "ZONE_tcpDown", {}, 12},
        {"TXT_title_downLat", "QLabel", "ZONE_tcpDown", {}, 12},
        {"TXT_val_downLat", "QLabel", "ZONE_tcpDown", {}, 12},
        {"TXT_title_downJit", "QLabel", "ZONE_tcpDown", {}, 12},
        {"TXT_val_downJit", "QLabel", "ZONE_tcpDown", {}, 12},
        {"ZONE_tcpUp", "QFrame", "PageResults", {417, 381, 251, 64}},
        {"gridLayout_2", "QGridLayout", "ZONE_tcpUp", {}},
        {"TXT_title_upLat", "QLabel", "ZONE_tcpUp", {}, 12},
        {"TXT_val_upLat", "QLabel", "ZONE_tcpUp", {}, 12},
        {"TXT_title_upJit", "QLabel", "ZONE_tcpUp", {}, 12},
        {"TXT_val_upJit", "QLabel", "ZONE_tcpUp", {}, 12},
        {"ZONE_all", "QWidget", "PageResults", {0, 0, 1001, 551}},
        {"LINE_result_ZWRT", "QFrame", "ZONE_all", {342, 29, 664, 3}},
        {"BUTTON_result_restart", "QPushButton", "ZONE_all", {125, 143, 172, 172}, 20},
        {"ZONE_result_tabs", "QWidget", "ZONE_all", {340, -1, 661, 30}},
        {"LOGO_result_share", "QLabel", "ZONE_result_tabs", {503, 5, 25, 25}, 15},
        {"LOGO_result_compare", "QLabel", "ZONE_result_tabs", {352, 5, 25, 25}, 15},
        {"BUTTON_result_share", "QHoverSensitiveButton", "ZONE_result_tabs", {503, 3, 150, 41}},
        {"BUTTON_result_compare", "QHoverSensitiveButton", "ZONE_result_tabs", {352, 3, 150, 41}},
        {"BUTTON_result_analyse", "QHoverSensitiveButton", "ZONE_result_tabs", {201, 3, 150, 41}},
        {"LOGO_result_analyse", "QLabel", "ZONE_result_tabs", {201, 5, 25, 25}, 15},
        {"TXT_result_analyse", "QLabel", "ZONE_result_tabs", {228, 2, 120, 30}, 15},
        {"TXT_result_compare", "QLabel", "ZONE_result_tabs", {382, 2, 120, 30}, 15},
        {"TXT_result_share", "QLabel", "ZONE_result_tabs", {533, 2, 120, 30}, 15},
        {"TXT_result_score", "QLabel", "ZONE_result_tabs", {78, 2, 120, 30}, 15},
        {"LOGO_result_score", "QLabel", "ZONE_result_tabs", {51, 5, 25, 25}, 15},
        {"BUTTON_result_score", "QHoverSensitiveButton", "ZONE_result_tabs", {50, 3, 150, 41}},
        {"ZONE_result_full", "QWidget", "ZONE_all", {340, 32, 660, 280}},
        {"TXT_result_full_score", "QLabel", "ZONE_result_full", {167, 75, 161, 71}, 32},
        {"LOGO_result_full", "QLabel", "ZONE_result_full", {60, 10, 371, 261}, 250},
        {"TXT_result_full_explain", "QLabel", "ZONE_result_full", {379, 10, 261, 251}, 15},
        {"TXT_result_full_title", "QLabel", "ZONE_result_full", {166, 41, 161, 71}, 17},
        {"TXT_result_full_unit", "QLabel", "ZONE_result_full", {165, 95, 161, 71}, 17},
        {"ZONE_background", "QWidget", "ZONE_all", {0, -1, 1000, 417}},
        {"ZONE_result_encapsuler", "QWidget", "ZONE_all", {340, 29, 664, 388}},
        {"GRAPH_result_ZWL", "SVG", "ZONE_all", {-330, 29, 769, 387}},
        {"GRAPH_waiting", "WaitingGauge", "ZONE_all", {117, 135, 188, 188}},
        {"GRAPH_result_ZWRT", "SVG", "ZONE_all", {340, 29, 664, 283}},
        {"ZONE_misery", "QWidget", "ZONE_all", {-330, 29, 1330, 390}},
        {"GRAPH_result_ZWRB_", "SVG", "ZONE_misery", {670, 290, 664, 97}},
        {"GRAPH_result_ZWL_", "SVG", "ZONE_misery", {0, 0, 769, 387}},
        {"GRAPH_result_ZWRT_", "SVG", "ZONE_misery", {670, 0, 664, 283}},
        {"GRAPH_gauge", "SVG", "ZONE_all", {-10, 9, 440, 440}},
        {"GRAPH_result_ZWRB", "SVG", "ZONE_all", {340, 319, 664, 97}},
        {"BUTTON_tcpDown", "QPushButton", "PageResults", {340, 440, 31, 25}, 14},
        {"BUTTON_tcpUp", "QPushButton", "PageResults", {650, 440, 31, 25}, 14},
        {"ZONE_result_serverDesc", "QWidget", "PageResults", {340, 318, 661, 97}},
        {"PICTO_result_serverLogo", "picture", "ZONE_result_serverDesc", {575, 14, 72, 72}},
        {"BUTTON_result_launchSponsor", "QPushButton", "ZONE_result_serverDesc", {575, 14, 72, 72}},
        {"PICTO_serverType", "QLabel", "ZONE_result_serverDesc", {100, 17, 54, 56}},
        {"TXT_serverDescCountry", "QLabel", "ZONE_result_serverDesc", {170, 69, 31, 21}, 14},
        {"TXT_serverDescName", "QLabel", "ZONE_result_serverDesc", {170, 42, 391, 21}, 14},
        {"FLAG_server", "QLabel", "ZONE_result_serverDesc", {200, 69, 21, 15}},
        {"TXT_serverDescAdd", "QLabel", "ZONE_result_serverDesc", {170, 17, 391, 21}, 14},
        {"LOGO_IPv6_Server", "QLabel", "ZONE_result_serverDesc", {220, 62, 50, 32}, 40},
    };
}

using ResultsForm = ResultsPageFixture;

TEST_F(ResultsForm, MembersPlacesAndPixelSizesFollowTheTable) {
    newPage();
    const std::vector<FormRow> rows = formRows();
    // Stops the test on a mismatch, because the loop below indexes rows up to kMembers and would
    // read past the end of a shorter table.
    ASSERT_EQ(rows.size(), kMembers);
    EXPECT_EQ(page().objectName(), "PageResults");
    EXPECT_EQ(page().size(), QSize(1000, 550));

    // The two grid layouts are left out of the widget check, since a QLayout is not a QWidget and
    // has no parent widget row to compare in the same way. That leaves 56 of the 58 rows; the
    // layouts are still covered by the pointer loop and the direct checks after it.
    std::vector<FormRow> widgets;
    for (const FormRow& row : rows) {
        if (!std::string_view(row.name).starts_with("gridLayout")) {
            widgets.push_back(row);
        }
    }
    checkForm(page(), widgets);
    // checkForm is handed only the page and the rows, so this second pass is what ties each record
    // member to its widget. Two members swapped in the record would show up here as a name
    // mismatch at their index.
    const std::array<QObject*, kMembers> pointers = members(form());
    for (std::size_t i = 0; i < kMembers; ++i) {
        SCOPED_TRACE(i);
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(pointers[i], nullptr);
        EXPECT_EQ(pointers[i]->objectName(), rows[i].name);
    }
    // Shows that the grid is installed on its frame and not merely created with the right name.
    EXPECT_EQ(form().ZONE_tcpUp->layout(), form().gridLayout_2);
    EXPECT_EQ(form().gridLayout->verticalSpacing(), 4);
    EXPECT_EQ(form().gridLayout->contentsMargins(), QMargins(5, 3, 5, 3));
    EXPECT_EQ(form().TXT_val_downLat->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // Icons show one glyph, not their character reference.
    EXPECT_EQ(form().LOGO_result_full->textFormat(), Qt::RichText);
    // Here the label's text is already the single character U+E04D, so it needs no rich text to
    // turn a reference into a glyph.
    EXPECT_EQ(form().LOGO_IPv6_Server->text(), QString(QChar(0xE04D)));
}

// As the form leaves it; the page raises some of them afterwards.
TEST(ResultsFormAlone, EachContainerIsStackedInItsOrder) {
    // The page is declared before the form and owns the widgets through Qt's parent links. The
    // record only points at them, so nothing is deleted by hand and the pointers are valid for as
    // long as the page lives.
    QWidget page;
    Ui::PageResults form{};
    form.setupUi(&page);
    struct Case {
        QWidget* container;
        QStringList bottomToTop;
    };
    // Siblings overlap, so this order decides what is seen and what gets the clicks. In the tab
    // zone, for example, each button lies below its own logo and caption, which would otherwise be
    // covered. The order differs from the member order of formRows, so the two lists cannot be
    // derived from each other.
    const Case cases[] = {
        {&page,
         {"ZONE_all", "BUTTON_tcpDown", "BUTTON_tcpUp", "ZONE_result_serverDesc", "ZONE_tcpDown",
          "ZONE_tcpUp"}},
        {form.ZONE_all,
         {"GRAPH_result_ZWRB", "ZONE_misery", "ZONE_background", "LINE_result_ZWRT",
          "BUTTON_result_restart", "ZONE_result_tabs", "ZONE_result_full", "ZONE_result_encapsuler",
          "GRAPH_result_ZWL", "GRAPH_waiting", "GRAPH_result_ZWRT", "GRAPH_gauge"}},
        {form.ZONE_result_tabs,
         {"BUTTON_result_score", "BUTTON_result_compare", "LOGO_result_compare",
          "BUTTON_result_share", "LOGO_result_share", "BUTTON_result_analyse",
          "LOGO_result_analyse", "TXT_result_analyse", "TXT_result_compare", "TXT_result_share",
          "TXT_result_score", "LOGO_result_score"}},
        {form.ZONE_result_full,
         {"LOGO_result_full", "TXT_result_full_explain", "TXT_result_full_score",
          "TXT_result_full_title", "TXT_result_full_unit"}},
        {form.ZONE_result_serverDesc,
         {"BUTTON_result_launchSponsor", "PICTO_result_serverLogo", "PICTO_serverType",
          "TXT_serverDescCountry", "TXT_serverDescName", "FLAG_server", "TXT_serverDescAdd",
          "LOGO_IPv6_Server"}},
        {form.ZONE_misery, {"GRAPH_result_ZWRB_", "GRAPH_result_ZWL_", "GRAPH_result_ZWRT_"}},
    };
    for (const Case& c : cases) {
        // Names the container in a failure message, since the cases share one expectation. The
        // page itself has a name to show because setupUi gave it one.
        SCOPED_TRACE(c.container->objectName().toStdString());
        EXPECT_EQ(stacking(*c.container), c.bottomToTop);
    }
}

TEST(ResultsFormAlone, EachLightCopyCoversItsNamesake) {
    QWidget page;
    Ui::PageResults form{};
    form.setupUi(&page);
    // Maps a widget's top left corner to page coordinates. The copies sit in ZONE_misery and the
    // originals in ZONE_all, so their own positions cannot be compared directly. mapTo needs the
    // page to be an ancestor of the widget.
    const auto pageRect = [&page](const QWidget* widget) {
        return QRect(widget->mapTo(&page, QPoint(0, 0)), widget->size());
    };
    // ZONE_misery starts at (-330, 29), so a copy's position must be its original's minus that
    // offset. GRAPH_result_ZWRB_ at (670, 290) gives (340, 319), which is where GRAPH_result_ZWRB
    // stands. Moving the zone or an original means moving the copies too.
    for (const auto& [copy, original] :
         {std::pair{form.GRAPH_result_ZWL_, form.GRAPH_result_ZWL},
          std::pair{form.GRAPH_result_ZWRT_, form.GRAPH_result_ZWRT},
          std::pair{form.GRAPH_result_ZWRB_, form.GRAPH_result_ZWRB}}) {
        SCOPED_TRACE(copy->objectName().toStdString());
        EXPECT_EQ(pageRect(copy), pageRect(original));
    }
}

TEST(ResultsFormAlone, NamesOnlyAnUnnamedPageAndShowsPlaceholders) {
    // The first pair starts with no name and receives the form's; the second brings its own name,
    // which setupUi must keep.
    for (const auto& [name, expected] :
         {std::pair{"", "PageResults"}, std::pair{"ownName", "ownName"}}) {
        // A new widget for each round, as a second setupUi on the same one would add a second set
        // of children.
        QWidget bare;
        bare.setObjectName(name);
        Ui::PageResults form{};
        form.setupUi(&bare);
        EXPECT_EQ(bare.objectName(), expected);
        // family() returns the family that was asked for, so this holds even where the font is not
        // installed.
        EXPECT_EQ(form.TXT_result_full_score->font().family(), "Webdings");
        EXPECT_TRUE(form.BUTTON_result_restart->font().bold());
        EXPECT_EQ(form.BUTTON_result_restart->text(), ".");
        EXPECT_EQ(form.BUTTON_tcpUp->text(), "...");
        // The form alone leaves the character reference as plain text; it becomes a glyph only
        // when the label renders it as rich text.
        EXPECT_EQ(form.LOGO_result_score->text(), "&#xe00e;");
        EXPECT_TRUE(form.BUTTON_result_score->text().isEmpty());
        EXPECT_TRUE(form.GRAPH_gauge->acceptDrops() == false && !form.GRAPH_gauge->isInteractive());
        EXPECT_EQ(form.FLAG_server->frameShape(), QFrame::Box);
        // isHidden is asked instead of isVisible because the page is never shown: a child of an
        // unshown parent is not visible, yet not hidden either.
        EXPECT_FALSE(form.ZONE_all->isHidden());
    }
}

}  // namespace
