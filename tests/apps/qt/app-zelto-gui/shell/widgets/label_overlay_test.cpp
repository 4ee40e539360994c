// A label's overlay: the reach it measures holds every pixel the text draws,
// and the window shows the same as without an overlay while the picture
// beneath repaints in pieces, across the text and beside it, and while the
// text changes.
#include "shell/label_overlay.h"

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <functional>
#include <vector>

#include "apps/support/paint_counting.h"
#include "shell/design_font.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"

namespace {

struct Look {
    const char* name;
    QString text;
    QFont font;
    QRect geometry;
    Qt::Alignment alignment;
    bool wordWrap = false;
    int margin = 0;
    int indent = -1;
    QString styleSheet{};
    // The reach is the ink's own box (one line of text that fits, no
    // spaces at its ends).
    bool tight = false;
    Qt::TextFormat format = Qt::PlainText;
};

QFont italic(int size) {
    QFont font = shell::designFont(size);
    font.setItalic(true);
    return font;
}

QFont icons(int pixels) {
    QFont font = shell::AppFonts::instance()->icons();
    font.setPixelSize(pixels);
    return font;
}

// The live figure's own face, whose line lays out a pixel taller than the
// font's rounded height.
QFont condensed(int pixels) {
    QFont font = shell::AppFonts::instance()->condensed();
    font.setPixelSize(pixels);
    return font;
}

// The speed page's figures and captions, and what they may show.
std::vector<Look> looks() {
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment centreTop = Qt::AlignHCenter | Qt::AlignTop;
    return {
        {"rate figure", QStringLiteral(" 95.6"), shell::designFont(45), {0, 0, 181, 120}, centre},
        {"wide figure",
         QStringLiteral("12345678"),
         shell::designFont(45),
         {0, 0, 181, 120},
         centre},
        {"figure in margins",
         QStringLiteral("941.2"),
         shell::designFont(45),
         {0, 0, 181, 120},
         centre,
         false,
         28},
        {.name = "figure in its face",
         .text = QStringLiteral("92.10"),
         .font = condensed(45),
         .geometry = {0, 0, 181, 120},
         .alignment = centre,
         .margin = 28,
         .tight = true},
        {.name = "phase icon",
         .text = QStringLiteral("&#xe008;"),
         .font = icons(45),
         .geometry = {0, 0, 181, 51},
         .alignment = centre,
         .tight = true,
         .format = Qt::RichText},
        {.name = "rich text, wrapped",
         .text = QStringLiteral("<b>95.6</b> <i>Mbit/s</i> over the <u>whole</u> test"),
         .font = shell::designFont(16),
         .geometry = {0, 0, 90, 90},
         .alignment = centre,
         .wordWrap = true,
         .format = Qt::AutoText},
        {"unit", QStringLiteral("Mbit/s"), shell::designFont(20), {0, 0, 181, 51}, centre},
        {"progress",
         QStringLiteral(" 42%"),
         shell::designFont(34),
         {0, 0, 181, 60},
         Qt::AlignRight | Qt::AlignVCenter},
        {"phase",
         QStringLiteral("Download"),
         shell::designFont(12),
         {0, 0, 181, 51},
         centreTop,
         true},
        {"wrapped phase",
         QStringLiteral("Preparing the measurement servers"),
         shell::designFont(12),
         {0, 0, 90, 51},
         centreTop,
         true},
        {"own lines", QStringLiteral("fj\nÅg"), italic(30), {0, 0, 120, 90}, centre},
        {"italic overhangs",
         QStringLiteral("fff jjj"),
         italic(40),
         {0, 0, 200, 60},
         Qt::AlignLeft | Qt::AlignVCenter},
        {"indented",
         QStringLiteral("Jitter"),
         shell::designFont(14),
         {0, 0, 110, 20},
         Qt::AlignLeft | Qt::AlignVCenter,
         false,
         0,
         12},
        {"right to left",
         QStringLiteral("سرعة التنزيل"),
         shell::designFont(16),
         {0, 0, 150, 30},
         Qt::AlignLeft | Qt::AlignVCenter},
        {"styled figure",
         QStringLiteral("941.2"),
         shell::designFont(45),
         {0, 0, 181, 120},
         centre,
         false,
         0,
         -1,
         shell::styleTextDark},
    };
}

enum class With { Nothing, Overlay };

QLabel* make(QWidget* parent, const Look& look, With with) {
    auto* label = new QLabel(parent);
    label->setTextFormat(look.format);
    label->setFont(look.font);
    label->setGeometry(look.geometry);
    label->setAlignment(look.alignment);
    label->setWordWrap(look.wordWrap);
    label->setMargin(look.margin);
    label->setIndent(look.indent);
    label->setText(look.text);
    label->setStyleSheet(look.styleSheet);
    if (with == With::Overlay) {
        shell::overlay(label);
    }
    return label;
}

QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST(LabelOverlay, TheReachHoldsEveryPixelTheTextDraws) {
    for (const Look& look : looks()) {
        SCOPED_TRACE(look.name);
        QWidget zone;
        auto* label = make(&zone, look, With::Overlay);
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        const QRect ink = inkBounds(image);
        ASSERT_FALSE(ink.isEmpty()) << "the text shows";
        const std::optional<QRect> reach = shell::LabelOverlay::textReach(*label);
        ASSERT_TRUE(reach.has_value());
        EXPECT_TRUE(reach->contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
            << ", reach " << reach->x() << "," << reach->y() << " " << reach->width() << "x"
            << reach->height();
        // A wider reach would repaint the text, and what lies near it, for
        // nothing.
        if (look.tight) {
            EXPECT_TRUE(ink.adjusted(-3, -3, 3, 3).contains(*reach))
                << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height()
                << ", reach " << reach->x() << "," << reach->y() << " " << reach->width() << "x"
                << reach->height();
        }
    }
}

TEST(LabelOverlay, OnlyTextItCanMeasureIsSkippedAndUpdatesStayAsTheyWere) {
    QLabel label;
    const auto reach = [&] { return shell::LabelOverlay::textReach(label); };
    label.setText(QString());
    EXPECT_EQ(reach(), QRect()) << "no text, nothing to draw";
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    label.setPixmap(picture);
    EXPECT_FALSE(reach()) << "a picture";
    label.setText(QStringLiteral("95.6"));
    EXPECT_TRUE(reach()) << "the text replaced the picture";
    label.setFrameShape(QFrame::Box);
    EXPECT_FALSE(reach()) << "a frame";
    label.setFrameShape(QFrame::NoFrame);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    EXPECT_FALSE(reach()) << "a selection can show anywhere";

    // A new text keeps a label's updates as they were.
    label.setTextInteractionFlags(Qt::NoTextInteraction);
    shell::overlay(&label);
    label.setUpdatesEnabled(false);
    shell::replaceText(&label, QStringLiteral("42.0"));
    EXPECT_EQ(label.text(), QStringLiteral("42.0"));
    EXPECT_FALSE(label.updatesEnabled());
}

// A backdrop that repaints in pieces, in a new colour each time, as the
// animated pictures under the speed page's labels do.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;
    int shade = 0;
    QRegion painted;  // since the test last cleared it

protected:
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(20 + shade % 200, 80, 140));
    }
};

