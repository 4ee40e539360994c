// Loader: the rotating loader. This is the part the core calls; its drawing
// comes with the shell.
#pragma once

#include <QColor>
#include <QWidget>

class Loader : public QWidget {
public:
    explicit Loader(QWidget* parent = nullptr);
    ~Loader() override;

    void start(const QColor& color);
    // With `hideView` the whole view is hidden, else only the spinning item.
    void stop(bool hideView = true);

    bool spinning() const { return spinning_; }
    QColor color() const { return color_; }

private:
    bool spinning_ = false;
    QColor color_;
};
