/*
 * Turns overlay modes, page flags and byte counts into rectangles, positions and text. The
 * functions keep no state, so each result depends on the arguments alone.
 */
#include "shell/front_of_all_layout.h"

#include <algorithm>

namespace shell {

bool replacesOpenPanel(OverlayMode openMode) {
    return openMode == OverlayMode::StartUpProgress || openMode == OverlayMode::BusyLoader ||
           openMode == OverlayMode::LiveViewMessage;
}

QRect panelBackgroundRect(OverlayMode mode) {
    switch (mode) {
        case OverlayMode::FullWindowError:
        case OverlayMode::Consent:
            return {0, 0, 1000, 680};
        case OverlayMode::PanelBelowTopBar:
            return {0, kOverlayTopBarHeight, 1000, 680 - kOverlayTopBarHeight};
        case OverlayMode::Toast:
            return {100, 0, 800, kToastHeight};
        default:
            return {200, 180, 600, 270};
    }
}

QRect liveViewZone(bool streamingPage, bool browsePage) {
    if (streamingPage) {
        return {16, 126, 609, 342};
    }
    if (browsePage) {
        return {15, 125, 610, 355};
    }
    return {0, 0, 0, 0};
}

// Halves are truncated separately: a 609 x 342 zone with a 146 px square logo gives 304 - 73 = 231
// and 171 - 73 = 98.
QPoint liveViewLogoPosition(QSize zone, QSize logo) {
    return {zone.width() / 2 - logo.width() / 2, zone.height() / 2 - logo.height() / 2};
}

QRect liveViewMessageRect(QSize zone, QSize logo) {
    return {0, zone.height() / 2 + logo.height() / 2, zone.width(), 50};
}

float downloadFraction(qlonglong received, qlonglong total) {
    if (total <= 0) {
        return 0.0f;
    }
    // Converted before dividing, since integer division would give 0 until the download is
    // complete.
    return std::clamp(static_cast<float>(received) / static_cast<float>(total), 0.0f, 1.0f);
}

QString downloadSizesText(qlonglong received, qlonglong total, const QString& unit) {
    constexpr qlonglong kMiB = 1048576;
    // 1,572,864 received bytes read as 1, and an unknown total of -1 reads as 0.
    return QString::number(received / kMiB) + " / " + QString::number(total / kMiB) + " " + unit;
}

}  // namespace shell
