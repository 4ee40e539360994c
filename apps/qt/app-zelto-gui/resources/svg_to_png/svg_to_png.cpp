// svg_to_png <source.svg> <picture.png> <width> <height>: renders an SVG
// drawing of ours into a PNG picture of the given size at build time, with a
// transparent background and the drawing stretched to the whole picture.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: svg_to_png <source.svg> <picture.png> <width> <height>\n");
        return 2;
    }
    bool widthOk = false;
    bool heightOk = false;
    const QSize size(arguments[3].toInt(&widthOk), arguments[4].toInt(&heightOk));
    if (!widthOk || !heightOk || size.isEmpty()) {
        std::fprintf(stderr, "svg_to_png: bad size %s x %s\n", qPrintable(arguments[3]),
                     qPrintable(arguments[4]));
        return 2;
    }
    QSvgRenderer renderer(arguments[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svg_to_png: cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    if (!picture.save(arguments[2], "PNG")) {
        std::fprintf(stderr, "svg_to_png: cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
