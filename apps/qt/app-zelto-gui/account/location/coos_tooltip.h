// CoosTooltip: the card above the bottom bar that says where the location
// attached to measurements comes from ("GeoIp": the automatic location,
// "Human": the user's point, anything else: the device's positioning) and
// whose button opens the location choice page. The main window builds one in
// its zone "ZONE_coosTooltip" and shows or hides the zone; the card sizes
// itself and the zone to its text, so its bottom edge meets the bar. GUI
// thread only.
#pragma once

#include <QString>
#include <memory>

#include "account/location/coos_tooltip_form.h"
#include "shell/widget_with_mouse.h"

class QLabel;

namespace app {
class MainWindow;
}

class CoosTooltip : public QWidgetWithMouse {
    Q_OBJECT

public:
    CoosTooltip(QWidget* zone, app::MainWindow* mainWindow);
    ~CoosTooltip() override;

    void setSource(const QString& source);
    const QString& source() const { return source_; }
    const Ui_CoosTooltip& form() const { return *form_; }

    void mouseEnter(QString name) override;
    void mouseLeave(QString name) override;
    void mouseClick(QString name) override;

    // Shows `text` in `label` and returns the height the text takes there,
    // wrapped to the label's width.
    static int setTextAndMeasure(QLabel* label, const QString& text);

public slots:
    void translate();

private:
    std::unique_ptr<Ui_CoosTooltip> form_;
    app::MainWindow* mainWindow_;
    QWidget* zone_;
    QString source_;
    QString lastHovered_;
};
