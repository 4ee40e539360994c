/*
 * Lays out a fixed column of menu cells and turns a cell index into an opened page and a top-bar
 * title. The constructor builds the widgets and fills the icon and page lists before translate()
 * reads them to write the cells. Icons, titles and page names are parallel lists, so one index
 * serves all three. rootMenuSelected() keeps the choice in currentIndex_, which translate() uses
 * to reopen the page after a language change. Hovering runs apart from choosing: hoverChanged()
 * recognises cells by the object names that buildForm() gives them.
 */
#include "shell/root_menus.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/cell_root_menu.h"
#include "shell/cell_root_menu_short.h"
#include "shell/display_helpers.h"
#include "shell/form_child.h"
#include "shell/root_menu_top.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace {

// Titles and pages go by cell index modulo their count, so the signed-in
// account card (9) reads as the guest card (0).
constexpr int kRootMenuEntries = 9;

// Translation keys in the same order as pageNames_: entry 4, "StreamingTest", titles the page
// "stream". Reorder both lists together, and the icons with them.
const char* const kRootMenuTitleKeys[kRootMenuEntries] = {
    "Account", "FullTest",   "SpeedTest", "BrowseTest", "StreamingTest",
    "History", "Parameters", "About",     "Contact"};

}  // namespace

RootMenus::RootMenus(QWidget* parent, app::MainWindow* mainWindow, app::ApplicationController*)
    : QWidget(parent), mainWindow_(mainWindow) {
    // Has to come first: the geometry calls and translate() below use the widgets it creates.
    buildForm();
    // One entry more than the titles: 0 is the guest card's icon, 1 to 8 belong to the other
    // cells, and the last, 9, is shown while a user is signed in.
    icons_ = {"&#xe027;", "&#xe010;", "&#xe015;", "&#xe002;", "&#xe016;",
              "&#xe00b;", "&#xe013;", "&#xe00c;", "&#xe048;", "&#xe018;"};
    pageNames_ = {"account", "full",       "speed", "browse", "stream",
                  "history", "parameters", "infos", "contact"};
    // Replaces the provisional geometry from buildForm(). The cell zone covers y 0 to 300, one
    // pixel into the dark background that starts at 300.
    cellsZone_->setGeometry(0, 0, 270, 301);
    backgroundBottom_->setGeometry(0, 300, 270, 280);
    backgroundTop_->setGeometry(0, 0, 270, 300);
    backgroundBottom_->setStyleSheet(shell::styleBackgroundDark);
    backgroundTop_->setStyleSheet(shell::styleBackgroundWhite);
    // Needs icons_ filled, since it indexes the list directly. currentIndex_ is still -1 here, so
    // no page is opened yet.
    translate();
    if (mainWindow_ != nullptr) {
        connect(mainWindow_, &app::MainWindow::updateLanguage, this, &RootMenus::translate);
    }
}

RootMenus::~RootMenus() = default;

