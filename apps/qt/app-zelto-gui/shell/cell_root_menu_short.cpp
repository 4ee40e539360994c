/*
 * Builds a small menu cell as a button with one glyph label laid over it; setCell ties it to its
 * menu entry and sets the glyph, with no scaling.
 */
#include "shell/cell_root_menu_short.h"

#include <QLabel>

#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"

CellRootMenuShort::CellRootMenuShort(QWidget* parent) : RootMenuCell(parent) {
    setObjectName("CellRootMenuShort");
    resize(100, 47);
    setFont(QFont("Webdings"));
    setWindowTitle("Form");

    addButton("BUTTON_cellRootMenuShort", {0, 0, 100, 47});

    glyph_ = new QLabel(this);
    glyph_->setObjectName("LOGO_cellRootMenuShort");
    glyph_->setGeometry(0, 0, 91, 41);
    glyph_->setFont(QFont("Webdings", 28));
    glyph_->setTextFormat(Qt::RichText);
    glyph_->setAlignment(Qt::AlignCenter);
    glyph_->setTextInteractionFlags(Qt::NoTextInteraction);

    // The number 28 set above in points is handed on as the new size. pointSizeF gives -1 for a
    // font sized in pixels, and the font is then left alone.
    const double formSize = glyph_->font().pointSizeF();
    if (formSize > 0) {
        shell::AppFonts::applyFont(glyph_, shell::AppFonts::instance()->icons(), formSize);
    }
    glyph_->setStyleSheet(shell::styleTextWhite);
    // Without this the label would take the clicks meant for the button under it.
    glyph_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

CellRootMenuShort::~CellRootMenuShort() = default;

void CellRootMenuShort::setCell(RootMenus* menu, int index, const QString& glyph, const QString&) {
    setChoice(menu, index);
    glyph_->setText(glyph);
}
