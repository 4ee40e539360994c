/*
 * Builds the streaming analysis's tree with fixed geometry, then adjusts fonts, mouse tracking and
 * stacking once all widgets exist. The accessors at the end put the separately named widgets into
 * row order, which setupUi itself already uses for the rates.
 */
#include "results/anal_stream_form.h"

#include "results/anal_form_parts.h"

namespace Ui {

void AnalStream::setupUi(QWidget* view) {
    using namespace results::anal_form;
    if (view->objectName().isEmpty()) {
        view->setObjectName(QStringLiteral("AnalStream"));
    }
    view->resize(664, 388);
    view->setFont(designFont());
    view->setWindowTitle(QStringLiteral("Form"));

    constexpr Qt::Alignment kLeftBottom = Qt::AlignLeft | Qt::AlignBottom;
    constexpr Qt::Alignment kCentreBottom = Qt::AlignHCenter | Qt::AlignBottom;
    const LabelLook resolution{.alignment = kLeftBottom, .wordWrap = true};
    const LabelLook rate{.alignment = Qt::AlignRight | Qt::AlignVCenter};

    TXT_resultsStream_info = label(
        view, "TXT_resultsStream_info", {150, 300, 511, 71}, 12,
        {.format = Qt::RichText, .alignment = Qt::AlignLeft | Qt::AlignVCenter, .wordWrap = true});
    TXT_resultsStream_Title_perf = label(view, "TXT_resultsStream_Title_perf", {150, 15, 341, 30},
                                         20, {.alignment = kLeftBottom, .wordWrap = true});
    // Rows are 60 px apart: the bars sit at 95, 155 and 215, each starting where its resolution
    // label ends (65 + 30 = 95 for the first).
    BAR_1 = rateBar(view, "BAR_1", {150, 155, 270, 14});
    BAR_2 = rateBar(view, "BAR_2", {150, 215, 270, 14});
    TXT_resultsStream_res_0 =
        label(view, "TXT_resultsStream_res_0", {150, 65, 100, 30}, 12, resolution);
    TXT_resultsStream_res_1 =
        label(view, "TXT_resultsStream_res_1", {150, 125, 100, 30}, 12, resolution);
    TXT_resultsStream_res_2 =
        label(view, "TXT_resultsStream_res_2", {150, 185, 100, 30}, 12, resolution);
    // The rate's box ends at 369 + 51 = 420, the right end of the bar (150 + 270), so the
    // right-aligned figure closes flush with it.
    TXT_resultsStream_perf_0 = label(view, "TXT_resultsStream_perf_0", {369, 70, 51, 30}, 12, rate);
    TXT_resultsStream_perf_2 =
        label(view, "TXT_resultsStream_perf_2", {369, 190, 51, 30}, 12, rate);
    TXT_resultsStream_perf_1 =
        label(view, "TXT_resultsStream_perf_1", {369, 130, 51, 30}, 12, rate);
    GRAPH_resultsStream = pictureView(view, "GRAPH_resultsStream", {430, 60, 221, 190});
    // The glyph is written as a character entity, so the label needs rich text to show it as one
    // character.
    LOGO_resultsStream = label(
        view, "LOGO_resultsStream", {510, 70, 60, 60}, 50,
        {.text = QStringLiteral("&#xe016;"), .format = Qt::RichText, .alignment = Qt::AlignCenter});
    TXT_resultsStream_GlobalTitle =
        label(view, "TXT_resultsStream_GlobalTitle", {430, 120, 221, 30}, 20,
              {.alignment = kCentreBottom, .wordWrap = true});
    TXT_resultsStream_GlobalPerf = label(view, "TXT_resultsStream_GlobalPerf", {430, 150, 221, 61},
                                         40, {.alignment = kCentreBottom});
    TXT_resultsStream_GlobalInfo = label(view, "TXT_resultsStream_GlobalInfo", {430, 210, 221, 30},
                                         12, {.alignment = kCentreBottom, .wordWrap = true});
    BAR_0 = rateBar(view, "BAR_0", {150, 95, 270, 14});
    GRAPH_ZWRT = pictureView(view, "GRAPH_ZWRT", {0, 0, 664, 283}, false);
    GRAPH_ZWRB = pictureView(view, "GRAPH_ZWRB", {0, 289, 664, 97}, false);
    // font() gives a const reference, so the change is made on a copy and set back.
    QFont unkerned = GRAPH_ZWRB->font();
    unkerned.setKerning(false);
    GRAPH_ZWRB->setFont(unkerned);

    // The base size leaves the bars' geometry as it is; Qt uses it only together with a size
    // increment.
    BAR_1->setBaseSize(220, 20);
    BAR_2->setBaseSize(220, 20);

    // With tracking on, a label gets move events without a pressed button. The rate labels are
    // switched off explicitly below.
    for (QLabel* tracked :
         {TXT_resultsStream_info, TXT_resultsStream_Title_perf, TXT_resultsStream_res_0,
          TXT_resultsStream_res_1, TXT_resultsStream_res_2, TXT_resultsStream_GlobalTitle,
          TXT_resultsStream_GlobalPerf, TXT_resultsStream_GlobalInfo}) {
        tracked->setMouseTracking(true);
    }
    // rates() reads the members, so this has to come after the three rate labels are created.
    for (QLabel* untracked : rates()) {
        untracked->setMouseTracking(false);
    }

    // The panels at the bottom of the stack.
    GRAPH_ZWRT->lower();
    // Lowered last, this panel ends up beneath GRAPH_ZWRT. Both were created after the labels and
    // bars and would otherwise cover them.
    GRAPH_ZWRB->lower();
}

std::array<QLabel*, 3> AnalStream::resolutions() const {
    return {TXT_resultsStream_res_0, TXT_resultsStream_res_1, TXT_resultsStream_res_2};
}

std::array<QLabel*, 3> AnalStream::rates() const {
    return {TXT_resultsStream_perf_0, TXT_resultsStream_perf_1, TXT_resultsStream_perf_2};
}

// BAR_0 is created long after the other two, so creation order cannot stand in for row order here.
std::array<ProgressBar*, 3> AnalStream::bars() const {
    return {BAR_0, BAR_1, BAR_2};
}

}  // namespace Ui
