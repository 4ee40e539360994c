// The SVG view: text replacement in the source, the fit to the view and the
// picture it renders.
#include "shell/svg_view.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QImage>
#include <QPointer>

#include "apps/support/qt_printers.h"
#include "shell/display_helpers.h"
#include "shell/style/palette.h"

namespace {

TEST(SvgView, ReplacementsApplyPairByPairInOrder) {
    struct Case {
        const char* name;
        QStringList finds;
        QStringList replacements;
        QString expected;
    };
    const QString source = R"(<a fill="#FFF"/><b fill="#FFA"/><c FILL="#FFF"/>)";
    const Case cases[] = {
        {"none", {}, {}, source},
        {"the marker everywhere, case-sensitive",
         {R"(fill="#FFF")"},
         {R"(fill="#0c66ac")"},
         R"(<a fill="#0c66ac"/><b fill="#FFA"/><c FILL="#FFF"/>)"},
        {"a later pair sees the earlier one's result",
         {"#FFF", "#FFA"},
         {"#FFA", "#000"},
         R"(<a fill="#000"/><b fill="#000"/><c FILL="#000"/>)"},
        {"a find without a replacement is skipped",
         {"<a", "<b"},
         {"<x"},
         R"(<x fill="#FFF"/><b fill="#FFA"/><c FILL="#FFF"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::replacePairs(source, c.finds, c.replacements), c.expected);
    }
}

TEST(SvgView, PicturesFitOrStretch) {
    struct Case {
        QSizeF view;
        QSizeF picture;
        bool keep;
        double x;
        double y;
    };
    const Case cases[] = {
        {{21, 12}, {20, 10}, true, 1.05, 1.05},
        {{21, 12}, {20, 10}, false, 1.05, 1.2},
        {{25, 25}, {25, 25}, true, 1, 1},
        {{40, 10}, {0, 0}, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.view.width() << "x" << c.view.height() << " keep " << c.keep);
        const auto [x, y] = shell::svgScale(c.view, c.picture, c.keep);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
}

class SvgViewTest : public testing::Test {
protected:
    SvgViewTest() {
        zone.setObjectName("centralWidget");
        view = new SVG(&zone);
        view->resize(40, 20);
    }

    // The colour at the middle of the tooltip triangle.
    QColor middle() { return QColor(view->grab().toImage().pixel(20, 5)); }

    QWidget zone;
    SVG* view;
};

TEST_F(SvgViewTest, TheMarkerFillIsRecolouredBeforeRendering) {
    EXPECT_EQ(view->scene()->objectName(), "SVG_centralWidget");
    view->load("toolTip", {}, {}, false);
    EXPECT_EQ(middle(), QColor(0x7F, 0x7F, 0x7F)) << "the source unchanged";

    const QString blue = shell::colorToHexText(shell::colorBlue);
    view->load("toolTip", {R"(fill="#7F7F7F")", R"(stroke="#000000")"},
               {"fill=\"" + blue + "\"", "stroke=\"" + blue + "\""}, false);
    EXPECT_EQ(middle(), shell::colorBlue);
}

TEST_F(SvgViewTest, EachLoadReplacesThePictureAndFitsItToTheView) {
    view->load("toolTip", {}, {}, true);
    const QPointer<QGraphicsSvgItem> first = view->item();
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->scale(), 2);
    EXPECT_EQ(view->scene()->sceneRect(), QRectF(0, 0, 40, 20));

    view->resize(30, 30);
    view->load("toolTip", {"#7F7F7F"}, {"#FFFFFF"}, false);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view->scene()->items().size(), 1);
    EXPECT_EQ(view->item()->transform(), QTransform::fromScale(1.5, 3));
    EXPECT_DOUBLE_EQ(view->item()->scale(), 1);
    EXPECT_FALSE(view->isHidden());
}

}  // namespace
