// NoBorder3D: the frameless window that carries the globe over the server
// list. This is the part the core calls; the globe comes with the server choice.
#pragma once

#include <QWidget>

class SVG;

class NoBorder3D : public QWidget {
public:
    explicit NoBorder3D(QWidget* parent);
    ~NoBorder3D() override;

    void showAt(int x, int y, int width, int height);
    QWidget* globeZone() const { return globeZone_; }
    SVG* pointer() const { return pointer_; }

private:
    QWidget* globeZone_;
    SVG* pointer_;
};
