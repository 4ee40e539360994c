/*
 * Builds the speed analysis's tree in one pass: the view's own name, size and font, then the two
 * charts on one shared rectangle, then the read-out labels.
 */
#include "results/anal_speed_form.h"

#include "results/anal_form_parts.h"
#include "shell/charts/chart_interact_flow.h"
#include "shell/charts/chart_latency.h"

namespace Ui {

void AnalSpeed::setupUi(QWidget* view) {
    using namespace results::anal_form;
    if (view->objectName().isEmpty()) {
        view->setObjectName(QStringLiteral("AnalSpeed"));
    }
    view->resize(664, 388);
    view->setFont(designFont());
    view->setWindowTitle(QStringLiteral("Form"));

    // The curves lie over the bars, on the same place.
    GRAPH_chart = shell::formChild<ChartLatency>(view, "GRAPH_chart", {150, 40, 490, 221});
    // Reads the font back from the view, so the view's setFont has to run before this line.
    GRAPH_chart->setFont(view->font());
    GRAPH_flow = shell::formChild<ChartInteractFlow>(view, "GRAPH_flow", {150, 40, 490, 221});

    // Right alignment keeps the last digits of both curve values on one edge, whatever their
    // length.
    const LabelLook curveValue{.alignment = Qt::AlignRight | Qt::AlignVCenter};
    TXT_downValue = label(view, "TXT_downValue", {66, 90, 61, 20}, 11, curveValue);
    TXT_upValue = label(view, "TXT_upValue", {66, 120, 61, 20}, 11, curveValue);
    TXT_latValue = label(
        view, "TXT_latValue", {196, 290, 31, 51}, 10,
        {.format = Qt::RichText, .alignment = Qt::AlignHCenter | Qt::AlignTop, .wordWrap = true});
    // These labels only show values, so their text can be neither selected nor clicked.
    for (QLabel* value : {TXT_downValue, TXT_upValue, TXT_latValue}) {
        value->setTextInteractionFlags(Qt::NoTextInteraction);
    }
}

}  // namespace Ui
