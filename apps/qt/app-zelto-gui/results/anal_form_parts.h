// Building blocks of the analysis views' forms: labels in the design font at
// a point size, and the views' picture and bar widgets.
#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/progress_bar.h"
#include "shell/svg_view.h"

namespace results::anal_form {

using shell::designFont;
using shell::LabelLook;

inline QLabel* label(QWidget* parent, const char* name, QRect geometry, int pointSize,
                     const LabelLook& look) {
    return shell::formLabel(parent, name, geometry, designFont(pointSize), look);
}

// A picture that takes no drops; `interactive` false also ignores the mouse.
inline SVG* pictureView(QWidget* parent, const char* name, QRect geometry,
                        bool interactive = true) {
    auto* view = shell::formChild<SVG>(parent, name, geometry);
    view->setAcceptDrops(false);
    view->setInteractive(interactive);
    return view;
}

// A rate bar of fixed size: no frame, no interaction, its bar at the left.
inline ProgressBar* rateBar(QWidget* parent, const char* name, QRect geometry) {
    auto* bar = shell::formChild<ProgressBar>(parent, name, geometry);
    bar->setFixedSize(geometry.size());
    bar->setAcceptDrops(false);
    bar->setAutoFillBackground(true);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setInteractive(false);
    bar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return bar;
}

}  // namespace results::anal_form
