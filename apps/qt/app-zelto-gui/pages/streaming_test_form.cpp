/*
 * Builds the streaming page's widgets at fixed pixel positions and stores each in the form's
 * pointers. Small helpers create the common kinds of widget, and buildZone repeats one result card
 * three times, writing through references to the form's members. Parents are created before their
 * children, and once all the widgets exist their stacking order is set explicitly. Several widgets
 * overlap or continue one another, so many coordinates depend on each other.
 */
#include "pages/streaming_test_form.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <initializer_list>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/gauges/curve_progress_bar.h"
#include "shell/gauges/waiting_gauge.h"
#include "shell/loader.h"
#include "shell/progress_bar.h"
#include "shell/svg_view.h"

// A unity build compiles the pages' forms together: the helpers carry a
// namespace of their own.
namespace stream_page::form_parts {
namespace {

using shell::formChild;

// The form's placeholder family; the page replaces it with the program's
// fonts, keeping the point size as the pixel size. The form always says
// whether a face is bold.
QFont formFont(int pointSize = 0, bool bold = false) {
    return shell::designFont(pointSize, {.bold = bold});
}

// A graphics view that takes no interaction and no drops.
template <typename View>
View* passiveView(QWidget* parent, const char* name, QRect geometry) {
    auto* view = formChild<View>(parent, name, geometry);
    view->setFont(formFont());
    view->setInteractive(false);
    view->setAcceptDrops(false);
    return view;
}

SVG* graphView(QWidget* parent, const char* name, QRect geometry) {
    return passiveView<SVG>(parent, name, geometry);
}

Loader* loaderView(QWidget* parent, const char* name, QRect geometry) {
    auto* view = passiveView<Loader>(parent, name, geometry);
    // In a view as small as 50 by 50 pixels, a scroll bar would take much of the room from the
    // picture.
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

// Plain shows markup characters literally, Rich interprets tags and entities, and Auto lets Qt
// decide from the text.
enum class Format { Plain, Rich, Auto };

QLabel* label(QWidget* parent, const char* name, QRect geometry, int pointSize, Format format,
              Qt::Alignment alignment = {}, const QString& text = QStringLiteral("...")) {
    auto* widget = formChild<QLabel>(parent, name, geometry);
    widget->setFont(formFont(pointSize));
    widget->setTextFormat(format == Format::Plain  ? Qt::PlainText
                          : format == Format::Rich ? Qt::RichText
                                                   : Qt::AutoText);
    widget->setText(text);
    // An empty alignment means "keep QLabel's default" (left, vertically centred); passing it on
    // would clear that default.
    if (alignment) {
        widget->setAlignment(alignment);
    }
    widget->setTextInteractionFlags(Qt::NoTextInteraction);
    return widget;
}

template <typename Widget>
Widget* plain(QWidget* parent, const char* name, QRect geometry) {
    auto* widget = formChild<Widget>(parent, name, geometry);
    widget->setFont(formFont());
    return widget;
}

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// One result zone of the strip: the card picture, the three rows of title and
// value, the icon and the resolution, in creation order.
struct Zone {
    // References to the form's pointers, so that buildZone can fill them in. The initialisers in
    // setupUi must follow this field order: most fields have the same type, and a swap would
    // compile unnoticed.
    QWidget*& zone;
    SVG*& card;
    QLabel*& rateTitle;
    QLabel*& loadingTitle;
    QLabel*& bufferingTitle;
    QLabel*& rateValue;
    QLabel*& loadingValue;
    QLabel*& bufferingValue;
    QLabel*& logo;
    QLabel*& resolution;
};

// The three cards differ in their x position, the index in their object names and the width of the
// rate. Child positions are relative to the zone, so moving a card means changing only x.
void buildZone(QWidget* strip, int index, int x, const Zone& z) {
    // Joins stem and index: "TXT_res_" and 2 give "TXT_res_2". The byte array is a temporary, so
    // the pointer from constData() is valid only until the end of the statement that uses it.
    const auto name = [index](const char* stem) {
        return (QString::fromLatin1(stem) + QString::number(index)).toLatin1();
    };
    // Has to come first: z.zone is read back as the parent of every widget below.
    z.zone = plain<QWidget>(strip, name("ZONE_result_").constData(), {x, 1, 300, 130});
    z.card = graphView(z.zone, name("GRAPH_results_").constData(), {0, 0, 277, 126});
    z.rateTitle =
        label(z.zone, name("TXT_IndTitle_").constData(), {30, 40, 181, 28}, 9, Format::Plain);
    z.loadingTitle =
        label(z.zone, name("TXT_PreTitle_").constData(), {30, 65, 181, 28}, 9, Format::Plain);
    z.bufferingTitle =
        label(z.zone, name("TXT_TampTitle_").constData(), {30, 90, 181, 28}, 9, Format::Plain);
    // The third zone's rate is narrower, with the same right edge.
    const QRect rate = index == 2 ? QRect(120, 34, 131, 26) : QRect(110, 34, 141, 26);
    // Both variants end at 251 (120 + 131 and 110 + 141), as do the two time values below (180 +
    // 71), so the numbers line up on the right.
    z.rateValue = label(z.zone, name("TXT_IndValue_").constData(), rate, 22, Format::Plain, kRight);
    z.loadingValue = label(z.zone, name("TXT_PreValue_").constData(), {180, 65, 71, 27}, 9,
                           Format::Rich, kRight);
    z.bufferingValue = label(z.zone, name("TXT_TampValue_").constData(), {180, 90, 71, 27}, 9,
                             Format::Rich, kRight);
    // Rich text is needed for the entity to become a single icon character; as plain text its code
    // would be shown.
    z.logo = label(z.zone, name("LOGO_results_").constData(), {0, 2, 50, 50}, 30, Format::Rich,
                   Qt::AlignCenter, QStringLiteral("&#xe016;"));
    z.resolution =
        label(z.zone, name("TXT_res_").constData(), {50, 15, 71, 26}, 16, Format::Plain, kLeft);
}

}  // namespace
}  // namespace stream_page::form_parts

namespace Ui {

void StreamingTest::setupUi(QWidget* page) {
    using namespace stream_page::form_parts;
    // A name the caller has already given is kept.
    if (page->objectName().isEmpty()) {
        page->setObjectName(QStringLiteral("StreamingTest"));
    }
    page->resize(1000, 550);
    // Equal minimum and maximum sizes fix the page, because the widgets have absolute positions
    // and nothing would rearrange them on a resize.
    page->setMinimumSize(1000, 550);
    page->setMaximumSize(1000, 550);
    page->setFont(formFont());
    page->setWindowTitle(QStringLiteral("Form"));

    LOADER_video = loaderView(page, "LOADER_video", {651, 472, 50, 50});
    // The maximum below the minimum: the minimum wins, so the loader keeps
    // 50 by 50 whatever it is resized to.
    LOADER_video->setMinimumSize(50, 50);
    LOADER_video->setMaximumSize(30, 30);

    GRAPH_progressBar = formChild<ProgressBar>(page, "GRAPH_progressBar", {15, 389, 611, 5});
    GRAPH_progressBar->setFont(formFont());
    GRAPH_progressBar->setMinimumSize(0, 0);
    GRAPH_progressBar->setMaximumSize(65000, 100);
    GRAPH_progressBar->setAutoFillBackground(true);
    GRAPH_progressBar->setFrameShape(QFrame::NoFrame);
    GRAPH_progressBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRAPH_progressBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GRAPH_progressBar->setInteractive(false);
    GRAPH_progressBar->setAcceptDrops(false);
    GRAPH_progressBar->setAlignment(kLeft);

    // The strip reaches to 420 + 135 = 555, past the page's 550, but the card pictures end at 420
    // + 1 + 126 = 547 and are not cut. Its x has to stay 0, since the page uses the zones' x as
    // page coordinates to place the loader.
    ZONE_results = plain<QWidget>(page, "ZONE_results", {0, 420, 1000, 135});
    buildZone(ZONE_results, 0, 30,
              {ZONE_result_0, GRAPH_results_0, TXT_IndTitle_0, TXT_PreTitle_0, TXT_TampTitle_0,
               TXT_IndValue_0, TXT_PreValue_0, TXT_TampValue_0, LOGO_results_0, TXT_res_0});
    buildZone(ZONE_results, 1, 350,
              {ZONE_result_1, GRAPH_results_1, TXT_IndTitle_1, TXT_PreTitle_1, TXT_TampTitle_1,
               TXT_IndValue_1, TXT_PreValue_1, TXT_TampValue_1, LOGO_results_1, TXT_res_1});
    buildZone(ZONE_results, 2, 680,
              {ZONE_result_2, GRAPH_results_2, TXT_IndTitle_2, TXT_PreTitle_2, TXT_TampTitle_2,
               TXT_IndValue_2, TXT_PreValue_2, TXT_TampValue_2, LOGO_results_2, TXT_res_2});

    // The right-hand masks run past the page's edge (670 + 664 = 1334) and are clipped there. The
    // upper one ends at 313 and the lower one begins at 320; GRAPH_Line_misery, from 311 to 322,
    // covers the gap between them.
    GRAPH_result_ZWRT = graphView(page, "GRAPH_result_ZWRT", {670, 30, 664, 283});
    GRAPH_result_ZWL = graphView(page, "GRAPH_result_ZWL", {0, 30, 769, 387});
    GRAPH_result_ZWRB = graphView(page, "GRAPH_result_ZWRB", {670, 320, 664, 97});

    BUTTON_launch = formChild<QPushButton>(page, "BUTTON_launch", {215, 144, 172, 172});
    BUTTON_launch->setFont(formFont(20, true));
    BUTTON_launch->setCursor(Qt::PointingHandCursor);
    BUTTON_launch->setText(QStringLiteral("."));

    GRAPH_globalProgressBar =
        plain<CurveProgressBar>(page, "GRAPH_globalProgressBar", {660, 100, 81, 261});
    TXT_globalProgress =
        label(page, "TXT_globalProgress", {647, 211, 61, 26}, 20, Format::Auto, kRight);
    TXT_streamExplained =
        label(page, "TXT_streamExplained", {800, 40, 191, 351}, 12, Format::Plain, kLeft);
    TXT_streamExplained->setWordWrap(true);
    GRAPH_Line_misery = plain<QWidget>(page, "GRAPH_Line_misery", {771, 311, 229, 11});
    // Same geometry as GRAPH_globalProgressBar, so that one curve lies exactly over the other;
    // change both together.
    GRAPH_globalProgressBar_back =
        plain<CurveProgressBar>(page, "GRAPH_globalProgressBar_back", {660, 100, 81, 261});
    ZONE_background = plain<QWidget>(page, "ZONE_background", {0, 0, 1000, 550});
    ZONE_background->setEnabled(false);
    GRAPH_gauge = graphView(page, "GRAPH_gauge", {80, 10, 440, 440});

    // Shares its left edge and width with GRAPH_progressBar and ends at 45 + 344 = 389, where the
    // bar begins, so the bar sits directly under the video.
    ZONE_stream = plain<QFrame>(page, "ZONE_stream", {15, 45, 611, 344});
    ZONE_streamLayout = new QGridLayout(ZONE_stream);
    ZONE_streamLayout->setObjectName(QStringLiteral("ZONE_streamLayout"));
    // Without spacing and margins the view in the layout fills the whole 611 by 344 zone.
    ZONE_streamLayout->setSpacing(0);
    ZONE_streamLayout->setContentsMargins(0, 0, 0, 0);

    // The status overlay gets no font of its own.
    ZONE_disappear = formChild<QWidget>(page, "ZONE_disappear", {0, 30, 1000, 388});
    // Disabling the overlay disables its children too, so nothing in it reacts to input.
    ZONE_disappear->setEnabled(false);
    // The overlay begins at y 30, so its copies are placed 30 higher than the page's masks to land
    // on the same pixels: 290 + 30 = 320 here, and 281 + 30 = 311 for the strip.
    GRAPH_result_ZWRB_ = graphView(ZONE_disappear, "GRAPH_result_ZWRB_", {670, 290, 664, 97});
    GRAPH_result_ZWRT_ = graphView(ZONE_disappear, "GRAPH_result_ZWRT_", {670, 0, 664, 283});
    GRAPH_result_ZWL_ = graphView(ZONE_disappear, "GRAPH_result_ZWL_", {0, 0, 769, 387});
    TXT_loader = label(ZONE_disappear, "TXT_loader", {150, 230, 281, 26}, 14, Format::Plain,
                       Qt::AlignCenter);
    LOADER_ = loaderView(ZONE_disappear, "LOADER_", {250, 140, 80, 80});
    LOADER_->setMinimumSize(0, 0);
    LOADER_->setMaximumSize(1000, 1000);
    GRAPH_Line_misery_ = plain<QWidget>(ZONE_disappear, "GRAPH_Line_misery_", {771, 281, 229, 11});
    // The text and the loader lie within the area of the left mask, so they have to be stacked
    // above it to be seen.
    shell::raiseInOrder({GRAPH_result_ZWL_, GRAPH_result_ZWRB_, GRAPH_result_ZWRT_, TXT_loader,
                         LOADER_, GRAPH_Line_misery_});

    // Centred on (301, 230) like BUTTON_launch, and within a pixel of GRAPH_gauge's centre at
    // (300, 230); the three have to move together.
    GRAPH_waiting = plain<WaitingGauge>(page, "GRAPH_waiting", {207, 136, 188, 188});

    // The list runs from the lowest widget to the topmost. The overlay starts beneath the
    // full-page background, so it has to be raised to be seen. The back curve comes before the
    // coloured one, which would otherwise be covered.
    shell::raiseInOrder({ZONE_disappear, ZONE_background, GRAPH_Line_misery, GRAPH_result_ZWRB,
                         GRAPH_result_ZWRT, GRAPH_result_ZWL, TXT_globalProgress,
                         TXT_streamExplained, ZONE_results, LOADER_video, GRAPH_gauge,
                         BUTTON_launch, GRAPH_waiting, GRAPH_globalProgressBar_back,
                         GRAPH_globalProgressBar, ZONE_stream, GRAPH_progressBar});

    // Connects slots named on_<object>_<signal> by looking up child object names, so it runs after
    // all the widgets exist and have their names.
    QMetaObject::connectSlotsByName(page);
}

}  // namespace Ui