void RootMenus::buildForm() {
    setObjectName("RootMenus");
    resize(270, 580);
    setFont(QFont("Webdings", 20));
    setCursor(Qt::ArrowCursor);
    setWindowTitle("Form");

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* all = shell::formChild<QWidget>(this, "ZONE_menu_all");
    all->setMinimumSize(270, 0);
    all->setMaximumSize(270, QWIDGETSIZE_MAX);
    outer->addWidget(all);

    // Both backgrounds are created before the cell zone, their sibling, so the cells are stacked
    // above them.
    backgroundTop_ = shell::formChild<QWidget>(all, "ZONE_bckgrd_top");
    backgroundTop_->setGeometry(0, 1, 270, 361);
    backgroundTop_->setFixedWidth(270);
    backgroundBottom_ = shell::formChild<QWidget>(all, "ZONE_bckgrd_bottom");
    backgroundBottom_->setGeometry(0, 360, 270, 221);
    backgroundBottom_->setFixedWidth(270);

    cellsZone_ = shell::formChild<QWidget>(all, "ZONE_cellsRootMenu");
    cellsZone_->setGeometry(0, 1, 270, 361);
    cellsZone_->setFixedWidth(270);
    cellsZone_->setFont(font());
    auto* column = new QVBoxLayout(cellsZone_);
    column->setObjectName("verticalLayout");
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);

    const QSizePolicy cellPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    // The stretch factors add up to 3 + 5 x 2 + 2 = 15 with the bottom row, so the account card
    // gets 3/15 of the free height and each other row 2/15, as far as their size limits allow.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        auto* cell = new CellRootMenu(cellsZone_);
        // hoverChanged() compares against these exact names, so a renamed cell would no longer
        // react to the pointer.
        cell->setObjectName(QStringLiteral("CELL_menu_%1").arg(i));
        cell->setMaximumSize(QWIDGETSIZE_MAX, i == 0 ? 75 : 50);
        cell->setSizePolicy(cellPolicy);
        column->addWidget(cell, i == 0 ? 3 : 2);
        cells_[i] = cell;
    }

    QWidget* bottomRow = shell::formChild<QWidget>(cellsZone_, "ZONE_cellsRootMenuBottom");
    bottomRow->setMaximumSize(QWIDGETSIZE_MAX, 50);
    bottomRow->setSizePolicy(cellPolicy);
    auto* row = new QHBoxLayout(bottomRow);
    row->setObjectName("horizontalLayout");
    row->setSpacing(1);
    row->setContentsMargins(0, 0, 0, 0);
    for (std::size_t j = 0; j < shortCells_.size(); ++j) {
        auto* cell = new CellRootMenuShort(bottomRow);
        cell->setObjectName(QStringLiteral("CELL_menu_B%1").arg(j));
        cell->setFont(font());
        row->addWidget(cell);
        shortCells_[j] = cell;
    }
    column->addWidget(bottomRow, 2);
}

// Choosing -----------------------------------------------------------------------

void RootMenus::rootMenuSelected(int cellIndex) {
    // Done before the index is checked, so the transition is hidden even when there turns out to
    // be nothing to open.
    if (mainWindow_ != nullptr) {
        mainWindow_->hideTransition();
    }
    const int index = cellIndex == -1 ? currentIndex_ : cellIndex;
    if (index == -1) {
        return;
    }
    // Keeps the raw index: after a click on the signed-in card it is 9, not 0.
    currentIndex_ = index;
    if (mainWindow_ != nullptr) {
        // The modulo folds 9 back to 0, so the signed-in card opens "account"; 0 to 8 stay as they
        // are.
        mainWindow_->openMenuPage(pageNames_.value(index % kRootMenuEntries));
    }
    if (RootMenuTop* topBar = app::windowObjects().topBar) {
        topBar->setTitle(titles_.value(index % kRootMenuEntries));
    }
}

void RootMenus::selectByName(const QString& name) {
    // A position in pageNames_ is also a cell index, so it can be passed on as it is. "account"
    // gives 0, also while a user is signed in.
    const qsizetype position = pageNames_.indexOf(name);
    if (position >= 0) {
        rootMenuSelected(static_cast<int>(position));
    }
}

// Texts --------------------------------------------------------------------------

void RootMenus::translate() {
    // Without this, each language change would append nine more titles behind the old ones, and
    // the lookups would keep finding the old language.
    titles_.clear();
    for (const char* key : kRootMenuTitleKeys) {
        titles_.append(shell::htmlToPlainText(shell::translatedKey(mainWindow_, key)));
    }
    // Starts at 1 because cell 0 has two forms and is written by refreshAccountCell().
    for (int i = 1; i < static_cast<int>(cells_.size()); ++i) {
        cells_[static_cast<std::size_t>(i)]->setCell(
            this, i, icons_[i], "<font size='5'>" + titles_[i] + "</font>", 1.0f);
    }
    // Small cell j has menu index 6 + j and gets an icon without a caption; its title is used for
    // the top bar.
    for (int j = 0; j < static_cast<int>(shortCells_.size()); ++j) {
        shortCells_[static_cast<std::size_t>(j)]->setCell(this, 6 + j, icons_[6 + j], QString());
    }
    // Has to follow the title loop, as the guest card shows titles_ entry 0.
    refreshAccountCell();
    if (mainWindow_ != nullptr) {
        mainWindow_->hideTransition();
    }
    if (currentIndex_ != -1) {
        if (mainWindow_ != nullptr) {
            mainWindow_->openMenuPage(pageNames_.value(currentIndex_ % kRootMenuEntries));
        }
        if (RootMenuTop* topBar = app::windowObjects().topBar) {
            topBar->setTitle(titles_.value(currentIndex_ % kRootMenuEntries));
        }
    }
}

