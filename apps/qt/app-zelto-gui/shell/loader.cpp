#include "shell/loader.h"

Loader::Loader(QWidget* parent) : QWidget(parent) {}

Loader::~Loader() = default;

void Loader::start(const QColor& color) {
    color_ = color;
    spinning_ = true;
    show();
}

void Loader::stop(bool hideView) {
    spinning_ = false;
    if (hideView) {
        hide();
    }
}
