// What a user reads in a widget, and the widgets that turn a text from
// outside into markup instead of showing it as it came.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace zelto_gui_test {

// The text a label or button shows: a label's text rendered as its format
// resolves it (rich text as a document renders it), a button's text without
// its mnemonic marks; empty for other widgets.
QString renderedText(const QWidget& widget);

// The labels, buttons and tooltips under `root` (and `root` itself) that hold
// `outside`, as it came or HTML-escaped, but do not show it literally: one
// line each, with the widget's name, its text and what it shows.
QStringList notShownLiterally(const QWidget& root, const QString& outside);

}  // namespace zelto_gui_test
