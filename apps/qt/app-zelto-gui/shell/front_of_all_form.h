// The overlay's form, laid on the container the main window gives it
// (ZONE_FrontOfAll, made 1000 x 680). Bottom to top inside the container:
// ZONE_alpha (the white veil), ZONE_background (the panel, styled per
// mode), ZONE_encapsuler (holds the consent panel), ZONE_frontOfAll (the
// panel's content). Inside ZONE_frontOfAll, bottom to top: BUTTON_noInteract,
// BUTTON_X_frontOfAll, LOADER_frontOfAll, TXT_frontOfAll,
// TXT_frontOfAll_pourc, HLOADER_frontOfAll, BUTTON_continue, then
// LOGO_frontOfAll and PICT_frontOfAll raised above them (the glyph and the
// product picture share one square; a panel shows one of them).
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>

class Loader;
class ProgressBar;

namespace shell {

struct FrontOfAllForm {
    QWidget* alpha = nullptr;           // ZONE_alpha
    QFrame* background = nullptr;       // ZONE_background
    QWidget* encapsuler = nullptr;      // ZONE_encapsuler
    QWidget* zone = nullptr;            // ZONE_frontOfAll
    QPushButton* noInteract = nullptr;  // BUTTON_noInteract: absorbs clicks on the overlay
    QPushButton* cross = nullptr;       // BUTTON_X_frontOfAll: the close cross
    Loader* loader = nullptr;           // LOADER_frontOfAll
    QLabel* logo = nullptr;             // LOGO_frontOfAll: the message glyph
    QLabel* picture = nullptr;          // PICT_frontOfAll: the product picture
    QLabel* message = nullptr;          // TXT_frontOfAll
    QLabel* percentage = nullptr;       // TXT_frontOfAll_pourc: the download's sizes
    ProgressBar* bar = nullptr;         // HLOADER_frontOfAll
    QPushButton* action = nullptr;      // BUTTON_continue: the action button
};

// Builds the form with its fonts, styles and the bar's colours; names the
// container "FrontOfAll" only when it has no name.
FrontOfAllForm setUpFrontOfAllForm(QWidget* container);

}  // namespace shell
