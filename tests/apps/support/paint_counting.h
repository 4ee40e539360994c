// A widget of any kind that counts the paint events reaching its own paint:
// what an event filter or Qt's repaint passes let through to it.
#pragma once

#include <QPaintEvent>

namespace zelto_gui_test {

template <typename Widget>
class PaintCounting : public Widget {
public:
    using Widget::Widget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        Widget::paintEvent(event);
    }
};

}  // namespace zelto_gui_test
