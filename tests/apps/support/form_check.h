// Table checks of forms built in code: each row names a widget and what it
// must have (class, parent, place, face, style, text), and the stacking of a
// container's named children.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

namespace zelto_gui_test {

// A program face a widget's font must have (family and weight).
enum class Face { any, regular, bold, light, icons };

// One row of a form: the widget's object name, its class and the object name
// of its parent widget (both checked unless null), its geometry (checked when
// valid), the pixel size of its font (checked when above 0), its face, its
// style sheet (when given) and the text of a label or a button (when given).
struct FormRow {
    const char* name;
    const char* className;
    const char* parent;
    QRect geometry;
    int pixelSize = 0;
    Face face = Face::any;
    const QString* style = nullptr;
    std::optional<QString> text = {};
};

// Checks every row against the widget of that name in `form` (or `form`
// itself).
void checkForm(const QWidget& form, const std::vector<FormRow>& rows);

// The named children of `parent`, from the bottom of the stack up.
QStringList stacking(const QWidget& parent);

}  // namespace zelto_gui_test
