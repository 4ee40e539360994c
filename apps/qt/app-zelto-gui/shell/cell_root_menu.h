// CellRootMenu: one large cell of the root menu (the account card, the four
// tests, the history): an icon-font glyph and a rich-text title over the
// cell's button (RootMenuCell).
#pragma once

#include <QRect>
#include <QString>

#include "shell/root_menu_cell.h"

class QLabel;
class QPushButton;
class RootMenus;

namespace shell {

// Where the parts of a large cell go when it is enlarged by `scale` from its
// form (button 391 x 61, glyph label 50 wide): the button grows in height,
// the glyph label moves by (5, 15) times the growth and the text follows it;
// both labels stay within their form limits (glyph 50 x 50, text 50 high).
// The glyph is drawn at 28 px times the scale.
struct CellParts {
    QRect button;
    QRect glyph;
    QRect text;
    int glyphPixelSize = 0;
};
CellParts enlargedCellParts(double scale);

}  // namespace shell

class CellRootMenu : public RootMenuCell {
    Q_OBJECT

public:
    explicit CellRootMenu(QWidget* parent);
    ~CellRootMenu() override;

    // Shows `glyph` and `text` (rich text) for the cell `index` of `menu`;
    // a scale other than 1 enlarges the cell (shell::enlargedCellParts).
    void setCell(RootMenus* menu, int index, const QString& glyph, const QString& text,
                 float scale);
    // The account card's look: dark text on a light button.
    void setAccountStyle();

private:
    QWidget* zone_;
    QLabel* glyph_;
    QLabel* text_;
    QPushButton* button_;
};
