#include "shell/loader.h"

#include <QGraphicsColorizeEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

#include "shell/region_blit.h"
#include "shell/transparent_view.h"
#include "shell/view_scene.h"

namespace shell {

double loaderScale(QSizeF view, QSizeF item) {
    if (item.width() <= 0 || item.height() <= 0) {
        return 1.0;
    }
    const double w = view.width() / 1.4142;
    const double h = view.height() / 1.4142;
    return std::min(w / item.width(), h / item.height());
}

}  // namespace shell

// The scenes that draw the stored frames, kept while the frames are: a frame
// then only turns the picture and draws again.
struct Loader::FrameScenes {
    QGraphicsScene tint;
    QGraphicsSvgItem* tinted = nullptr;  // owned by `tint`
    QGraphicsScene glow;
    QGraphicsPixmapItem* glowing = nullptr;  // owned by `glow`
};

loaderToRotate::loaderToRotate(const QString& fileName) : QGraphicsSvgItem(fileName) {}

Loader::Loader(QWidget* parent)
    : QGraphicsView(parent),
      item_(std::make_unique<loaderToRotate>(QStringLiteral(":/src/loader.svg"))),
      scene_(shell::ownScene(*this, QStringLiteral("Loader_"))),
      rotation_(this) {
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QGraphicsView { border-style: none; background: transparent;}"));
    shell::skipTransparentBackground(*this);
    // The view paints stored frames, not the scene: it repaints what the
    // turn, a start and a stop change, the glow included, and the scene's
    // own tracking of the turning item would only add work to every frame.
    setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    connect(&rotation_, &QVariantAnimation::valueChanged, this,
            [this] { viewport()->update(frameRect()); });
}

// The picture leaves the scene as it is destroyed, before the scene (a child
// of the view) goes.
Loader::~Loader() {
    rotation_.stop();
}

void Loader::start(const QColor& color) {
    if (!started_) {
        const QRectF bounds = item_->boundingRect();
        item_->setScale(shell::loaderScale(size(), bounds.size()));

        if (item_->scene() != scene_) {
            scene_->addItem(item_.get());
        }
        item_->setTransformOriginPoint(bounds.width() / 2, bounds.height() / 2);

        color_ = color;

        rotation_.stop();
        rotation_.setTargetObject(item_.get());
        rotation_.setPropertyName("rotation");
        rotation_.setDuration(turnDurationMs);
        rotation_.setStartValue(0.0);
        rotation_.setEndValue(360.0);
        rotation_.setLoopCount(-1);
        rotation_.start();
        started_ = true;
    }
    show();
    item_->setVisible(true);
    viewport()->update();
}

void Loader::stop(bool hideView) {
    rotation_.stop();
    if (hideView) {
        hide();
    } else {
        item_->setVisible(false);
        viewport()->update();
    }
    started_ = false;
}

void Loader::hideEvent(QHideEvent* event) {
    QGraphicsView::hideEvent(event);
    if (rotation_.state() == QAbstractAnimation::Running) {
        rotation_.pause();
    }
}

void Loader::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    if (rotation_.state() == QAbstractAnimation::Paused) {
        rotation_.resume();
    }
}

void Loader::setBackdrop(const QColor& colour) {
    backdrop_ = colour;
    // Opaque, the view and its viewport hide what lies under them: Qt leaves
    // a widget out only under an opaque sibling, not under an opaque child of
    // one.
    setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->update();
}

bool Loader::event(QEvent* event) {
    const bool done = QGraphicsView::event(event);
    // Each polish of its style sheet's transparent background makes the view
    // see-through again.
    if ((event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) && backdrop_) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return done;
}

