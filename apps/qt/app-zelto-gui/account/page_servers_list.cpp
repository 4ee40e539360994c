/*
 * Runs the page where a server is chosen from a list of pools, with a filter above it and a globe
 * to its left. Pools arrive through setPools, and fillList turns them into rows, of which only the
 * first ones get a cell widget straight away. Scrolling and filtering build further cells through
 * buildCell, and rowBuilt records which rows have one. Hovering goes through scheduleRing and a
 * timer to the globe, which reports back through showCompactList. showChoice creates or reuses the
 * globe, while stop empties the list and halts both timers.
 */
#include "account/page_servers_list.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "account/globe/compact_list_server.h"
#include "account/globe/globe.h"
#include "account/globe_window.h"
#include "account/page_servers_list_form.h"
#include "account/pool_cell_view.h"
#include "app/stores/built_in_settings.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "shell/open_address.h"
#include "shell/style/app_fonts.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

namespace servers_list {

constexpr int kRowHeight = 35;
constexpr int kRingDelayMs = 500;
constexpr int kFilterDelayMs = 1000;
constexpr int kCompactListRows = 10;

// The legend's pictures, in the order of its cells.
constexpr const char* kLegendPictures[] = {
    ":/src/server_basic.png", ":/src/server_os.png",  ":/src/server_ps.png",
    ":/src/server_cs.png",    ":/src/server_ios.png", ":/src/server_ips.png",
};
// Entry n here, picture n and the form's legend widgets n belong to the same cell. The loops over
// them run to a literal 6, so a new kind has to be added in each place.
constexpr const char* kLegendKeys[] = {
    "Automatic", "ServerTypeOs", "ServerTypePs", "ServerTypeCs", "ServerTypeIos", "ServerTypeIps",
};

// The globe's rotation facing (lat, lng), in sixteenths of a degree.
float globeAngleX(double latitude) {
    // Latitude 48 gives (180 - 48) * 16 = 2112, and latitude 0 gives 2880.
    return static_cast<float>((180.0 - latitude) * 16.0);
}
float globeAngleY(double longitude) {
    // Longitudes from -180 to 180 give 1440 to 7200, so the result can pass a full turn of 5760;
    // it is not reduced here.
    return static_cast<float>((longitude + 270.0) * 16.0);
}

}  // namespace servers_list