// What the window shows, read from the offscreen platform's backing store.
TEST(LabelOverlay, TheWindowShowsWhatAPlainLabelShowsAsTheBackdropRepaints) {
    for (const Look& look : looks()) {
        SCOPED_TRACE(look.name);
        const QSize size = look.geometry.size() + QSize(20, 20);
        const auto shows = [&](auto* label, Backdrop& backdrop, QWidget& window) {
            label->move(10, 10);
            label->raise();
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            const auto* screen = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
            EXPECT_NE(screen, nullptr);
            std::vector<QImage> seen;
            // Pieces across the text, beside it and at the label's edges.
            for (int step = 0; step < 24; ++step) {
                backdrop.shade = step * 37;
                const int x = (step * 29) % size.width();
                const int y = (step * 17) % size.height();
                backdrop.update(QRect(x, y, 11 + step % 5, 9 + step % 3));
                QCoreApplication::processEvents();
                if (screen != nullptr) {
                    seen.push_back(screen->copy(QRect(QPoint(), size * screen->devicePixelRatio()))
                                       .convertToFormat(QImage::Format_RGB32));
                }
            }
            return seen;
        };
        QWidget plainWindow;
        plainWindow.resize(size);
        Backdrop plainBackdrop(&plainWindow);
        plainBackdrop.resize(size);
        const std::vector<QImage> plain =
            shows(make(&plainWindow, look, With::Nothing), plainBackdrop, plainWindow);

        QWidget overlayWindow;
        overlayWindow.resize(size);
        Backdrop overlayBackdrop(&overlayWindow);
        overlayBackdrop.resize(size);
        const std::vector<QImage> overlay =
            shows(make(&overlayWindow, look, With::Overlay), overlayBackdrop, overlayWindow);

        ASSERT_EQ(plain.size(), overlay.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(plain[i], overlay[i]) << "after piece " << i;
        }
    }
}

