// The overlay's placement and text arithmetic, as pure functions: where each
// mode puts the panel, where the message over a live view goes, and how the
// installer download's progress reads.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include "shell/overlay_mode.h"

namespace shell {

// The overlay's height rests on the bottom bar: a toast is this high and
// slides up to 630 - toastHeight.
inline constexpr int kToastHeight = 150;
// The dark band of the top bar; the new-version panel starts below it.
inline constexpr int kOverlayTopBarHeight = 50;

// A new panel request replaces the open one only over the start-up
// progress, the busy loader and the live-view message.
bool replacesOpenPanel(OverlayMode openMode);

// ZONE_background of a panel: the whole window (full-window error, consent),
// below the top bar, the toast's strip, else the 600 x 270 box.
QRect panelBackgroundRect(OverlayMode mode);

// The live view a live-view message covers: the streaming page's when that
// page exists, else the browse page's, else nothing.
QRect liveViewZone(bool streamingPage, bool browsePage);
// Inside a live view of `zone` size: the glyph of `logo` size in its middle,
// and the 50 px message line right below the glyph.
QPoint liveViewLogoPosition(QSize zone, QSize logo);
QRect liveViewMessageRect(QSize zone, QSize logo);

// The part of an installer download received, in single precision and held
// to 0..1; 0 while the total is not known (Qt reports -1 then).
float downloadFraction(qlonglong received, qlonglong total);
// "<received> / <total> <unit>": each count in whole MiB (1,048,576 bytes,
// truncated toward zero).
QString downloadSizesText(qlonglong received, qlonglong total, const QString& unit);

}  // namespace shell
