// CompactListServer: up to ten pool cells of the globe cluster under the
// cursor, floating over the globe window with a speech-bubble pointer.
#pragma once

#include <QPoint>
#include <QWidget>

class QVBoxLayout;

namespace app {
class MainWindow;
}

class CompactListServer : public QWidget {
    Q_OBJECT

public:
    // host: the zone the list lives in; the list shows, hides and moves that
    // zone rather than itself.
    CompactListServer(QWidget* host, app::MainWindow* mainWindow);
    ~CompactListServer() override;

    void addCell(QWidget* cell);
    void clear();
    // Sizes the host, the list and its zone for n rows of 33 pixels.
    void setRows(int n);
    // Places the list above the point (x, y) of the anchor, centred on x but
    // kept within the anchor's width, and the pointer under it.
    void placeAt(QWidget* anchor, QPoint point);
    void setShown(bool shown);

    QWidget* host() const { return host_; }
    QWidget* zone() const { return zone_; }

protected:
    void leaveEvent(QEvent* event) override;

private:
    QWidget* zone_;
    QVBoxLayout* layout_;
    QWidget* host_;
    app::MainWindow* mainWindow_;
};
