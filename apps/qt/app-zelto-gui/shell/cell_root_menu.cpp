/*
 * Builds a large menu cell from a button and, above it, a mouse-transparent zone with two labels,
 * so the labels draw the cell while the button takes the clicks. The constructor lays everything
 * out at form size. setCell then ties the cell to its menu entry, fills the labels and, for a
 * scale other than 1, moves the parts to the rectangles that enlargedCellParts computes from the
 * scale alone.
 */
#include "shell/cell_root_menu.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"

namespace shell {
namespace {

// The cell's form.
constexpr QSize kButtonSize{391, 61};
constexpr int kGlyphWidth = 50;
constexpr QSize kGlyphMaximum{50, 50};
constexpr int kTextMaximumHeight = 50;
constexpr int kGlyphPixelSize = 28;

}  // namespace

// Sizes are truncated to whole pixels, not rounded. At scale 1.5 the growth is 0.5, so dx is 2
// (from 2.5), dy is 7 (from 7.5) and the button is 91 high (from 91.5). The glyph label stays 50
// by 50 at (2, 7), the text starts at x 54 and the glyph is drawn at 42 px.
CellParts enlargedCellParts(double scale) {
    const double growth = scale - 1;
    const int dx = static_cast<int>(growth * 5);
    const int dy = static_cast<int>(growth * 15);
    const int buttonHeight =
        static_cast<int>(static_cast<float>(kButtonSize.height()) * static_cast<float>(scale));
    const int glyphWidth = std::min(static_cast<int>(kGlyphWidth * scale), kGlyphMaximum.width());

    CellParts parts;
    parts.button = QRect(0, 0, kButtonSize.width(), buttonHeight);
    parts.glyph = QRect(dx, dy, glyphWidth, std::min(buttonHeight, kGlyphMaximum.height()));
    // The glyph label ends at dx + glyphWidth; the second dx keeps a gap of the same size between
    // it and the text.
    parts.text = QRect(glyphWidth + 2 * dx, dy, kButtonSize.width() - glyphWidth,
                       std::min(buttonHeight, kTextMaximumHeight));
    parts.glyphPixelSize = static_cast<int>(scale * kGlyphPixelSize);
    return parts;
}

}  // namespace shell

CellRootMenu::CellRootMenu(QWidget* parent) : RootMenuCell(parent) {
    setObjectName("CellRootMenu");
    resize(391, 75);
    setMaximumHeight(75);
    setFont(QFont("Webdings", 20));
    setCursor(Qt::PointingHandCursor);
    setWindowTitle("Form");

    button_ = addButton("BUTTON_cellRootMenu", {0, 0, 391, 61});

    zone_ = new QWidget(this);
    zone_->setObjectName("ZONE_cellRootMenu");
    zone_->setGeometry(0, 0, 391, 55);
    zone_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    glyph_ = new QLabel(zone_);
    glyph_->setObjectName("LOGO_cellRootMenu");
    glyph_->setGeometry(0, 1, 50, 41);
    glyph_->setMinimumSize(50, 0);
    glyph_->setMaximumSize(50, 50);
    glyph_->setFont(QFont("Webdings", 25));
    glyph_->setFrameShape(QFrame::NoFrame);
    glyph_->setTextFormat(Qt::RichText);
    glyph_->setScaledContents(false);
    glyph_->setAlignment(Qt::AlignCenter);
    glyph_->setIndent(0);
    glyph_->setTextInteractionFlags(Qt::NoTextInteraction);

    text_ = new QLabel(zone_);
    text_->setObjectName("TXT_cellRootMenu");
    text_->setGeometry(50, 0, 341, 43);
    text_->setMaximumHeight(50);
    text_->setFont(QFont("Webdings", 10));
    text_->setFrameShadow(QFrame::Plain);
    // The format is fixed to rich text, so a literal < or & in a title must arrive escaped.
    text_->setTextFormat(Qt::RichText);
    text_->setScaledContents(false);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text_->setWordWrap(true);
    text_->setIndent(-1);
    text_->setTextInteractionFlags(Qt::NoTextInteraction);

    // The form's point sizes become the pixel sizes of the program's fonts.
    shell::AppFonts* fonts = shell::AppFonts::instance();
    shell::AppFonts::applyFont(text_, fonts->regular(), 0);
    shell::AppFonts::applyFont(glyph_, fonts->icons(), 0);
    // The button must lie under the zone for the labels to show. The zone's mouse transparency,
    // set below, extends to its child labels, so a click on the glyph or the text still lands on
    // the button.
    button_->lower();
    zone_->setStyleSheet(shell::styleTextWhite);
    zone_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

CellRootMenu::~CellRootMenu() = default;

void CellRootMenu::setCell(RootMenus* menu, int index, const QString& glyph, const QString& text,
                           float scale) {
    setChoice(menu, index);
    glyph_->setText(glyph);
    text_->setText(text);
    if (scale == 1.0f) {
        return;
    }
    // Placed from the form's sizes each time, so that refreshing the account
    // card again and again keeps it as it is.
    const shell::CellParts parts = shell::enlargedCellParts(scale);
    button_->setGeometry(parts.button);
    glyph_->setGeometry(parts.glyph);
    text_->setGeometry(parts.text);
    shell::AppFonts::applyFont(glyph_, shell::AppFonts::instance()->icons(), parts.glyphPixelSize);
}

void CellRootMenu::setAccountStyle() {
    button_->setStyleSheet(shell::styleButtonLight);
    zone_->setStyleSheet(shell::styleTextBlack);
    glyph_->setStyleSheet(shell::styleTextBlack);
    text_->setStyleSheet(shell::styleTextBlack);
    zone_->setAttribute(Qt::WA_TransparentForMouseEvents);
}
