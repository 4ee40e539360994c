#include "account/globe_window.h"

#include "shell/svg_view.h"

NoBorder3D::NoBorder3D(QWidget* parent)
    : QWidget(parent), globeZone_(new QWidget(this)), pointer_(new SVG(this)) {
    setObjectName("NoBorder3DWindow");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

NoBorder3D::~NoBorder3D() = default;

void NoBorder3D::showAt(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    globeZone_->setGeometry(0, 0, width, height);
    show();
}
