// RootMenuTop: the bar across the top of the main window, 1000 x 80.
//
// The upper band (50 px, dark) holds the root-menu button, the page title,
// the product logo and the version. The root-menu button is also the test's
// stop button: the menu glyph (lime) outside tests, the stop glyph (red)
// during one; a click during a test cancels it, and outside a test the menu
// opens on pointer entry instead.
//
// The lower band (30 px) shows either the running test's subtitle with one
// progress icon per measured phase at its right end (download, upload,
// latency, browsing, streaming: lime while the phase runs, blue once its
// statistics arrived), or, on the history page, the four history tabs.
//
// The engine event dispatch reports every event code (showTestEvent) and the
// version; the main window switches the lower band with the pages and
// forwards pointer entries by element name (hoverChanged). GUI thread only.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <memory>

#include "engine/api/test_type.h"
#include "shell/window_bar.h"

namespace shell {

// The progress icons of a test type, as positions in the row down (0), up
// (1), latency (2), browsing (3), streaming (4): download, upload, latency,
// speed (0-2), browsing, streaming, full (all); any other type none.
QList<int> progressIconsOf(zelto::TestType testType);

// Where the progress row and its lime background go for `iconCount` icons of
// `iconSize` px: right edge at x 985, centred in the lower band, one pixel of
// lime around and between the icons.
QRect progressZoneGeometry(int iconCount, int iconSize);

}  // namespace shell

class RootMenuTop : public WindowBar {
    Q_OBJECT

public:
    // Without a main window or controller (the shots) the bar shows its
    // states but nothing it would ask of them happens.
    RootMenuTop(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~RootMenuTop() override;

    void setTitle(const QString& text);
    // An empty subtitle leaves the band on the page's light background.
    void setSubtitle(const QString& text);
    // `styleSheet`, when not empty, becomes the version label's style.
    void setVersionText(const QString& text, const QString& styleSheet);
    // "wait": menu glyph on lime; "stop": stop glyph, red on clear; any
    // other state (the bar uses "stopOver"): red on grey.
    void setMenuButtonState(const QString& state);
    void hideProgress();
    // Every progress icon back to dark on light, and the row shown.
    void resetProgressIcons();
    // The progress icons of a test type (shell::progressIconsOf), placed
    // at the right end of the lower band; leaves the history tabs.
    void setMode(zelto::TestType testType);
    // The icon and subtitle of one engine event; during a test also the
    // stop button and the running test's icons. 20000 (no event) clears the
    // subtitle and turns the button back to the menu.
    void showTestEvent(unsigned code);
    void showHistoryTabs(bool show);
    // Every history tab but the selected one to its plain look.
    void resetHistoryTabs();
    // The pointer entered the element of this name.
    void hoverChanged(const QString& name);

    // The last test type given to setMode (None at start).
    zelto::TestType mode() const { return mode_; }
    QString versionText() const;
    bool historyTabsShown() const;
    // Object name of the selected history tab; empty when none.
    const QString& selectedHistoryTab() const { return selectedHistoryTab_; }

public slots:
    // Select a history tab and show that history (the argument is unused).
    void clicFull(bool is);
    void clicSpeed(bool is);
    void clicBrowse(bool is);
    void clicStream(bool is);
    // Stops the running test; nothing outside a test.
    void cancel(bool is);

private:
    struct Form;
    struct HistoryTab;

    void buildForm();
    void selectHistoryTab(const HistoryTab& tab);
    void styleHistoryTab(const HistoryTab& tab, const QString& buttonStyle,
                         const QString& textStyle);
    const HistoryTab* historyTabNamed(const QString& buttonName) const;
    bool testsActive() const;
    // The history page exists and is not filling its list.
    bool historyPageReady() const;

    std::unique_ptr<Form> form_;
    QString selectedHistoryTab_;
    int progressIconSize_ = 24;
    qint64 lastCancelTime_ = 0;  // read from the bar's clock
    zelto::TestType mode_ = zelto::TestType::None;
};
