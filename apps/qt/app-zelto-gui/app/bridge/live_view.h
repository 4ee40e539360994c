// ui::LiveView: shows the frames a browsing or streaming test renders. It
// keeps the last frame and paints it scaled into itself, aspect ratio kept and
// centred; before the first frame it paints nothing.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>

#include "engine/api/engine/view_container.h"

namespace ui {

class LiveView : public QWidget {
public:
    explicit LiveView(QWidget* parent = nullptr);
    ~LiveView() override;

    // `frame` holds width x height packed 24-bit RGB pixels as `config` says;
    // it is copied once into the view and not kept.
    void setFrame(const std::uint8_t* frame, const zelto::ViewContainer::ImageConfig& config);

    const QPixmap& frame() const { return pixmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
};

// Where a frame of `frame` size is drawn in a view of `view` size: scaled to
// fit, aspect ratio kept, centred.
QRect fittedFrameRect(QSize view, QSize frame);

}  // namespace ui
