// Ready-made style-sheet texts for QWidget::setStyleSheet, built once from
// the palette (palette.h) so that switching a widget between two looks never
// formats a colour again. Colours are written as "rgb(r,g,b)" or, where
// marked, "rgba(r,g,b,0.85)"; the blank runs inside some texts are kept as
// they are (the style-sheet parser ignores them).
//
// They are built during static initialisation: read them from code that runs
// after main starts, not from another file's static initialiser.
#pragma once

#include <QString>

namespace shell {

// Single properties and blocks (backgrounds, text colours, borders).
extern const QString styleBackdropDim;
extern const QString styleBackgroundVeil;
extern const QString styleTextBlack;
extern const QString styleBackgroundDark;
extern const QString styleDarkBlock;
extern const QString styleBlueBlock;
extern const QString styleBorderBlue;
extern const QString styleOutlineBlue;
extern const QString styleLightBoxBlue;
extern const QString styleTextBlue;
extern const QString styleTextDark;
extern const QString styleTextRed;
extern const QString styleTextGreen;
extern const QString styleBackgroundLime;
extern const QString styleLimeBlock;
extern const QString styleLightGreyBoxLime;
extern const QString styleWhiteBoxLime;
extern const QString styleTextBrightGreen;
extern const QString styleBackgroundLightGrey;
extern const QString stylePaleBlueBlock;
extern const QString styleDarkGreyBlock;
extern const QString styleTextGrey;
extern const QString styleTextLime;
extern const QString styleTransparent;
extern const QString styleRedOnClear;
extern const QString styleRedOnGrey;
extern const QString styleOrangeBlock;
extern const QString styleTextOrange;
extern const QString styleBackgroundWhite;
extern const QString styleLightBoxWhiteFrame;
extern const QString styleTextWhite;
extern const QString styleBackgroundLight;
extern const QString styleLightBlockBlue;
extern const QString styleLightBlock;
extern const QString styleLightBlockLime;
extern const QString styleTextLight;

// Push buttons and tabs.
extern const QString styleButtonVeil;
extern const QString styleButtonDark;
extern const QString styleButtonBlue;
extern const QString styleButtonRed;
extern const QString styleButtonLime;
extern const QString styleButtonInactive;
extern const QString styleButtonLimeOutline;
extern const QString styleButtonLimeSelected;
extern const QString styleButtonLightRounded;
extern const QString styleButtonLink;
extern const QString styleButtonLight;
extern const QString styleButtonRound;
extern const QString styleTabLightGrey;
extern const QString styleTabPaleBlue;
extern const QString styleTabLime;
extern const QString styleButtonShare;

// Combo boxes, line edits, frames, lists and radio buttons.
extern const QString styleComboDark;
extern const QString styleComboLime;
extern const QString styleEditNormal;
extern const QString styleEditError;
extern const QString styleEditLime;
extern const QString styleFrameDark;
// The server and history lists: transparent items and a thin grey scroll bar.
extern const QString styleListTransparent;
// The settings page's radio buttons; "_%1_" stands for the spacing in pixels
// and is replaced by the page before use.
extern const QString styleRadioSettings;

}  // namespace shell
