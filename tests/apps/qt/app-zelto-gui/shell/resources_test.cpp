// The program's resources as it reads them: fonts with every glyph the
// program shows, the SVG drawings and the PNG pictures.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSvgRenderer>
#include <algorithm>
#include <map>

#include "apps/support/qt_printers.h"
#include "program_sources.h"
#include "shell/style/app_fonts.h"

namespace {

using zelto_gui_test::iconCodePointsIn;
using zelto_gui_test::programSourceDir;
using zelto_gui_test::programSources;

QByteArray resourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The code points of the icon font's list, with what each stands for.
std::map<char32_t, QString> listedCodePoints() {
    std::map<char32_t, QString> listed;
    const QString text = QString::fromUtf8(
        resourceText(programSourceDir() + QStringLiteral("/resources/icon_font/code_points.txt")));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        listed[line.section(QLatin1Char(' '), 0, 0).toUInt(nullptr, 16)] =
            line.section(QLatin1Char(' '), 1);
    }
    return listed;
}

bool drawsGlyph(const QRawFont& font, char32_t codePoint) {
    const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    return indexes.size() == 1 && indexes[0] != 0 &&
           !font.pathForGlyph(indexes[0]).boundingRect().isEmpty();
}

TEST(Resources, IconFontDrawsEveryCodePointListedOrShown) {
    QFont icons = shell::AppFonts::instance()->icons();
    icons.setPixelSize(100);
    const QRawFont font = QRawFont::fromFont(icons);
    ASSERT_TRUE(font.isValid());
    ASSERT_EQ(font.familyName(), "Zelto Icons");

    const std::map<char32_t, QString> listed = listedCodePoints();
    ASSERT_FALSE(listed.empty());
    for (const auto& [codePoint, meaning] : listed) {
        EXPECT_TRUE(drawsGlyph(font, codePoint))
            << "U+" << std::hex << static_cast<unsigned>(codePoint) << " " << meaning.toStdString();
    }
    // Whatever the forms and widgets show must be drawn, and listed.
    for (const zelto_gui_test::SourceFile& file : programSources()) {
        for (const char32_t codePoint : iconCodePointsIn(file.text)) {
            EXPECT_TRUE(drawsGlyph(font, codePoint) && listed.contains(codePoint))
                << file.path.toStdString() << " shows U+" << std::hex
                << static_cast<unsigned>(codePoint);
        }
    }
    EXPECT_FALSE(drawsGlyph(font, 0xE0FE));  // not in the font: the check can fail

    // An icon sits on the text line like a character: centred on it, one em
    // wide, within the line's ascent and descent.
    const QRectF box =
        font.pathForGlyph(font.glyphIndexesForString(QStringLiteral("\uE065"))[0]).boundingRect();
    EXPECT_NEAR(font.ascent(), 80, 1);
    EXPECT_NEAR(font.descent(), 20, 1);
    EXPECT_NEAR(box.center().y(), -30, 2);  // halfway between 80 up and 20 down
    EXPECT_NEAR(box.center().x(), 50, 2);
}