PageServersList::PageServersList(QWidget* parent, app::MainWindow* mainWindowIn,
                                 app::ApplicationController* controllerIn)
    : QWidget(parent),
      ui(std::make_unique<Ui::PageServersList>()),
      controller(controllerIn),
      mainWindow(mainWindowIn) {
    using namespace servers_list;
    ui->setupUi(this);
    Ui::PageServersList& f = *ui;
    globeZone = f.PICT_3DView;
    cellWidth = f.CELL_auto->width();

    f.MAP_google->hide();
    f.TXT_copyright->hide();
    f.ZONE_background->setStyleSheet(shell::styleBackgroundLight);
    f.LIST_servers->setStyleSheet(shell::styleListTransparent);
    f.LIST_servers->clear();

    f.CELL_auto->setContext(controller, mainWindow, -1);
    f.CELL_auto->setAutomatic(cellWidth);

    f.TXT_filter_loading->hide();
    // Installed on the application, the filter sees the events of all objects in the GUI thread,
    // not just this page's, so the destructor has to remove it.
    QCoreApplication::instance()->installEventFilter(this);

    shell::AppFonts* fonts = shell::AppFonts::instance();
    QFont editFont = fonts->regular();
    editFont.setPixelSize(15);
    f.EDIT_filter->setFont(editFont);
    f.EDIT_filter->setStyleSheet(shell::styleEditLime);
    f.ZONE_filter_background->setStyleSheet(shell::styleLightGreyBoxLime);
    for (QLabel* label : {f.TXT_filter_title, f.TXT_filter_loading, f.TXT_loading}) {
        shell::AppFonts::applyFont(label, fonts->regular(), 0);
    }
    f.TXT_filter_title->setStyleSheet(shell::styleLimeBlock);
    f.TXT_filter_loading->setStyleSheet(shell::styleDarkGreyBlock);
    f.ZONE_loading->setStyleSheet(shell::styleBackgroundVeil);
    f.TXT_loading->setStyleSheet(shell::styleTextDark);
    f.FRAME_legend->setStyleSheet(shell::styleLightGreyBoxLime);
    f.ZONE_legend->setStyleSheet(QStringLiteral("border: 0px;"));
    for (QLabel* label : f.TXT_legendServer) {
        shell::AppFonts::applyFont(label, fonts->regular(), 0);
        label->setStyleSheet(shell::styleTextDark);
    }
    f.MAP_google->setStyleSheet(shell::styleTransparent);
    shell::AppFonts::applyFont(f.TXT_copyright, fonts->light(), 0);
    f.TXT_copyright->setStyleSheet(shell::styleBackgroundVeil + shell::styleTextDark);
    f.TXT_filter_title->setText(translate("FilterTitle"));

    fillLimit = batchSize;
    // Integer division: a 383-pixel list over 35-pixel cells gives 10, which drops the partly
    // visible eleventh row. appendRows and sliderMoved both work from this number.
    visibleRows = f.LIST_servers->height() / f.CELL_auto->height();
    for (int n = 0; n < 6; ++n) {
        f.PICT_legendServer[n]->setPixmap(QPixmap(QString::fromLatin1(kLegendPictures[n])));
    }
    retranslate();

    ringTimer.setSingleShot(true);
    ringTimer.setInterval(kRingDelayMs);
    connect(&ringTimer, &QTimer::timeout, this, &PageServersList::temporizeRing);
    for (QLabel* label : {f.TXT_desc_title, f.TXT_desc_subTitle, f.TXT_desc_FAI}) {
        shell::AppFonts::applyFont(label, fonts->regular(), 0);
        label->setStyleSheet(shell::styleTextDark);
    }
    shell::AppFonts::applyFont(f.BUTTON_FAI, fonts->regular(), 0);
    f.BUTTON_FAI->setStyleSheet(shell::styleButtonLime);
    connect(f.BUTTON_FAI, &QPushButton::clicked, this, &PageServersList::getFAI);
    f.ZONE_desc->setStyleSheet(shell::styleBackgroundLight +
                               QStringLiteral("border-bottom: 1px solid #EEE;border-top: "
                                              "0px;border-right: 0px;border-left: 0px;"));

    connect(f.LIST_servers->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PageServersList::sliderMoved);
    filterTimer.setSingleShot(true);
    filterTimer.setInterval(kFilterDelayMs);
    connect(&filterTimer, &QTimer::timeout, this, &PageServersList::filterMe);
    connect(f.EDIT_filter, &QLineEdit::textChanged, this, &PageServersList::filterChange,
            Qt::UniqueConnection);
}

PageServersList::~PageServersList() {
    // Removed while ui still exists, because a Return released during teardown would otherwise
    // reach filterMe. instance() is null once the application object is gone.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
    // The globe reports to this page: it must not outlive it.
    delete globe_.data();
}

QString PageServersList::translate(const QString& key) const {
    return shell::translatedKey(mainWindow, key);
}

void PageServersList::retranslate() {
    using namespace servers_list;
    Ui::PageServersList& f = *ui;
    for (int n = 0; n < 6; ++n) {
        f.TXT_legendServer[n]->setText(translate(QString::fromLatin1(kLegendKeys[n])));
    }
    f.TXT_filter_loading->setText(translate("pleaseWait"));
    f.TXT_desc_subTitle->setText(translate("SelectServerPoolContent"));
    f.TXT_desc_title->setText(translate("BChooseYourServer"));
    f.TXT_desc_FAI->setText(translate("WannaHostServer"));
    f.BUTTON_FAI->setText(translate("ButtonHostServer"));
}

// The controller's operations --------------------------------------------------

void PageServersList::setPools(std::vector<zelto::InfoPool> newPools) {
    pools = std::move(newPools);
    // The pending row is an index into the list just replaced, so it must not reach the globe any
    // more.
    ringTimer.stop();
    ringRow = -1;
    if (ui->LIST_servers->count() == 0) {
        return;
    }
    // Row i shows pool i: rows listed from an earlier list are listed again.
    clearRows();
    appendRows();
    // appendRows tests the filter only on the rows it builds, so a pass over the whole list is
    // needed to hide the other mismatches.
    if (!ui->EDIT_filter->text().isEmpty()) {
        filterMe();
    }
}

void PageServersList::setWaiting(bool waiting) {
    ui->TXT_filter_loading->setVisible(waiting);
    waiting_ = waiting;
}

void PageServersList::fillList() {
    appendRows();
}

void PageServersList::setLoadingText(const QString& text) {
    if (text.isEmpty()) {
        ui->ZONE_loading->hide();
        return;
    }
    ui->ZONE_loading->show();
    ui->TXT_loading->setText(text);
}

GLsphere* PageServersList::globe() const {
    return globe_.data();
}

