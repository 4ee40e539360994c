/*
 * Creates the browsing analysis's widgets at fixed pixel positions and stores each in its named
 * member. setupUi has to run before the three accessors, which copy the members into arrays
 * ordered top to bottom so that a view can pair address, rate and bar by index. The struct holds
 * plain pointers and deletes nothing.
 */
#include "results/anal_browse_form.h"

#include <QByteArray>

#include "results/anal_form_parts.h"

namespace Ui {

void AnalBrowse::setupUi(QWidget* view) {
    using namespace results::anal_form;
    if (view->objectName().isEmpty()) {
        view->setObjectName(QStringLiteral("AnalBrowse"));
    }
    view->resize(664, 388);
    view->setFont(designFont());
    view->setWindowTitle(QStringLiteral("Form"));

    constexpr Qt::Alignment kLeftBottom = Qt::AlignLeft | Qt::AlignBottom;
    constexpr Qt::Alignment kCentreBottom = Qt::AlignHCenter | Qt::AlignBottom;

    // The upper panel ends at y 283 and the lower one starts at 289, which leaves a gap of 6 px.
    // The rows and the card lie on the upper panel, the legend on the lower one.
    GRAPH_ZWRT = pictureView(view, "GRAPH_ZWRT", {0, 0, 664, 283});
    GRAPH_ZWRB = pictureView(view, "GRAPH_ZWRB", {0, 289, 664, 97});
    TXT_resultsBrowse_Title_perf = label(view, "TXT_resultsBrowse_Title_perf", {150, 15, 341, 30},
                                         20, {.alignment = kLeftBottom, .wordWrap = true});

    // Rows 40 px apart, but the fourth address a pixel higher.
    constexpr std::array<int, 5> addressY = {52, 92, 132, 171, 212};
    // Returns a temporary byte array, for example "BAR_" and 3 give "BAR_3". The pointer from
    // constData() is valid only until the end of the full expression, so the loops below use it
    // directly inside the call.
    const auto name = [](const char* stem, std::size_t row) {
        return QByteArray(stem) + QByteArray::number(static_cast<int>(row));
    };
    // Addresses of the members, so that a loop can assign named fields by row. The order here
    // decides which widget becomes which row and has to agree with addresses().
    QLabel** addressMembers[] = {&TXT_resultsBrowse_res_0, &TXT_resultsBrowse_res_1,
                                 &TXT_resultsBrowse_res_2, &TXT_resultsBrowse_res_3,
                                 &TXT_resultsBrowse_res_4};
    // The first address alone does not wrap; the others may break within their 201 px.
    for (std::size_t row = 0; row < 5; ++row) {
        *addressMembers[row] = label(view, name("TXT_resultsBrowse_res_", row).constData(),
                                     {151, addressY[row], 201, 20}, 12,
                                     {.alignment = kLeftBottom, .wordWrap = row != 0});
    }
    TXT_resultsBrowse_res_0->setTextInteractionFlags(Qt::NoTextInteraction);
    QLabel** rateMembers[] = {&TXT_resultsBrowse_perf_0, &TXT_resultsBrowse_perf_1,
                              &TXT_resultsBrowse_perf_2, &TXT_resultsBrowse_perf_3,
                              &TXT_resultsBrowse_perf_4};
    // Regular 40 px steps from 50, so row 3 is at 170 while its address is at 171. The box ends at
    // x 419, just inside the bar's right edge at 420.
    for (std::size_t row = 0; row < 5; ++row) {
        *rateMembers[row] = label(view, name("TXT_resultsBrowse_perf_", row).constData(),
                                  {368, 50 + 40 * static_cast<int>(row), 51, 30}, 12,
                                  {.alignment = Qt::AlignRight | Qt::AlignVCenter});
    }
    ProgressBar** barMembers[] = {&BAR_0, &BAR_1, &BAR_2, &BAR_3, &BAR_4};
    // Each bar starts 25 px below the top of its rate box. The last one lies at 75 + 160 = 235 and
    // ends at 249, still within the upper panel.
    for (std::size_t row = 0; row < 5; ++row) {
        *barMembers[row] = rateBar(view, name("BAR_", row).constData(),
                                   {150, 75 + 40 * static_cast<int>(row), 270, 14});
    }

    GRAPH_resultsBrowse = pictureView(view, "GRAPH_resultsBrowse", {430, 60, 221, 190});
    // The text is an HTML character reference, so the label must be rich text; as plain text the
    // reference itself would be displayed.
    LOGO_resultsBrowse = label(
        view, "LOGO_resultsBrowse", {510, 70, 60, 60}, 50,
        {.text = QStringLiteral("&#xe002;"), .format = Qt::RichText, .alignment = Qt::AlignCenter});
    TXT_resultsBrowse_GlobalTitle =
        label(view, "TXT_resultsBrowse_GlobalTitle", {430, 120, 221, 30}, 20,
              {.alignment = kCentreBottom, .wordWrap = true});
    TXT_resultsBrowse_GlobalPerf = label(view, "TXT_resultsBrowse_GlobalPerf", {430, 150, 221, 61},
                                         40, {.alignment = kCentreBottom});
    TXT_resultsBrowse_GlobalInfo = label(view, "TXT_resultsBrowse_GlobalInfo", {430, 210, 221, 30},
                                         12, {.alignment = kCentreBottom, .wordWrap = true});
    TXT_resultsBrowse_info = label(
        view, "TXT_resultsBrowse_info", {150, 300, 501, 71}, 12,
        {.format = Qt::RichText, .alignment = Qt::AlignLeft | Qt::AlignVCenter, .wordWrap = true});

    // The panels at the bottom, the card over them, everything else above.
    GRAPH_resultsBrowse->lower();
    // Each lower() puts a widget beneath all its siblings, so the last call decides the very
    // bottom. The result from the bottom up is GRAPH_ZWRB, GRAPH_ZWRT, then the card; lowering the
    // card last would hide it behind the upper panel.
    GRAPH_ZWRT->lower();
    GRAPH_ZWRB->lower();
}

}  // namespace Ui

namespace Ui {

std::array<QLabel*, 5> AnalBrowse::addresses() const {
    return {TXT_resultsBrowse_res_0, TXT_resultsBrowse_res_1, TXT_resultsBrowse_res_2,
            TXT_resultsBrowse_res_3, TXT_resultsBrowse_res_4};
}

std::array<QLabel*, 5> AnalBrowse::rates() const {
    return {TXT_resultsBrowse_perf_0, TXT_resultsBrowse_perf_1, TXT_resultsBrowse_perf_2,
            TXT_resultsBrowse_perf_3, TXT_resultsBrowse_perf_4};
}

std::array<ProgressBar*, 5> AnalBrowse::bars() const {
    return {BAR_0, BAR_1, BAR_2, BAR_3, BAR_4};
}

}  // namespace Ui
