// The SVG view: text replacement in the source, the fit to the view, the
// picture it renders, and its stored picture against the picture a plain view
// renders live, after whatever changes what the view shows.
#include "shell/svg_view.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>
#include <functional>

#include "apps/support/qt_printers.h"
#include "shell/display_helpers.h"
#include "shell/region_blit.h"
#include "shell/style/palette.h"

namespace {

// Pairs run one after another over the whole text, each on the result of the one before, so their
// order matters: with #FFF to #FFA and then #FFA to #000, all three elements end as #000. Matching
// is case-sensitive, and a find beyond the end of the replacements list changes nothing.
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
    // For a 20x10 picture in a 21x12 view the factors are 21/20 = 1.05 and 12/10 = 1.2. Keeping
    // the shape uses the smaller for both axes, so the picture never overflows. A picture without
    // a size gets 1 and 1 instead of a division by zero.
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

// Every pixel that shows lies inside the area, and a clear tile well inside
// a ring stays out of it, at device scales 1 and 2.
TEST(SvgView, TheVisibleAreaHoldsEveryPixelThatShows) {
    struct Case {
        double ratio;
        QSize size;  // logical
    };
    // The ratio 1.5 makes the device size fractional: 67 * 1.5 = 100.5 is rounded to 101, so edge
    // pixels map unevenly to logical ones.
    const Case cases[] = {{1, {100, 70}}, {2, {50, 35}}, {1.5, {67, 47}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        QImage image(c.size * c.ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.ratio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // The ring is deliberately faint, since a pixel of any alpha above zero counts as
            // showing.
            painter.setPen(QPen(QColor(0, 0, 255, 40), 3));
            painter.drawEllipse(QRectF(QPointF(2, 2), QSizeF(c.size) - QSizeF(4, 4)));
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::red);
            painter.drawRect(QRectF(c.size.width() - 1.5, 0, 1, 1));  // a lone corner pixel
        }
        const QRegion area = shell::visibleArea(image, 8);
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The area is in logical coordinates, so each device pixel is mapped back before
                // the lookup: at ratio 1.5, x = 100 becomes 66, the last logical column of 67.
                const QPoint logical(static_cast<int>(x / c.ratio), static_cast<int>(y / c.ratio));
                outside += qAlpha(image.pixel(x, y)) != 0 && !area.contains(logical);
            }
        }
        EXPECT_EQ(outside, 0);
        const QPoint middle(c.size.width() / 2, c.size.height() / 2);
        // Without this check an area covering the whole image would pass the count above.
        EXPECT_FALSE(area.contains(middle)) << "the clear middle";
        EXPECT_TRUE(shell::visibleArea(QImage(), 8).isEmpty());
    }
}

class SvgViewTest : public testing::Test {
protected:
    // The zone is named before the view is built because the scene's name is made from it. The
    // zone owns the view.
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
    // Both the fill and the stroke are replaced, each find being a whole attribute, so other uses
    // of the same colour value stay as they are.
    view->load("toolTip", {R"(fill="#7F7F7F")", R"(stroke="#000000")"},
               {"fill=\"" + blue + "\"", "stroke=\"" + blue + "\""}, false);
    EXPECT_EQ(middle(), shell::colorBlue);
}

TEST_F(SvgViewTest, EachLoadReplacesThePictureAndFitsItToTheView) {
    view->load("toolTip", {}, {}, true);
    const QPointer<QGraphicsSvgItem> first = view->item();
    ASSERT_NE(first, nullptr);
    // The picture is 20x10, so a 40x20 view doubles it on both axes. With the shape kept, the
    // factor is set as the item's scale.
    EXPECT_DOUBLE_EQ(first->scale(), 2);
    EXPECT_EQ(view->scene()->sceneRect(), QRectF(0, 0, 40, 20));

    // The resize comes before the load, which fits the picture to the size the view has at that
    // moment.
    view->resize(30, 30);
    view->load("toolTip", {"#7F7F7F"}, {"#FFFFFF"}, false);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(view->scene()->items().size(), 1);
    // Stretching needs two factors, 30/20 = 1.5 and 30/10 = 3, so it goes into the item's
    // transform and leaves its uniform scale at 1. Setting both would scale twice.
    EXPECT_EQ(view->item()->transform(), QTransform::fromScale(1.5, 3));
    EXPECT_DOUBLE_EQ(view->item()->scale(), 1);
    EXPECT_FALSE(view->isHidden());
}

// A plain view over the scene of `view`, set up as it is: it renders the
// picture from its vectors at each paint.
void copySetUp(SVG& view, QGraphicsView& plain) {
    plain.setScene(view.scene());
    plain.resize(view.size());
    plain.setRenderHints(view.renderHints());
    // With the bars off, the plain view's viewport keeps its full size even where the scene is
    // larger than the view.
    plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plain.setStyleSheet(view.styleSheet());
    plain.setTransform(view.transform());
    // The scroll positions come last: a scroll bar clamps its value to its range, which depends on
    // the scene, size and transform set above.
    plain.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value());
    plain.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
}

