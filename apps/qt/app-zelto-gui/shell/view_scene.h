// The scene of one of the program's own views: a handful of items, some of
// them moved at every frame of an animation.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QString>

namespace shell {

// Gives `view` a scene of its own, named `namePrefix` and the name of the
// view's parent. The scene keeps no spatial index: it would be rebuilt for
// each move of an item and never pay back in look-ups.
inline QGraphicsScene* ownScene(QGraphicsView& view, const QString& namePrefix) {
    auto* scene = new QGraphicsScene(&view);
    const QWidget* parent = view.parentWidget();
    scene->setObjectName(namePrefix + (parent ? parent->objectName() : QString()));
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    view.setScene(scene);
    return scene;
}

}  // namespace shell
