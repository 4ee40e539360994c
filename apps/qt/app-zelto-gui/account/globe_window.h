// NoBorder3D: the frameless window that carries the globe over the server
// choice page, with a short description, the host-a-server button and the
// compact list of the pools under the cursor.
#pragma once

#include <QWidget>

class CompactListServer;
class QFrame;
class QLabel;
class QPushButton;
class SVG;

namespace app {
class MainWindow;
}

class NoBorder3D : public QWidget {
    Q_OBJECT

public:
    // parent: the main window (it also translates the texts).
    explicit NoBorder3D(QWidget* parent);
    ~NoBorder3D() override;

    void showAt(int x, int y, int width, int height);
    // The globe's parent.
    QWidget* globeZone() const;
    // The speech-bubble pointer under the compact list.
    SVG* bubbleLabel() const { return pointer_; }
    SVG* pointer() const { return pointer_; }
    CompactListServer* compactList() const { return compactList_; }

public slots:
    void getFAI(bool is);

private:
    CompactListServer* compactList_ = nullptr;
    QFrame* frame3D_ = nullptr;
    QWidget* zone3D_ = nullptr;
    QWidget* descZone_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subTitle_ = nullptr;
    QLabel* faiText_ = nullptr;
    QPushButton* faiButton_ = nullptr;
    QWidget* compactZone_ = nullptr;
    SVG* pointer_ = nullptr;
    app::MainWindow* mainWindow_ = nullptr;
};
