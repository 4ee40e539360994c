// QGVItem: what a map draws. Items form a tree under the map's root item;
// each owns its children and is drawn before them, children in the order
// they were added (the last one on top). QGVLayer is an item that only
// groups others.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

#include "account/map/qgv.h"

class QGVCameraState;
class QGVMap;
class QPainter;

class QGVItem : public QObject {
    Q_OBJECT

public:
    QGVItem();
    ~QGVItem() override;

    QGVItem* getParent() const { return parent_; }
    // The map this item is drawn on; none until its tree is added to one.
    QGVMap* getMap() const { return map_; }

    // Takes `item` as the last (topmost) child and returns it.
    template <typename Item>
    Item* addItem(std::unique_ptr<Item> item) {
        Item* added = item.get();
        adopt(std::unique_ptr<QGVItem>(std::move(item)));
        return added;
    }
    // Hands `item` back to the caller; null when it is not a child.
    std::unique_ptr<QGVItem> removeItem(QGVItem* item);
    void deleteItems();
    int countItems() const { return static_cast<int>(children_.size()); }
    // The child at `index`, none out of range.
    QGVItem* getItem(int index) const;

    void setFlag(QGV::ItemFlag flag, bool on = true);
    void setFlags(QGV::ItemFlags flags);
    bool isFlag(QGV::ItemFlag flag) const { return flags_.testFlag(flag); }
    QGV::ItemFlags getFlags() const { return flags_; }

    void setOpacity(double opacity);
    double getOpacity() const { return opacity_; }
    // The opacity times its parents'.
    double effectiveOpacity() const;
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Asks the map to draw again.
    void update();

    // Called by the map: drawing in view pixels, the camera having moved
    // (also when the item joins a map), and the hit test in view pixels.
    virtual void paint(QPainter& painter, const QGVCameraState& camera);
    virtual void onCamera(const QGVCameraState& camera);
    virtual bool containsViewPoint(QPointF viewPos, const QGVCameraState& camera) const;

    // The item's own drawing transform, in pixels of its picture from its
    // top-left corner; identity by default.
    virtual QTransform projTransform() const { return {}; }
    // The flags changed (the map's highlight among them).
    virtual void projOnFlags() {}
    // A left-button press at `projPos` (projected metres) on a clickable item.
    virtual void projOnMouseClick(const QPointF& projPos);

private:
    friend class QGVMap;
    void adopt(std::unique_ptr<QGVItem> item);
    void attach(QGVMap* map);

    QGVItem* parent_ = nullptr;
    QGVMap* map_ = nullptr;
    std::vector<std::unique_ptr<QGVItem>> children_;
    QGV::ItemFlags flags_;
    double opacity_ = 1.0;
    bool visible_ = true;
};

class QGVLayer : public QGVItem {
    Q_OBJECT

public:
    QGVLayer() = default;
    ~QGVLayer() override;

    void setName(const QString& name) { name_ = name; }
    QString getName() const { return name_; }

private:
    QString name_;
};