QRect Loader::frameRect() const {
    const QRectF bounds = item_->boundingRect();
    const QPointF centre =
        viewportTransform().map(item_->mapToScene(item_->transformOriginPoint()));
    // The picture's turning corners stay inside this circle; the glow spreads
    // the blur's reach past it.
    const double reach =
        std::hypot(bounds.width(), bounds.height()) / 2 * item_->scale() + 2 * glowBlurRadius + 2;
    const QRectF square(centre - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    return square.toAlignedRect() & viewport()->rect();
}

void Loader::checkFrames() {
    const QRect rect = frameRect();
    if (viewportTransform() != framesTransform_ || rect != framesRect_ || color_ != framesColor_ ||
        item_->scale() != framesScale_ || devicePixelRatioF() != framesRatio_ ||
        backdrop_ != framesBackdrop_) {
        frames_.clear();
        scenes_.reset();
        framesTransform_ = viewportTransform();
        framesRect_ = rect;
        framesColor_ = color_;
        framesBackdrop_ = backdrop_;
        framesScale_ = item_->scale();
        framesRatio_ = devicePixelRatioF();
    }
}

const QPixmap& Loader::frame(int degrees) {
    checkFrames();
    auto found = frames_.find(degrees);
    if (found != frames_.end()) {
        return *found;
    }
    const QRect rect = framesRect_;
    const double ratio = devicePixelRatioF();
    const QRectF target(QPointF(0, 0), rect.size());
    auto blank = [&] {
        QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    };
    if (!scenes_) {
        scenes_ = std::make_unique<FrameScenes>();
        // The tinted picture as the view draws it...
        scenes_->tinted = new QGraphicsSvgItem;
        scenes_->tinted->setSharedRenderer(item_->renderer());
        scenes_->tinted->setPos(item_->pos());
        scenes_->tinted->setScale(item_->scale());
        scenes_->tinted->setTransformOriginPoint(item_->transformOriginPoint());
        auto* tint = new QGraphicsColorizeEffect;
        tint->setColor(color_);
        scenes_->tinted->setGraphicsEffect(tint);
        scenes_->tint.addItem(scenes_->tinted);
        // ...then glowing, as the whole view did.
        scenes_->glowing = new QGraphicsPixmapItem;
        auto* glow = new QGraphicsDropShadowEffect;
        glow->setBlurRadius(glowBlurRadius);
        glow->setColor(QColor(255, 255, 255, 255));
        glow->setOffset(0, 0);
        scenes_->glowing->setGraphicsEffect(glow);
        scenes_->glow.addItem(scenes_->glowing);
    }

    QImage tinted = blank();
    scenes_->tinted->setRotation(degrees);
    {
        QPainter painter(&tinted);
        painter.setRenderHints(renderHints());
        scenes_->tint.render(&painter, target, viewportTransform().inverted().mapRect(QRectF(rect)),
                             Qt::IgnoreAspectRatio);
    }
    QImage glowing = blank();
    scenes_->glowing->setPixmap(QPixmap::fromImage(tinted));
    {
        QPainter painter(&glowing);
        scenes_->glow.render(&painter, target, target, Qt::IgnoreAspectRatio);
    }
    if (backdrop_) {
        QImage opaque(glowing.size(), QImage::Format_RGB32);
        opaque.setDevicePixelRatio(ratio);
        opaque.fill(*backdrop_);
        QPainter(&opaque).drawImage(QPointF(0, 0), glowing);
        return *frames_.insert(degrees, QPixmap::fromImage(opaque));
    }
    return *frames_.insert(degrees, QPixmap::fromImage(glowing));
}

void Loader::paintEvent(QPaintEvent* event) {
    const bool spinning = item_->isVisible() && item_->scene() == scene_;
    if (!spinning && !backdrop_) {
        return;
    }
    QRegion bare = event->region();
    const QPixmap* picture = nullptr;
    if (spinning) {
        const long step = std::lround(item_->rotation() / frameStepDegrees);
        picture = &frame(static_cast<int>((step * frameStepDegrees % 360 + 360) % 360));
        bare -= framesRect_;
    }
    QPainter painter(viewport());
    if (picture != nullptr) {
        shell::blitByRects(painter, event->region(), framesRect_.topLeft(), *picture);
    }
    if (backdrop_) {
        for (const QRect& rect : bare) {
            painter.fillRect(rect, *backdrop_);
        }
    }
}
