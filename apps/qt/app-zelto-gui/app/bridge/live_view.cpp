/*
 * Keeps the latest engine frame as a pixmap and draws it fitted into the widget. setFrame only
 * stores the frame and asks for a repaint; paintEvent does the scaling, so a resize redraws the
 * same frame at the new size.
 */
#include "app/bridge/live_view.h"

#include <QImage>
#include <QPainter>

namespace ui {

LiveView::LiveView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

LiveView::~LiveView() = default;

void LiveView::setFrame(const std::uint8_t* frame,
                        const zelto::ViewContainer::ImageConfig& config) {
    // The stride passed below is width * 3 because the rows are packed; without it QImage would
    // expect each row to be padded to four bytes.
    const int width = static_cast<int>(config.width);
    const int height = static_cast<int>(config.height);
    // Wraps the engine's buffer without copying; fromImage makes the one copy.
    const QImage image(frame, width, height, width * 3, QImage::Format_RGB888);
    pixmap_ = QPixmap::fromImage(image);
    update();
}

void LiveView::paintEvent(QPaintEvent*) {
    if (pixmap_.isNull()) {
        return;
    }
    const QRect target = fittedFrameRect(size(), pixmap_.size());
    QPainter painter(this);
    painter.drawPixmap(
        target, pixmap_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QRect fittedFrameRect(QSize view, QSize frame) {
    if (frame.isEmpty() || view.isEmpty()) {
        return {};
    }
    // Ratios and scale in single precision, sizes truncated towards zero.
    const float viewRatio = static_cast<float>(view.width()) / static_cast<float>(view.height());
    const float frameRatio = static_cast<float>(frame.width()) / static_cast<float>(frame.height());
    const float scale =
        viewRatio <= frameRatio
            ? static_cast<float>(view.width()) / static_cast<float>(frame.width())
            : static_cast<float>(view.height()) / static_cast<float>(frame.height());
    QRect target(0, 0, static_cast<int>(static_cast<float>(frame.width()) * scale),
                 static_cast<int>(static_cast<float>(frame.height()) * scale));
    target.moveCenter(QRect(QPoint(0, 0), view).center());
    return target;
}

}  // namespace ui
