/*
 * Works out what a label or button really shows by making the choices Qt makes: plain, rich or
 * Markdown text for labels, mnemonic marks for buttons. notShownLiterally applies this to a whole
 * widget tree and reports each place that holds the outside text but whose rendered form lacks it.
 */
#include "apps/support/rendered_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>

namespace zelto_gui_test {

namespace {

bool resolvesRich(Qt::TextFormat format, const QString& text) {
    // With AutoText Qt guesses from the content: "<b>x</b>" counts as rich, "a < b" as plain.
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

QString rendered(Qt::TextFormat format, const QString& text) {
    if (format == Qt::MarkdownText) {
        QTextDocument document;
        document.setMarkdown(text);
        return document.toPlainText();
    }
    if (!resolvesRich(format, text)) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// "&&" shows one ampersand; a single one marks the next letter as the
// button's shortcut and is not shown.
QString withoutMnemonics(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the mark and keeps what follows, so "Save && E&xit" becomes "Save & Exit"; an
        // ampersand at the very end has nothing to mark and stays.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// The escaped form counts as well: it reads correctly in a rich label, but in a plain one the user
// would see "&lt;" and the like, which is a fault.
bool holds(const QString& text, const QString& outside) {
    return text.contains(outside) || text.contains(outside.toHtmlEscaped());
}

QString describe(const QWidget& widget, const char* what, const QString& text,
                 const QString& shown) {
    return widget.objectName() + " (" + widget.metaObject()->className() + ") " + what + " \"" +
           text + "\" shows \"" + shown + "\"";
}

}  // namespace

QString renderedText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return rendered(label->textFormat(), label->text());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return withoutMnemonics(button->text());
    }
    return {};
}

QStringList notShownLiterally(const QWidget& root, const QString& outside) {
    // findChildren leaves out `root`, so it goes in first.
    QList<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>()) {
        widgets.append(child);
    }
    QStringList faults;
    for (const QWidget* widget : widgets) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
        }
        if (holds(text, outside) && !renderedText(*widget).contains(outside)) {
            faults.append(describe(*widget, "text", text, renderedText(*widget)));
        }
        const QString tip = widget->toolTip();
        // A tooltip has no format setting of its own; Qt guesses from the text, as AutoText does.
        if (holds(tip, outside) && !rendered(Qt::AutoText, tip).contains(outside)) {
            faults.append(describe(*widget, "tooltip", tip, rendered(Qt::AutoText, tip)));
        }
    }
    return faults;
}

}  // namespace zelto_gui_test
