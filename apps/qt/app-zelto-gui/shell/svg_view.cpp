#include "shell/svg_view.h"

#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>

namespace shell {

QString replacePairs(QString text, const QStringList& finds, const QStringList& replacements) {
    const qsizetype pairs = std::min(finds.size(), replacements.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        text.replace(finds[i], replacements[i], Qt::CaseSensitive);
    }
    return text;
}

std::pair<double, double> svgScale(QSizeF view, QSizeF item, bool keepProportions) {
    const double x = item.width() > 0 ? view.width() / item.width() : 1.0;
    const double y = item.height() > 0 ? view.height() / item.height() : 1.0;
    if (!keepProportions) {
        return {x, y};
    }
    const double both = std::min(x, y);
    return {both, both};
}

}  // namespace shell

SVG::SVG(QWidget* parent) : QGraphicsView(parent), scene_(new QGraphicsScene(this)) {
    scene_->setObjectName(QStringLiteral("SVG_") + (parent ? parent->objectName() : QString()));
    setScene(scene_);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QGraphicsView { border-style: none; background: transparent;}"));
}

SVG::~SVG() = default;

void SVG::load(const QString& name, const QStringList& finds, const QStringList& replacements,
               bool keepProportions) {
    const QString path = QStringLiteral(":/src/") + name + QStringLiteral(".svg");
    QGraphicsSvgItem* item = nullptr;
    if (!finds.isEmpty()) {
        QString source;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            source = QString::fromUtf8(file.readAll());
        }
        item = new QGraphicsSvgItem;
        // The item owns the renderer it draws with.
        auto* renderer =
            new QSvgRenderer(shell::replacePairs(source, finds, replacements).toUtf8(), item);
        item->setSharedRenderer(renderer);
    } else {
        item = new QGraphicsSvgItem(path);
    }

    const QSizeF view = size();
    const auto [sx, sy] = shell::svgScale(view, item->boundingRect().size(), keepProportions);
    scene_->setSceneRect(0, 0, view.width(), view.height());
    if (keepProportions) {
        item->setScale(sx);
    } else {
        item->setTransform(QTransform::fromScale(sx, sy));
    }

    scene_->clear();
    scene_->addItem(item);
    item_ = item;
    show();
}
