// Building blocks of the history entry's form, shared by its two halves
// (cell_history_form.cpp, cell_history_form_details.cpp).
#pragma once

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/design_font.h"
#include "shell/form_child.h"
#include "shell/svg_view.h"

namespace Ui::cell_history_parts {

// The point sizes are turned into the entry's faces' pixel sizes.
using shell::clearHelpTexts;
using shell::designFont;

// Every part carries the design font, the family alone unless told.
template <typename Widget>
Widget* child(QWidget* parent, const QString& name, QRect geometry = {},
              const QFont& font = designFont()) {
    return shell::formChild<Widget>(parent, name.toLatin1().constData(), geometry, font);
}

// A label with the placeholder "..." (the table labels get theirs from the
// form's translation step).
inline QLabel* label(QWidget* parent, const QString& name, QRect geometry, const QFont& font,
                     bool placeholder = true) {
    auto* widget = child<QLabel>(parent, name, geometry, font);
    if (placeholder) {
        widget->setText(QStringLiteral("..."));
    }
    return widget;
}

template <typename Layout>
Layout* layout(QWidget* zone, const QString& name, QMargins margins, int spacing = 0) {
    auto* made = new Layout(zone);
    made->setObjectName(name);
    made->setSpacing(spacing);
    made->setContentsMargins(margins);
    return made;
}

// A block's background picture view: refuses drops, no frame, not
// interactive.
inline SVG* blockBackground(QWidget* block, const QString& name, QRect geometry, QSize maximum) {
    auto* view = child<SVG>(block, name, geometry);
    view->setMinimumSize(0, 0);
    view->setMaximumSize(maximum);
    view->setAcceptDrops(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setInteractive(false);
    clearHelpTexts(view);
    return view;
}

// A block's glyph label: rich text, centred at the top.
inline QLabel* blockIcon(QWidget* block, const QString& name, QRect geometry, const QFont& font,
                         const char* glyph) {
    auto* icon = child<QLabel>(block, name, geometry, font);
    icon->setTextFormat(Qt::RichText);
    icon->setText(QLatin1String(glyph));
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setLineWidth(0);
    icon->setAutoFillBackground(false);
    icon->setTextInteractionFlags(Qt::NoTextInteraction);
    clearHelpTexts(icon);
    return icon;
}

}  // namespace Ui::cell_history_parts
