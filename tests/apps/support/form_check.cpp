/*
 * Compares a form built in code with a table of expectations. checkForm hands each row to
 * checkRow, which finds the widget by object name and checks only what the row fills in. A
 * mismatch is reported and the checks go on; a widget that is not found ends its own row, and the
 * next row still runs.
 */
#include "apps/support/form_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFont>
#include <QLabel>

#include "shell/style/app_fonts.h"

namespace zelto_gui_test {
namespace {

QFont programFace(Face face) {
    const shell::AppFonts& fonts = *shell::AppFonts::instance();
    switch (face) {
        case Face::bold:
            return fonts.bold();
        case Face::light:
            return fonts.light();
        case Face::icons:
            return fonts.icons();
        case Face::regular:
        case Face::any:
            // checkRow never asks for `any`; it shares the regular face so that every value has a
            // result.
            break;
    }
    return fonts.regular();
}

QString shownText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    // A row that gives a text for another kind of widget fails here instead of passing against an
    // empty string.
    ADD_FAILURE() << "no text on a " << widget.metaObject()->className();
    return {};
}

void checkRow(const QWidget& form, const FormRow& row) {
    SCOPED_TRACE(row.name);
    // findChild looks only at descendants, so the form itself is compared first.
    const QWidget* widget =
        form.objectName() == row.name ? &form : form.findChild<QWidget*>(row.name);
    ASSERT_NE(widget, nullptr);
    if (row.className != nullptr) {
        EXPECT_STREQ(widget->metaObject()->className(), row.className);
    }
    if (row.parent != nullptr) {
        const QWidget* parent = widget->parentWidget();
        // A widget without a parent counts as having a parent with an empty name.
        EXPECT_EQ(parent != nullptr ? parent->objectName() : QString(), row.parent);
    }
    // A QRect is valid only with a width and height above 0, so a row cannot demand an empty
    // geometry.
    if (row.geometry.isValid()) {
        EXPECT_EQ(widget->geometry(), row.geometry);
    }
    if (row.pixelSize > 0) {
        EXPECT_EQ(widget->font().pixelSize(), row.pixelSize);
    }
    if (row.face != Face::any) {
        const QFont expected = programFace(row.face);
        EXPECT_EQ(widget->font().family(), expected.family());
        EXPECT_EQ(widget->font().weight(), expected.weight());
    }
    if (row.style != nullptr) {
        EXPECT_EQ(widget->styleSheet(), *row.style);
    }
    if (row.text) {
        EXPECT_EQ(shownText(*widget), *row.text);
    }
}

}  // namespace

void checkForm(const QWidget& form, const std::vector<FormRow>& rows) {
    for (const FormRow& row : rows) {
        checkRow(form, row);
    }
}

QStringList stacking(const QWidget& parent) {
    QStringList names;
    for (const QObject* child : parent.children()) {
        // Qt keeps child widgets in stacking order in this list, with raise() moving one to the
        // end; layouts and other non-widgets are skipped.
        if (child->isWidgetType() && !child->objectName().isEmpty()) {
            names.append(child->objectName());
        }
    }
    return names;
}

}  // namespace zelto_gui_test