void RootMenus::setUser(const QString& name, int testsCount, int testsHereCount) {
    // The card is drawn from these members, so they are set before the refresh.
    userName_ = name;
    testsCount_ = testsCount;
    testsHereCount_ = testsHereCount;
    refreshAccountCell();
}

void RootMenus::refreshAccountCell() {
    CellRootMenu* card = cells_[0];
    card->setAccountStyle();
    const auto text = [this](const char* key) {
        return shell::htmlToPlainText(shell::translatedKey(mainWindow_, key));
    };
    // Puts the number into the translated text before the markup is removed: "%1" with n = 12
    // becomes "12".
    const auto count = [](const QString& translated, int n) {
        return shell::htmlToPlainText(QString(translated).replace("%1", QString::number(n)));
    };
    const QString lime = shell::colorLime.name();

    if (userName_.isEmpty()) {
        const QString guest = "<p margin='0'><font size='4'><b>" + titles_.value(0) +
                              "</b></font><br/><font size='3'>" + text("CreateMineTitle") +
                              "</font>&nbsp;<font size='3' color='" + lime + "'>" +
                              text("Free").toUpper() + "</font><br/><font size='3'><u>" +
                              text("WhyTitle") + "</u></font></p>";
        // Passes index 0, while the signed-in card below passes 9; this is how a later choice
        // tells the two forms apart.
        card->setCell(this, 0, icons_[0], guest, 1.5f);
        return;
    }
    // The name is escaped because the card text is markup; a "<" in it has to show as a character.
    // A count of exactly 1 picks the singular key, so 0 takes the plural.
    const QString user =
        "<p margin='0'><font size='4' color='" + lime + "'>" + userName_.toHtmlEscaped() +
        "</font><br/><font size='4'><b>" +
        count(shell::translatedKey(mainWindow_, testsCount_ == 1 ? "CardTest_%1" : "CardTests_%1"),
              testsCount_) +
        "</b></font><br/><font size='3'>" +
        count(shell::translatedKey(mainWindow_,
                                   testsHereCount_ == 1 ? "LoginTestHere_%1" : "LoginTestsHere_%1"),
              testsHereCount_) +
        "</font></p>";
    card->setCell(this, 9, icons_.last(), user, 1.5f);
}

// Looks --------------------------------------------------------------------------

void RootMenus::resetStyles() {
    shortCells_[0]->setStyleSheet(shell::styleBlueBlock);
    shortCells_[1]->setStyleSheet(shell::styleOrangeBlock);
    shortCells_[2]->setStyleSheet(shell::styleLimeBlock);
    // Skips the account card, which hoverChanged() does not recolour either.
    for (std::size_t i = 1; i < cells_.size(); ++i) {
        cells_[i]->setStyleSheet(shell::styleDarkBlock);
    }
}

void RootMenus::hoverChanged(const QString& name, QWidget* object) {
    static const QStringList kLargeCells = {"CELL_menu_0", "CELL_menu_1", "CELL_menu_2",
                                            "CELL_menu_3", "CELL_menu_4", "CELL_menu_5"};
    static const QStringList kSmallCells = {"CELL_menu_B0", "CELL_menu_B1", "CELL_menu_B2"};
    const bool background = name == "ZONE_bckgrd_bottom";
    // Unknown names leave hoveredName_ as it was, so coming back to the same cell from such an
    // object changes nothing.
    if (!kLargeCells.contains(name) && !kSmallCells.contains(name) && !background) {
        return;
    }
    // A repeated entry into the same cell is ignored, which keeps the cursor calls below to one
    // round per change.
    if (name != hoveredName_) {
        resetStyles();
        if (!background) {
            if (object != nullptr && kSmallCells.contains(name)) {
                object->setStyleSheet(shell::styleDarkBlock);
            } else if (object != nullptr && name != "CELL_menu_0") {
                object->setStyleSheet(shell::styleDarkGreyBlock);
            }
            // The pointing hand stays over the cells until the pointer
            // reaches the dark zone below them.
            QGuiApplication::restoreOverrideCursor();
            QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    hoveredName_ = name;
}