int PageServersList::count() const {
    return ui->LIST_servers->count();
}

// A repeated call keeps the existing globe and hands it the current pools, then faces it to the
// first one again.
void PageServersList::showChoice() {
    using namespace servers_list;
    Ui::PageServersList& f = *ui;
    mainWindow->serverChoiceOpen = true;
    mainWindow->swapHardwareInfo(false, false);
    mainWindow->swapCoosTooltip(false, false);
    mainWindow->showMainMenu(false);

    if (globe_.isNull()) {
        QWidget* zone = mainWindow->openGlobeWindow(mainWindow, f.ZONE_popup);
        globe_ = new GLsphere(mainWindow, pools, zone, this);
        compactList = globe_->compactList;
        placeGlobeWindow(app::windowObjects().globeWindow.data());
    } else {
        globe_->setPools(pools);
    }

    // Facing the first pool at once; without pools, latitude and longitude 0.
    const double latitude = pools.empty() ? 0.0 : pools.front().locationLatitude();
    const double longitude = pools.empty() ? 0.0 : pools.front().locationLongitude();
    // Angle and target get the same value, so no turn remains to be made. Without pools they are
    // 2880 and 4320.
    globe_->angleX = globe_->targetX = globeAngleX(latitude);
    globe_->angleY = globe_->targetY = globeAngleY(longitude);

    f.ZONE_loading->hide();
}

// Leaves the pools, the filter text and the globe as they are. A later fillList starts again at
// pool 0, because clearRows resets the counters.
void PageServersList::stop() {
    ringTimer.stop();
    filterTimer.stop();
    ui->TXT_filter_loading->hide();
    waiting_ = false;
    clearRows();
}

void PageServersList::placeGlobeWindow(QWidget* globeWindow) {
    if (globeWindow == nullptr) {
        return;
    }
    globeWindow->move(ui->ZONE_popup->mapToGlobal(QPoint(0, 0)));
    globeWindow->raise();
}

void PageServersList::releaseGlobe() {
    if (globe_) {
        // Deletion waits for the event loop, so a call still running on the globe can finish.
        // Clearing the pointer makes the other methods treat it as gone at once.
        globe_->deleteLater();
        globe_ = nullptr;
    }
}

void PageServersList::updateGlobe() {
    if (globe_) {
        globe_->update();
    }
}

// Rows ---------------------------------------------------------------------------

void PageServersList::clearRows() {
    // List, flags and counters are reset together: rowBuilt is indexed by row number, so a
    // leftover flag would describe the wrong row.
    ui->LIST_servers->clear();
    rowBuilt.clear();
    shownCount = 0;
    nextIndex = 0;
    fillLimit = batchSize;
}

void PageServersList::appendRows() {
    using namespace servers_list;
    QListWidget* list = ui->LIST_servers;
    const QString filter = ui->EDIT_filter->text();
    const int total = static_cast<int>(std::min<std::size_t>(pools.size(), INT_MAX));
    // With 250 pools the passes cover 0 to 99, 100 to 199 and 200 to 249. The last one leaves
    // nextIndex at 250, so another call adds nothing until clearRows has run.
    while (true) {
        const int end = std::min(fillLimit, total);
        for (int i = nextIndex; i < end; ++i) {
            auto* item = new QListWidgetItem();
            item->setSizeHint(QSize(0, kRowHeight));
            list->addItem(item);
            rowBuilt.push_back(false);
            // With visibleRows at 10 and no filter, rows 0 to 10 get cells, and from row 11 on
            // shownCount is 11 and building stops. With a filter only matches count, so building
            // goes on until eleven are found.
            if (shownCount > visibleRows) {
                continue;
            }
            buildCell(i);
            if (!filter.isEmpty() && !matches(i, filter)) {
                item->setHidden(true);
            } else {
                ++shownCount;
            }
        }
        if (fillLimit >= total) {
            nextIndex = total;
            return;
        }
        nextIndex = fillLimit;
        fillLimit += batchSize;
    }
}

void PageServersList::buildCell(int row) {
    auto* cell = new PoolCellView();
    cell->setContext(controller, mainWindow, row);
    cell->setPool(pools[static_cast<std::size_t>(row)], cellWidth);
    // The item and its flag must already exist for this row. The list takes ownership of the cell,
    // so nothing here frees it.
    ui->LIST_servers->setItemWidget(ui->LIST_servers->item(row), cell);
    rowBuilt[static_cast<std::size_t>(row)] = true;
}

