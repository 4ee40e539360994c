/*
 * Owns and links the items of a map's tree. Adding or removing a child passes the map pointer down
 * its whole subtree, and setters that change the look end in update(), which reaches the map only
 * while the item is attached. The paint, camera, hit-test and click handlers here do nothing of
 * their own, so a subclass overrides just those it needs.
 */
#include "account/map/qgv_item.h"

#include <algorithm>

#include "account/map/qgv_camera.h"
#include "account/map/qgv_map.h"

QGVItem::QGVItem() = default;

QGVItem::~QGVItem() {
    // Children go first, while this item still exists for them to leave.
    deleteItems();
    if (map_ != nullptr) {
        map_->itemGone(this);
    }
}

void QGVItem::adopt(std::unique_ptr<QGVItem> item) {
    if (!item) {
        return;
    }
    item->parent_ = this;
    QGVItem* added = item.get();
    children_.push_back(std::move(item));
    // The item is linked into the tree before attach, because attach calls onCamera, where an
    // override may already ask for its parent.
    added->attach(map_);
    update();
}

void QGVItem::attach(QGVMap* map) {
    map_ = map;
    // Children are attached first, so their onCamera runs before this item's; a null map clears
    // the pointers without any camera call.
    for (const auto& child : children_) {
        child->attach(map);
    }
    if (map_ != nullptr) {
        onCamera(map_->getCamera());
    }
}

std::unique_ptr<QGVItem> QGVItem::removeItem(QGVItem* item) {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [item](const auto& child) { return child.get() == item; });
    if (found == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<QGVItem> removed = std::move(*found);
    children_.erase(found);
    if (map_ != nullptr) {
        map_->itemGone(removed.get());
    }
    removed->parent_ = nullptr;
    removed->attach(nullptr);
    update();
    return removed;
}

void QGVItem::deleteItems() {
    // Emptied before the items die, so that none of them is found while the
    // others are destroyed.
    std::vector<std::unique_ptr<QGVItem>> dying;
    dying.swap(children_);
    dying.clear();
    update();
}

QGVItem* QGVItem::getItem(int index) const {
    if (index < 0 || index >= countItems()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)].get();
}

void QGVItem::setFlag(QGV::ItemFlag flag, bool on) {
    QGV::ItemFlags flags = flags_;
    flags.setFlag(flag, on);
    // Going through setFlags means projOnFlags runs only when the flag really changes.
    setFlags(flags);
}

void QGVItem::setFlags(QGV::ItemFlags flags) {
    if (flags == flags_) {
        return;
    }
    flags_ = flags;
    projOnFlags();
    update();
}

void QGVItem::setOpacity(double opacity) {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    update();
}

double QGVItem::effectiveOpacity() const {
    // An opacity of 0.5 inside a parent of 0.5 gives 0.25.
    return parent_ != nullptr ? opacity_ * parent_->effectiveOpacity() : opacity_;
}

void QGVItem::setVisible(bool visible) {
    visible_ = visible;
    update();
}

void QGVItem::update() {
    if (map_ != nullptr) {
        map_->update();
    }
}

void QGVItem::paint(QPainter&, const QGVCameraState&) {}

void QGVItem::onCamera(const QGVCameraState&) {}

bool QGVItem::containsViewPoint(QPointF, const QGVCameraState&) const {
    return false;
}

void QGVItem::projOnMouseClick(const QPointF&) {}

QGVLayer::~QGVLayer() = default;
