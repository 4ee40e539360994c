// The panels the overlay (FrontOfAll::showPanel) can show. The numbers are
// the ones the log has always written for a request.
#pragma once

#include <QString>

enum class OverlayMode : int {
    Closed = 0,            // closes the overlay; the text only names the caller
    MessageBox = 1,        // 600 x 270 box, glyph and cross; a click anywhere closes it
    PanelBelowTopBar = 2,  // product picture and cross below the top bar; other
                           // clicks are absorbed (the new-version offer)
    FullWindowError = 3,   // full-window screen with the glyph, no close control
    StartUpProgress = 4,   // full-window start-up screen with the pulsing bar
    Toast = 5,             // dark strip that slides up onto the bottom bar and leaves
    BusyLoader = 6,        // the loader alone over the white veil
    Consent = 7,           // the consent panel
    LiveViewMessage = 8,   // message over the live view of the browse or streaming page
};