// What the plain view shows.
QImage live(SVG& view) {
    QWidget zone;
    zone.resize(view.size());
    // The plain view only borrows the scene, as a QGraphicsView does not own the one it is given,
    // so its end here leaves the tested view's scene intact.
    QGraphicsView plain(&zone);
    copySetUp(view, plain);
    const QImage image = plain.grab().toImage();
    // Equal transforms mean that a pixel difference comes from the rendering and not from a set-up
    // that was copied incompletely.
    EXPECT_EQ(plain.viewportTransform(), view.viewportTransform()) << "as the view shows it";
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shown(SVG& view) {
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest difference of a channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // Both pictures must have one size, since the loops follow the first and read the same
    // positions in the second. A result of 0 means identical pixels.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// Not all of one colour.
bool showsPicture(const QImage& image) {
    // Guards the comparisons: two blank pictures would also be equal, and a test on them would
    // prove nothing.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                return true;
            }
        }
    }
    return false;
}

// Every change that alters the picture shows at the next paint, though the
// picture before it was stored.
TEST_F(SvgViewTest, TheStoredPictureFollowsEveryChangeOfWhatItShows) {
    struct Case {
        const char* name;
        std::function<void(SVG&)> change;
    };
    // The first case changes nothing and so checks a repeated paint of the stored picture. The
    // others alter the view, the item, its renderer or the scene, some of them without going
    // through a method of the view's own class.
    const Case cases[] = {
        {"nothing", [](SVG&) {}},
        {"the view resized", [](SVG& v) { v.resize(70, 45); }},
        {"the view turned", [](SVG& v) { v.rotate(20); }},
        {"the view scaled", [](SVG& v) { v.scale(0.5, 0.75); }},
        {"the item scaled", [](SVG& v) { v.item()->setScale(1); }},
        {"the item transformed",
         [](SVG& v) { v.item()->setTransform(QTransform().shear(0.3, 0)); }},
        {"the item moved", [](SVG& v) { v.item()->setPos(7, 3); }},
        {"the item turned", [](SVG& v) { v.item()->setRotation(15); }},
        {"the item hidden", [](SVG& v) { v.item()->setVisible(false); }},
        {"the item half transparent", [](SVG& v) { v.item()->setOpacity(0.5); }},
        {"the item selected",
         [](SVG& v) {
             // Qt ignores setSelected on an item that is not selectable, so the flag has to be set
             // first.
             v.item()->setFlag(QGraphicsItem::ItemIsSelectable);
             v.item()->setSelected(true);
         }},
        {"the renderer reloaded",
         [](SVG& v) { v.item()->renderer()->load(QStringLiteral(":/src/ZWRT.svg")); }},
        {"another renderer",
         [](SVG& v) {
             // The item does not take ownership of a shared renderer, so the view is made its
             // parent to delete it.
             v.item()->setSharedRenderer(new QSvgRenderer(QStringLiteral(":/src/ZWRT.svg"), &v));
         }},
        {"another picture loaded", [](SVG& v) { v.load("ZWRT", {}, {}, false); }},
        {"the same picture recoloured",
         [](SVG& v) { v.load("toolTip", {R"(fill="#7F7F7F")"}, {R"(fill="#0c66ac")"}, true); }},
        {"an item added to the scene",
         [](SVG& v) { v.scene()->addRect(2, 2, 10, 10, QPen(Qt::red), QBrush(Qt::green)); }},
        {"a scene background", [](SVG& v) { v.scene()->setBackgroundBrush(Qt::yellow); }},
        {"no antialiasing", [](SVG& v) { v.setRenderHint(QPainter::Antialiasing, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh view, so that no change carries over into the next.
        SVG view;
        view.resize(50, 36);
        view.load("toolTip", {}, {}, true);
        // This grab comes before the change so that there is a stored picture that could go stale.
        const QImage before = shown(view);
        ASSERT_TRUE(showsPicture(before));
        ASSERT_EQ(largestDifference(before, live(view)), 0) << "the first paint";

        c.change(view);
        // The view is painted before live() draws the shared scene through a second view, so after
        // the change the tested view has to notice it without that paint's help.
        const QImage after = shown(view);
        const QImage want = live(view);
        // largestDifference needs equal sizes. Whether the picture shows is not asked again, since
        // the hidden item leaves a blank one.
        ASSERT_EQ(after.size(), want.size());
        EXPECT_EQ(largestDifference(after, want), 0);
    }
}

// The speed page's pictures: a repaint of parts of the view (as the widgets
// over it change) puts each part of the stored picture where it belongs, as a
// plain view beside it in the same window shows the picture.
TEST(SvgViewPaint, PartialRepaintsShowTheStoredPicture) {
    struct Case {
        const char* name;
        QSize size;
        bool keep;
    };
    const Case cases[] = {
        {"gauge", {342, 342}, true},
        {"ZWRT", {187, 67}, true},
        {"ZRx3", {120, 45}, false},
        {"line", {150, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        // Two views side by side with 10 pixels left, between and right: the gauge needs 2 * 342 +
        // 30 = 714, with the plain view starting at 342 + 20 = 362.
        window.resize(2 * c.size.width() + 30, c.size.height() + 20);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::black);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* view = new SVG(&window);
        view->setGeometry(QRect(QPoint(10, 10), c.size));
        view->load(c.name, {}, {}, c.keep);
        auto* plain = new QGraphicsView(&window);
        // The copy has to follow the load, so that the plain view takes over the scene and
        // settings as they are with the picture in place.
        copySetUp(*view, *plain);
        plain->move(c.size.width() + 20, 10);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // Repaints of overlapping parts, each region several rectangles, after
        // the picture was stored.
        window.repaint();
        const int w = c.size.width();
        const int h = c.size.height();
        // A column crossing a band makes a region of three rectangles: for the gauge the column's
        // top, the full width from y = 114 to 228, and the column's bottom. For the line, only 5
        // high, the band is 5 / 3 + 1 = 2 rows.
        view->viewport()->repaint(QRegion(w / 4, 0, w / 2, h) + QRegion(0, h / 3, w, h / 3 + 1));
        // A small single rectangle inside the part just painted; drawing from the wrong offset
        // would overwrite correct pixels. The plain view is not repainted here and keeps its
        // earlier picture as the reference.
        view->viewport()->repaint(QRect(w / 3, 1, w / 5, 3));

        // What the window shows: the offscreen platform's backing store is an image.
        const auto* screen = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
        // The cast gives null when the backing store is not a QImage, as may be so on other
        // platforms.
        ASSERT_NE(screen, nullptr);
        const qreal ratio = screen->devicePixelRatio();
        // The backing store is copied in device pixels, so position and size are multiplied by the
        // ratio. Both widgets are direct children of the window, so pos() is already in window
        // coordinates.
        const auto area = [&](const QWidget* widget) {
            return screen->copy(QRect(widget->pos() * ratio, c.size * ratio))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const QImage stored = area(view);
        ASSERT_TRUE(showsPicture(stored));
        EXPECT_EQ(largestDifference(stored, area(plain)), 0);
    }
}

}  // namespace