bool PageServersList::matches(int row, const QString& filter) const {
    if (filter.isEmpty()) {
        return true;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= pools.size()) {
        return false;
    }
    return QString::fromStdString(pools[static_cast<std::size_t>(row)].name())
        .contains(filter, Qt::CaseInsensitive);
}

void PageServersList::filterChange(QString) {
    if (waiting_) {
        // Clearing the text emits textChanged and enters this method once more. That nested call
        // sets an already empty text, which emits nothing, so the recursion ends.
        ui->EDIT_filter->setText(QString());
        return;
    }
    // Each change restarts the single-shot timer, so filtering waits until one second after the
    // last keystroke.
    filterTimer.start();
}

bool PageServersList::eventFilter(QObject* watched, QEvent* event) {
    // Only the main Return key: the keypad's Enter does not filter.
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        filterMe();
    }
    return QWidget::eventFilter(watched, event);
}

void PageServersList::filterMe() {
    const QString filter = ui->EDIT_filter->text();
    // Return can lead here before the delay has run out; stopping the timer avoids a second pass
    // over the same text.
    filterTimer.stop();
    QListWidget* list = ui->LIST_servers;
    int counted = 0;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // An empty filter matches each listed row, so clearing the field shows the whole list and
        // builds the cells still absent.
        if (matches(i, filter)) {
            item->setHidden(false);
            ++counted;
            if (!rowBuilt[static_cast<std::size_t>(i)]) {
                buildCell(i);
            }
        } else {
            item->setHidden(true);
        }
    }
    shownCount = counted;
}

void PageServersList::sliderMoved(int rank) {
    // The scroll value is used as the number of the top row: at 20, with 10 visible rows, rows 20
    // to 29 are checked. The cap at the listed rows makes an empty list a no-op.
    const int end = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(rank, 0)) + static_cast<std::size_t>(visibleRows),
        rowBuilt.size());
    for (int i = std::max(rank, 0); i < end; ++i) {
        if (!rowBuilt[static_cast<std::size_t>(i)]) {
            buildCell(i);
        }
    }
}

// The globe ----------------------------------------------------------------------

void PageServersList::scheduleRing(int row) {
    if (row < 0 || waiting_ || globe_.isNull()) {
        return;
    }
    if (pools.empty()) {
        globe_->rotateTo(0, 0);
        return;
    }
    ringRow = row;
    // Starting a running timer begins the delay again, so passing quickly over rows 3, 4 and 5
    // turns the globe only to pool 5.
    ringTimer.start();
}

void PageServersList::cancelRing() {
    ringTimer.stop();
}

void PageServersList::temporizeRing() {
    // The globe may have been released during the delay, and scheduleRing does not check the row's
    // upper bound, so both are tested here.
    if (ringRow < 0 || static_cast<std::size_t>(ringRow) >= pools.size() || globe_.isNull()) {
        return;
    }
    const zelto::InfoPool& pool = pools[static_cast<std::size_t>(ringRow)];
    globe_->highlightPool(ringRow);
    globe_->rotateTo(static_cast<float>(pool.locationLatitude()),
                     static_cast<float>(pool.locationLongitude()));
}

void PageServersList::showCompactList(bool hovering, int x, int y, bool rebuild,
                                      QList<zelto::InfoPool> list) {
    using namespace servers_list;
    if (compactList.isNull()) {
        return;
    }
    const bool show =
        !list.isEmpty() && hovering && (globe_.isNull() || (!waiting_ && globe_->selected >= 0));
    if (!show) {
        compactList->setShown(false);
        return;
    }
    if (rebuild) {
        // A cluster of 14 pools gets 10 cells. When rebuild is false the existing cells stay and
        // only the position changes.
        const int rows = static_cast<int>(std::min<qsizetype>(list.size(), kCompactListRows));
        compactList->setRows(rows);
        compactList->clear();
        for (int i = 0; i < rows; ++i) {
            auto* cell = new PoolCellView(compactList);
            cell->setObjectName(QStringLiteral("compactList_") + QString::number(i));
            cell->setPool(list[i], ui->CELL_auto->width() - 2);
            cell->setContext(controller, mainWindow, -1);
            compactList->addCell(cell);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            cell->show();
        }
    }
    compactList->placeAt(ui->ZONE_popup, QPoint(x, y));
    compactList->setShown(true);
}

void PageServersList::getFAI(bool) {
    // The path is fixed to /fr/, whatever language the button text is translated into.
    shell::openWebAddress(app::built_in::siteUrl() + QStringLiteral("/fr/host-server/"));
}
