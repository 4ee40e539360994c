#include "shell/svg_view.h"

SVG::SVG(QWidget* parent) : QWidget(parent) {}

SVG::~SVG() = default;

void SVG::load(const QString& name, const QStringList& find, const QStringList& replace,
               bool keepProportions) {
    record.add("load", {name, find.join(','), replace.join(','), boolText(keepProportions)});
}