// The IPv6 sign stands beside a server without a caption: its glyph spells
// the four characters of "IPv6", side by side, wider than high, not a
// lone figure.
TEST(Resources, TheIpv6SignSpellsItsName) {
    QFont icons = shell::AppFonts::instance()->icons();
    icons.setPixelSize(100);
    QImage picture(120, 120, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(icons);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(10, 90), QStringLiteral("\uE04D"));
    }
    const auto inked = [&picture](int x, int y) { return qAlpha(picture.pixel(x, y)) > 128; };
    int letters = 0;
    bool inLetter = false;
    int left = picture.width();
    int right = -1;
    int top = picture.height();
    int bottom = -1;
    for (int x = 0; x < picture.width(); ++x) {
        bool column = false;
        for (int y = 0; y < picture.height(); ++y) {
            if (inked(x, y)) {
                column = true;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (column) {
            left = std::min(left, x);
            right = x;
        }
        letters += column && !inLetter ? 1 : 0;
        inLetter = column;
    }
    EXPECT_EQ(letters, 4) << "I, P, v, 6";
    ASSERT_GT(bottom, top);
    EXPECT_GE(static_cast<double>(right - left) / (bottom - top), 2.0);
}

TEST(Resources, PicturesAreThereAtTheirSizes) {
    const std::tuple<const char*, int, int> pictures[] = {
        {":/src/logo.png", 256, 256},
        {":/src/logoZelto.png", 292, 292},
        {":/src/logo_zelto_rect_darkbg.png", 220, 80},  // 11 : 4
        {":/src/arrow.png", 14, 8},
        {":/src/arrowDown.png", 14, 8},
    };
    for (const auto& [path, width, height] : pictures) {
        const QImage picture(QString::fromLatin1(path));
        EXPECT_EQ(picture.size(), QSize(width, height)) << path;
        EXPECT_TRUE(picture.hasAlphaChannel()) << path;
    }
    for (const char* path : {":/src/loader.svg", ":/src/toolTip.svg", ":/src/placemark.svg"}) {
        EXPECT_TRUE(QSvgRenderer(QString::fromLatin1(path)).isValid()) << path;
    }
    for (const char* path : {":/src/Roboto-Regular.ttf", ":/src/RobotoCondensed-Regular.ttf"}) {
        EXPECT_TRUE(QRawFont(resourceText(QString::fromLatin1(path)), 12).isValid()) << path;
    }
}

QImage renderSvg(const QByteArray& source, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(source);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The tooltip pointer is recoloured by replacing its attribute texts: both
// by one colour for the panels, only the fill (white) on the results map,
// where its stroke must stay invisible.
TEST(Resources, ToolTipPointerIsRecolouredByItsAttributeTexts) {
    const QByteArray source = resourceText(QStringLiteral(":/src/toolTip.svg"));
    ASSERT_TRUE(source.contains(R"(fill="#7F7F7F")"));
    ASSERT_TRUE(source.contains(R"(stroke="#000000")"));
    ASSERT_TRUE(source.contains(R"(viewBox="0 0 20 10")"));

    const QSize size(210, 120);  // the view of 21 x 12, ten times
    QByteArray panels = source;
    panels.replace(R"(fill="#7F7F7F")", R"(fill="#0c66ac")")
        .replace(R"(stroke="#000000")", R"(stroke="#0c66ac")");
    const QImage panel = renderSvg(panels, size);
    EXPECT_EQ(panel.pixelColor(105, 20), QColor(12, 102, 172));  // inside, near the top
    EXPECT_EQ(panel.pixelColor(105, 110).alpha(), 255);          // the tip, pointing down
    EXPECT_EQ(panel.pixelColor(10, 100).alpha(), 0);             // beside the tip

    QByteArray map = source;
    map.replace(R"(fill="#7F7F7F")", R"(fill="#FFFFFF")");
    const QImage onMap = renderSvg(map, size);
    for (int x = 0; x < size.width(); ++x) {
        for (int y = 0; y < size.height(); ++y) {
            const QColor pixel = onMap.pixelColor(x, y);
            ASSERT_TRUE(pixel.alpha() == 0 || pixel.lightness() == 255)
                << "a dark stroke shows at " << x << ", " << y;
        }
    }
}

// The loader is tinted where it is shown: it must be drawn in greys.
TEST(Resources, LoaderIsDrawnInGreysRoundAnEmptyMiddle) {
    const QImage loader =
        renderSvg(resourceText(QStringLiteral(":/src/loader.svg")), QSize(200, 200));
    int painted = 0;
    for (int x = 0; x < loader.width(); ++x) {
        for (int y = 0; y < loader.height(); ++y) {
            const QColor pixel = loader.pixelColor(x, y);
            if (pixel.alpha() == 0) {
                continue;
            }
            ++painted;
            ASSERT_TRUE(pixel.red() == pixel.green() && pixel.green() == pixel.blue())
                << "colour at " << x << ", " << y;
        }
    }
    ASSERT_GT(painted, 0);
    EXPECT_GT(loader.pixelColor(100, 10).alpha(), 0);   // a dot on the circle at the top
    EXPECT_EQ(loader.pixelColor(100, 100).alpha(), 0);  // an empty middle
}

}  // namespace
