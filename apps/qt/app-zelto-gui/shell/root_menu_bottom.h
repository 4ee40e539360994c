// RootMenuBottom: the bar along the bottom of the main window, 1000 x 50.
//
// Left: the network button (a glyph for the network type) with a line about
// the network and two about the device; entering the button opens the main
// window's device and network panel. Right: a placemark, the address and a
// short label naming the location's source; entering the location button
// over them opens the location-source tooltip. While a test runs the network
// button loses its button look and entries are ignored.
//
// The engine event dispatch and the controller fill it; the main window
// forwards pointer entries by element name (hoverChanged). GUI thread only.
#pragma once

#include <QString>
#include <memory>

#include "shell/window_bar.h"

namespace shell {

// The network button's glyph for a network type: 2000 none, 2001 Wi-Fi,
// 2003 Ethernet, 2010 other; empty for a type without its own glyph (2002
// mobile and unknown types), which keeps the glyph shown.
QString networkGlyph(int networkType);

}  // namespace shell

class RootMenuBottom : public WindowBar {
    Q_OBJECT

public:
    // Without a main window or controller (the shots) the bar shows its
    // texts but opens no panel.
    RootMenuBottom(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~RootMenuBottom() override;

    // The glyph of the network type and the provider text; the technology
    // is not shown.
    void setNetworkInfo(int networkType, const QString& provider, const QString& technology);
    // "<hashtag> : <system>" (no " : " without a hashtag), then the kernel on
    // a second line.
    void setHardwareInfo(const QString& os, const QString& osVersion, const QString& kernel,
                         const QString& hashtag);
    // The address (elided to 2.5 times its label's width) and the source
    // label; shows the location button.
    void setLocationInfo(const QString& address, const QString& source);
    // The source label's text now.
    QString locationSource() const;
    // During a test the network glyph stands plain and dark on the bar.
    void setTestRunning(bool running);
    // The pointer entered the element of this name.
    void hoverChanged(const QString& name);

    bool testRunning() const { return testRunning_; }

private:
    struct Form;

    void buildForm();
    // Entries are ignored during a test, under the overlay and while the
    // globe window is open.
    bool ignoresEntries() const;
    bool serverChoiceOpen() const;

    std::unique_ptr<Form> form_;
    bool testRunning_ = false;
};
