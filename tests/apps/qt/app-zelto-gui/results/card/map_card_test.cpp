// The history map's result card: its lines and the connection glyph, and
// what of it is painted into a transparent picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <vector>

#include "apps/support/qt_printers.h"
#include "results/result_map_render.h"
#include "results/result_map_render_form.h"

namespace {

TEST(MapCard, AFreshCardShowsDotsEverywhere) {
    const ResultMapRender card;
    const Ui::ResultMapRender& f = card.form();
    // The painted picture in the last test takes this size, and its pixel positions rely on it.
    EXPECT_EQ(card.size(), QSize(151, 90));
    for (const QLabel* label : {f.TXT_0, f.TXT_1, f.TXT_2, f.TXT_3, f.LOGO_typeMapRender}) {
        EXPECT_EQ(label->text(), ".") << label->objectName().toStdString();
    }
}

TEST(MapCard, TheConnectionNameSetsTheGlyphOnlyWhenItMatchesExactly) {
    struct Case {
        std::vector<QString> names;  // handed in order
        QString glyph;
    };
    // Matching is case sensitive, so "wifi" leaves the initial dot. In the cases with two names
    // the second one is unknown or empty, and the glyph of the first remains: Ethernet followed by
    // Satellite still shows e009.
    const Case cases[] = {
        {{"Ethernet"}, "&#xe009;"},   {{"Wifi"}, "&#xe022;"},
        {{"Mobile"}, "&#xe041;"},     {{"wifi"}, "."},
        {{"No Connection"}, "."},     {{"Ethernet", "Satellite"}, "&#xe009;"},
        {{"Mobile", ""}, "&#xe041;"},
    };
    for (const Case& c : cases) {
        ResultMapRender card;
        // The same card is filled again for each name, since a new card would lose the earlier
        // glyph that the two-name cases look for.
        for (const QString& name : c.names) {
            card.setTexts("<b>Speed 95.27 Mbps</b>", name, "12/18/2026 08:00", "Test #42");
        }
        SCOPED_TRACE(c.names.back().toStdString());
        EXPECT_EQ(card.form().LOGO_typeMapRender->text(), c.glyph);
        // The name's line follows the last name handed in, even when the glyph does not.
        EXPECT_EQ(card.form().TXT_1->text(), c.names.back());
    }
}

TEST(MapCard, TextsGoToTheirLinesTopToBottom) {
    ResultMapRender card;
    card.setTexts("first", "Wifi", "date", "test");
    const Ui::ResultMapRender& f = card.form();
    EXPECT_EQ(QStringList({f.TXT_0->text(), f.TXT_1->text(), f.TXT_2->text(), f.TXT_3->text()}),
              QStringList({"first", "Wifi", "date", "test"}));
    // Only the first, third and fourth lines are compared by height; the connection name's place
    // is left open here.
    EXPECT_LT(f.TXT_0->y(), f.TXT_2->y());
    EXPECT_LT(f.TXT_2->y(), f.TXT_3->y());
}

TEST(MapCard, PaintedIntoATransparentPictureOnlyThePanelAndThePointerShow) {
    ResultMapRender card;
    card.setTexts("<b>Speed 95.27 Mbps</b>", "Ethernet", "12/18/2026 08:00", "Test #42");
    QPixmap picture(card.size());
    // A new pixmap's contents are undefined, so without this fill the transparency checks below
    // would read chance values.
    picture.fill(Qt::transparent);
    card.render(&picture);
    const QImage image = picture.toImage();

    // The panel is opaque all over, its 3-pixel border white.
    for (const QPoint at : {QPoint(0, 0), QPoint(150, 80), QPoint(2, 40), QPoint(120, 40)}) {
        EXPECT_EQ(image.pixelColor(at).alpha(), 255) << at.x() << "," << at.y();
    }
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    // This point lies inside the border, so it shows the panel's own fill and not white.
    EXPECT_EQ(image.pixelColor(120, 70), QColor(245, 249, 252));
    // The pointer hangs from the panel's last row, white.
    EXPECT_EQ(image.pixelColor(30, 82), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(21, 80), QColor(Qt::white));
    // Below the panel nothing else is painted.
    int stray = 0;
    // Rows 81 to 89 lie under the panel, whose last row is 80. Columns 20 to 39 are left out
    // because the pointer may paint there.
    for (int y = 81; y < 90; ++y) {
        for (int x = 0; x < 151; ++x) {
            if ((x < 20 || x > 39) && image.pixelColor(x, y).alpha() != 0) {
                ++stray;
            }
        }
    }
    EXPECT_EQ(stray, 0);
    // The pointer narrows downwards: column 21 is white at row 80 but already clear at row 88.
    EXPECT_EQ(image.pixelColor(21, 88).alpha(), 0) << "beside the pointer's tip";
}

}  // namespace
