// Building a form in code: a named child at its place in the form, and the
// labels and buttons the forms make again and again.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace shell {

template <typename Widget>
Widget* formChild(QWidget* parent, const char* objectName, QRect geometry = {}) {
    auto* widget = new Widget(parent);
    widget->setObjectName(objectName);
    if (geometry.isValid()) {
        widget->setGeometry(geometry);
    }
    return widget;
}

template <typename Widget>
Widget* formChild(QWidget* parent, const char* objectName, QRect geometry, const QFont& font) {
    auto* widget = formChild<Widget>(parent, objectName, geometry);
    widget->setFont(font);
    return widget;
}

// Raises the widgets in turn, so the last one ends on top of its siblings.
inline void raiseInOrder(std::initializer_list<QWidget*> bottomToTop) {
    for (QWidget* widget : bottomToTop) {
        widget->raise();
    }
}

// Empty tips and accessible texts.
inline void clearHelpTexts(QWidget* widget) {
    widget->setToolTip(QString());
    widget->setStatusTip(QString());
    widget->setWhatsThis(QString());
    widget->setAccessibleName(QString());
    widget->setAccessibleDescription(QString());
}

// A label's look until its owner fills it; every field is applied.
struct LabelLook {
    QString text = QStringLiteral("...");
    Qt::TextFormat format = Qt::PlainText;
    Qt::Alignment alignment = {};
    bool wordWrap = false;
    bool interactive = true;  // false: no text interaction at all
};

inline QLabel* formLabel(QWidget* parent, const char* objectName, QRect geometry,
                         const LabelLook& look = {}) {
    auto* label = formChild<QLabel>(parent, objectName, geometry);
    label->setTextFormat(look.format);
    label->setText(look.text);
    label->setAlignment(look.alignment);
    label->setWordWrap(look.wordWrap);
    if (!look.interactive) {
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    return label;
}

inline QLabel* formLabel(QWidget* parent, const char* objectName, QRect geometry, const QFont& font,
                         const LabelLook& look = {}) {
    QLabel* label = formLabel(parent, objectName, geometry, look);
    label->setFont(font);
    return label;
}

// A push button under the pointing hand, showing `text` until filled.
inline QPushButton* formButton(QWidget* parent, const char* objectName, QRect geometry,
                               const QFont& font, const QString& text = QStringLiteral("...")) {
    auto* button = formChild<QPushButton>(parent, objectName, geometry, font);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(text);
    return button;
}

}  // namespace shell