// A label with an overlay over the backdrop, which repaints under it at each
// frame, counting the label's own paints (a picture's drawing included).
class OverBackdrop {
public:
    OverBackdrop(const QString& text, const QFont& font) {
        window.resize(220, 140);
        backdrop.resize(window.size());
        label = new zelto_gui_test::PaintCounting<QLabel>(text, &window);
        label->setGeometry(10, 10, 181, 120);
        label->setFont(font);
    }
    bool show() {
        shell::overlay(label);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    int paintsOver(int frames) {
        label->paints = 0;
        for (int frame = 0; frame < frames; ++frame) {
            backdrop.shade = frame * 41;
            backdrop.update(label->geometry());
            QCoreApplication::processEvents();
        }
        return label->paints;
    }

    QWidget window;
    Backdrop backdrop{&window};
    zelto_gui_test::PaintCounting<QLabel>* label = nullptr;
};

// A label repainted beneath an unchanged text draws it from its picture, not
// with its own paint, which lays the text out again; whatever changes what it
// shows (its text, its style sheet's colour, its size) brings its own paint
// back.
TEST(LabelOverlay, AnUnchangedTextIsDrawnFromItsPictureUntilItsLookChanges) {
    OverBackdrop over(QStringLiteral("Download"), shell::designFont(30));
    QLabel* label = over.label;
    label->setStyleSheet(shell::styleTextDark);
    ASSERT_TRUE(over.show());
    over.paintsOver(3);
    EXPECT_EQ(over.paintsOver(6), 0);

    const std::function<void()> changes[] = {
        [&] { shell::replaceText(label, QStringLiteral("Upload")); },
        [&] { label->setStyleSheet(shell::styleTextLight); },
        [&] { label->resize(150, 120); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_GT(over.paintsOver(3), 0);
        EXPECT_EQ(over.paintsOver(6), 0);
    }
}

// A figure over a moving picture is painted several times per text: once a
// text was, the next one is drawn into its picture after its first paint. A
// label whose texts are painted once each draws no pictures.
TEST(LabelOverlay, ANewTextOfALabelRepaintedBeneathGoesToItsPictureAfterItsFirstPaint) {
    OverBackdrop over(QStringLiteral("95.6"), shell::designFont(45));
    ASSERT_TRUE(over.show());
    over.paintsOver(3);
    for (const QString& text :
         {QStringLiteral("95.7"), QStringLiteral("96.1"), QStringLiteral("95.4")}) {
        shell::replaceText(over.label, text);
        // Its own paint and the picture's; the other frames from the picture.
        EXPECT_EQ(over.paintsOver(4), 2) << text.toStdString();
    }

    // Texts painted once each: at most one picture drawn in vain.
    int paints = 0;
    for (int k = 0; k < 6; ++k) {
        over.label->paints = 0;
        shell::replaceText(over.label, QString::number(100 + k));
        QCoreApplication::processEvents();
        paints += over.label->paints;
    }
    EXPECT_LE(paints, 7);
}

// A figure that changes at every sample, over the backdrop: the window shows
// what it shows under a plain label given the same texts, and the backdrop
// repaints only where the old and the new figure draw.
TEST(LabelOverlay, ANewTextRepaintsWhereTheOldAndTheNewOneDraw) {
    const QStringList figures = {QStringLiteral(" 95.6"), QStringLiteral("941.2"),
                                 QStringLiteral("1"), QStringLiteral("12345678"),
                                 QStringLiteral(" 95.6")};
    const Look look{
        "rate figure", figures.front(), shell::designFont(45), {0, 0, 181, 120}, Qt::AlignCenter};
    const QSize size = look.geometry.size() + QSize(20, 20);
    struct Window {
        QWidget window;
        Backdrop backdrop{&window};
    };
    Window plain;
    Window overlay;
    QLabel* plainLabel = make(&plain.window, look, With::Nothing);
    QLabel* overlayLabel = make(&overlay.window, look, With::Overlay);
    for (Window* w : {&plain, &overlay}) {
        w->window.resize(size);
        w->backdrop.resize(size);
        w->window.findChild<QLabel*>()->move(10, 10);
        w->window.findChild<QLabel*>()->raise();
        w->window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w->window));
    }
    const auto shown = [](Window& w) {
        QCoreApplication::processEvents();
        const auto* screen = dynamic_cast<const QImage*>(w.window.backingStore()->paintDevice());
        return screen == nullptr ? QImage() : screen->convertToFormat(QImage::Format_RGB32);
    };
    for (const QString& figure : figures.mid(1)) {
        SCOPED_TRACE(figure.toStdString());
        const QRect before = shell::LabelOverlay::textReach(*overlayLabel).value_or(QRect());
        overlay.backdrop.painted = QRegion();
        plainLabel->setText(figure);
        shell::replaceText(overlayLabel, figure);
        const QImage want = shown(plain);
        ASSERT_FALSE(want.isNull());
        EXPECT_EQ(shown(overlay), want);
        const QRect after = shell::LabelOverlay::textReach(*overlayLabel).value_or(QRect());
        const QRegion allowed = QRegion(before.translated(10, 10)) + after.translated(10, 10);
        EXPECT_FALSE(overlay.backdrop.painted.isEmpty());
        EXPECT_EQ(overlay.backdrop.painted - allowed, QRegion()) << "repainted past the texts";
    }
}

}  // namespace
