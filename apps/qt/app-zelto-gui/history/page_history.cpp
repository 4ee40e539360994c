/*
 * Shows the stored results of one type as a list of expandable entries and keeps the map in step
 * with it. showType starts a chain of timers: temporizeListTraitment reads the results,
 * constructListWithTemporisation adds them in batches and re-arms itself, and its last run places
 * the markers and schedules the uncovering of the list. The steps are scheduled through later(),
 * so a newer showType silences the older chain. Entries are reached from their list items with
 * cellOf. openedItems_ holds raw item pointers and currentOpened_ an index into it, so both must
 * be updated whenever items are deleted.
 */
#include "history/page_history.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <initializer_list>

#include "account/map/qgv_map.h"
#include "app/controller/application_controller.h"
#include "app/stores/built_in_settings.h"
#include "app/stores/history_database.h"
#include "app/window/main_window.h"
#include "history/cell_history.h"
#include "history/history_map.h"
#include "history/page_history_form.h"
#include "pages/page_speed_test.h"
#include "shell/display_helpers.h"
#include "shell/loader.h"
#include "shell/style/app_fonts.h"
#include "shell/style/palette.h"
#include "shell/style/style_sheets.h"
#include "shell/translated_key.h"

using shell::AppFonts;

namespace {

// The engine's test type of a page code.
int historyTestType(int pageCode) {
    // Codes 10, 20 and 30 have their own type; 40 and any unlisted code fall to 7, the full test.
    switch (pageCode) {
        case 10:
            return 4;
        case 20:
            return 5;
        case 30:
            return 6;
        default:
            return 7;
    }
}

}  // namespace

PageHistory::PageHistory(QWidget* parent, app::MainWindow* mainWindow,
                         app::ApplicationController* controller)
    : QWidget(parent),
      form_(std::make_unique<Ui::PageHistory>()),
      mainWindow_(mainWindow),
      controller_(controller) {
    // The form's widgets exist only after setupUi, so fonts, styles, connections and the map must
    // follow it.
    form_->setupUi(this);
    applyFonts();
    applyStyles();
    const Ui::PageHistory& ui = *form_;
    connect(ui.BOX_selected, &QCheckBox::stateChanged, this, &PageHistory::checkAll);
    connect(ui.BUTTON_sure_yes, &QPushButton::clicked, this, &PageHistory::eraseThem);
    connect(ui.BUTTON_sure_no, &QPushButton::clicked, this, &PageHistory::closeSure);
    connect(ui.BUTTON_suppr, &QPushButton::clicked, this, &PageHistory::openSure);
    connect(ui.BUTTON_swap_back, &QPushButton::clicked, this,
            qOverload<bool>(&PageHistory::recenter));
    connect(ui.BUTTON_skip, &QPushButton::clicked, this, &PageHistory::skipFill);

    // The delete button's face is the label inside it.
    ui.BUTTON_suppr->raise();
    ui.TXT_suppr->raise();
    // Changing the parent hides a widget, so the label needs its own setVisible call besides the
    // button's; refreshDeleteControls makes both. The move puts it at the button's top left
    // corner, since positions now count from the button.
    ui.TXT_suppr->setParent(ui.BUTTON_suppr);
    ui.TXT_suppr->move(0, 0);
    map_ = std::make_unique<HistoryMap>(this, ui.MAP_google, mainWindow_);
    const QString attribution = app::built_in::mapAttribution();
    ui.TXT_copyright->setText(attribution);
    ui.TXT_copyright->setVisible(!attribution.isEmpty());
    // Raised last, so that the loading cover lies above the widgets raised or filled before it.
    ui.ZONE_loading->raise();
}

// Defined here, where Ui::PageHistory and HistoryMap are complete types; the header only declares
// them, and the unique_ptr members could not delete them there.
PageHistory::~PageHistory() = default;

QString PageHistory::translate(const QString& key) const {
    return shell::translatedKey(mainWindow_, key);
}

void PageHistory::applyFonts() {
    const Ui::PageHistory& ui = *form_;
    const AppFonts* fonts = AppFonts::instance();
    const std::initializer_list<QWidget*> icons{ui.LOGO_type,       ui.LOGO_isp,
                                                ui.LOGO_date,       ui.LOGO_speed,
                                                ui.LOGO_latOrScore, ui.BUTTON_swap_back};
    for (QWidget* widget : icons) {
        AppFonts::applyFont(widget, fonts->icons(), 0);
    }
    const std::initializer_list<QWidget*> texts{
        ui.TXT_type,        ui.TXT_isp,        ui.TXT_date,    ui.TXT_speed,
        ui.TXT_latOrScore,  ui.BUTTON_suppr,   ui.TXT_suppr,   ui.TXT_sure,
        ui.BUTTON_sure_yes, ui.BUTTON_sure_no, ui.TXT_loading, ui.BUTTON_skip};
    for (QWidget* widget : texts) {
        AppFonts::applyFont(widget, fonts->regular(), 0);
    }
    AppFonts::applyFont(ui.TXT_copyright, fonts->light(), 0);
}

void PageHistory::applyStyles() {
    const Ui::PageHistory& ui = *form_;
    for (QLabel* label :
         {ui.LOGO_type, ui.LOGO_isp, ui.LOGO_date, ui.LOGO_speed, ui.LOGO_latOrScore, ui.TXT_type,
          ui.TXT_isp, ui.TXT_date, ui.TXT_speed, ui.TXT_latOrScore, ui.TXT_sure}) {
        label->setStyleSheet(shell::styleTextBlue);
    }
    ui.LIST_list_history->setStyleSheet(shell::styleListTransparent);
    ui.BUTTON_suppr->setStyleSheet(shell::styleButtonRed);
    ui.MAP_google->setStyleSheet(shell::styleTransparent);
    ui.BUTTON_swap_back->setStyleSheet(shell::styleButtonLightRounded);
    ui.ZONE_sure->setStyleSheet(shell::styleLightBoxBlue);
    ui.BUTTON_sure_yes->setStyleSheet(shell::styleButtonRed);
    ui.BUTTON_sure_no->setStyleSheet(shell::styleButtonLime);
    ui.TXT_suppr->setStyleSheet(shell::styleTextLight);
    ui.ZONE_loading->setStyleSheet(shell::styleBackgroundVeil);
    ui.TXT_loading->setStyleSheet(shell::styleTextDark);
    ui.TXT_copyright->setStyleSheet(shell::styleBackgroundVeil + shell::styleTextDark);
    ui.BUTTON_skip->setStyleSheet(shell::styleButtonRed);
}

void PageHistory::later(int ms, void (PageHistory::*slot)()) {
    // The lambda keeps the load number of the moment it was scheduled. If showType runs again
    // before the timer fires, load_ has moved on, say from 1 to 2, and the slot is not called; as
    // each step schedules the next, the old chain ends there. With the page as context object, a
    // timer that outlives the page does nothing.
    QTimer::singleShot(ms, this, [this, slot, load = load_] {
        if (load == load_) {
            (this->*slot)();
        }
    });
}

CellHistory* PageHistory::cellOf(QListWidgetItem* item) const {
    // The item widget is the link from a row to its entry. The cast gives null for a row without a
    // widget, so callers check the result.
    return item != nullptr ? qobject_cast<CellHistory*>(form_->LIST_list_history->itemWidget(item))
                           : nullptr;
}

void PageHistory::clearList() {
    QListWidget* list = form_->LIST_list_history;
    for (int row = 0; row < list->count(); ++row) {
        // Deletes each entry at once, while its row can still be used to find it. The map's
        // QPointers to the entries read null from here on.
        delete cellOf(list->item(row));
    }
    list->clear();
}

// Loading -------------------------------------------------------------------

void PageHistory::showType(int pageCode) {
    const Ui::PageHistory& ui = *form_;
    if (mainWindow_ != nullptr) {
        mainWindow_->hideLoader();
    }
    // Must be set before the first batch runs: constructListWithTemporisation takes a false value
    // as the request to finish.
    filling = true;
    // A load still under way stops here: its timers find a newer load.
    ++load_;
    clearList();
    ui.LIST_list_history->setFocus(Qt::OtherFocusReason);
    map_->clearMarkers();
    // clearList has just deleted the items these pointers refer to, so they must go before
    // anything looks up an opened entry.
    openedItems_.clear();
    currentOpened_ = -1;
    ui.LOADER_history->start(shell::colorDark);

    // Only the full test (score) and the speed test (latency) fill the last column; for the other
    // types its title is hidden.
    const bool scored = pageCode == 40 || pageCode == 10;
    ui.LOGO_latOrScore->setText(pageCode == 40   ? QStringLiteral("&#xe00e;")
                                : pageCode == 10 ? QStringLiteral("&#xe00d;")
                                                 : QString());
    ui.ZONE_title_latOrScore->setVisible(scored);
    ui.LOGO_speed->setText(pageCode == 20   ? QStringLiteral("&#xe002;")
                           : pageCode == 30 ? QStringLiteral("&#xe016;")
                                            : QStringLiteral("&#xe000;"));
    // Stored before the chain starts, because loadResults, setHeaderTexts and later showTooltipFor
    // read these two instead of taking parameters.
    pageCode_ = pageCode;
    testType_ = historyTestType(pageCode);
    later(100, &PageHistory::temporizeListTraitment);
}

void PageHistory::temporizeListTraitment() {
    const Ui::PageHistory& ui = *form_;
    ui.ZONE_loading->show();
    ui.BUTTON_skip->raise();
    clearList();
    clearTooltip();
    // This only reads the results and schedules the first batch, so the header texts below are set
    // before an entry is built.
    loadResults();
    setHeaderTexts();
}

void PageHistory::loadResults() {
    openedItems_.clear();
    currentOpened_ = -1;
    // Open and closed entries differ in height, so the list must not take one row's size for all
    // of them.
    form_->LIST_list_history->setUniformItemSizes(false);
    stripe_ = false;
    nextIndex_ = 0;
    app::HistoryDatabase* database =
        mainWindow_ != nullptr ? mainWindow_->historyDatabase() : nullptr;
    // Without a database the load ends at once, with an empty list.
    results_ = database != nullptr && database->isOpen() ? database->load(testType_)
                                                         : std::vector<zelto::TestResult>{};
    later(10, &PageHistory::constructListWithTemporisation);
}

void PageHistory::constructListWithTemporisation() {
    const Ui::PageHistory& ui = *form_;
    const int total = static_cast<int>(results_.size());
    // With 12 results the runs add 5, 5 and 2 entries, and a fourth run finds nextIndex_ at 12 and
    // goes on to the finishing steps. An empty result list goes there at once, which also keeps
    // the percentage below from dividing by zero. A skip clears filling and leads there too, with
    // the entries built so far.
    if (filling && nextIndex_ < total) {
        QListWidget* list = ui.LIST_list_history;
        for (int built = 0; built < batchSize && nextIndex_ < total; ++built) {
            auto* item = new QListWidgetItem();
            item->setSizeHint(QSize(0, CellHistory::closedHeight));
            // Without flags the item can be neither selected nor enabled; it serves as a frame for
            // the entry widget placed in it.
            item->setFlags(Qt::NoItemFlags);
            list->addItem(item);
            auto* cell = new CellHistory(
                this, mainWindow_, results_[static_cast<std::size_t>(nextIndex_)], stripe_, item);
            list->setItemWidget(item, cell);
            stripe_ = !stripe_;
            ++nextIndex_;
            // Tested after the increment, so the button appears once the 20th entry is built, and
            // stays hidden for shorter lists.
            if (nextIndex_ == skipFromEntry) {
                ui.BUTTON_skip->show();
            }
        }
        // The cast makes this a floating-point division; in integers it would stay 0 until the
        // last entry. After 5 of 40 entries the value is 12.5 before formatting.
        ui.TXT_loading->setText(
            translate(QStringLiteral("ResultsLoading")) + QStringLiteral("\n") +
            shell::formatFixedWidth(static_cast<double>(nextIndex_) / total * 100, 3, true,
                                    QStringLiteral("right")) +
            QStringLiteral("%"));
        // Returning to the event loop between batches lets the window repaint and the skip button
        // be clicked.
        later(50, &PageHistory::constructListWithTemporisation);
        return;
    }
    // If the box was ticked, this emits stateChanged and so runs checkAll over the new entries; if
    // it was already clear, nothing is emitted.
    ui.BOX_selected->setCheckState(Qt::Unchecked);
    placeMarkers();
    // Due before the camera fit that placeMarkers scheduled 200 ms ahead, so the cover is gone
    // when the map moves to the results.
    later(100, &PageHistory::setIsFilled);
}

void PageHistory::setIsFilled() {
    form_->ZONE_loading->hide();
    form_->BUTTON_skip->hide();
    filling = false;
}

void PageHistory::skipFill(bool) {
    // Uncovers the list at once. The batch timer still pending then finds filling false, adds no
    // more entries and places the markers for those already listed.
    setIsFilled();
}

void PageHistory::setHeaderTexts() {
    const Ui::PageHistory& ui = *form_;
    ui.TXT_latOrScore->setText(pageCode_ == 40   ? translate(QStringLiteral("Score"))
                               : pageCode_ == 10 ? translate(QStringLiteral("Latency"))
                                                 : QString());
    ui.TXT_isp->setText(translate(QStringLiteral("Isp")));
    ui.TXT_date->setText(translate(QStringLiteral("Date")));
    ui.TXT_type->setText(translate(QStringLiteral("Type")));
    ui.BUTTON_skip->setText(translate(QStringLiteral("skip_button")));
    ui.TXT_speed->setText(pageCode_ == 40 || pageCode_ == 10
                              ? translate(QStringLiteral("SpeedTest"))
                              : translate(QStringLiteral("PerfRate")));
    ui.TXT_suppr->setText(QStringLiteral("<span style=\"font-size: 23px\">&#xe054;&nbsp;</span>"
                                         "<span style=\"font-size: 20px\">") +
                          shell::htmlToPlainText(translate(QStringLiteral("BRemove"))) +
                          QStringLiteral("</span>"));
    setElidedButtonText(ui.BUTTON_sure_no, translate(QStringLiteral("No")), 1.0f);
    setElidedButtonText(ui.BUTTON_sure_yes, translate(QStringLiteral("Yes")), 1.0f);
    ui.LIST_list_history->setStyleSheet(shell::styleListTransparent);
}

// Checks and deletion --------------------------------------------------------

void PageHistory::checkAll(int isSelected) {
    QListWidget* list = form_->LIST_list_history;
    for (int row = 0; row < list->count(); ++row) {
        if (CellHistory* cell = cellOf(list->item(row))) {
            // A check box state is 0, 1 or 2; anything but 0 checks the entry.
            cell->setChecked(isSelected != 0);
        }
    }
    refreshDeleteControls();
}

int PageHistory::refreshDeleteControls() {
    const Ui::PageHistory& ui = *form_;
    QListWidget* list = ui.LIST_list_history;
    int checked = 0;
    // Only none, one or several matters here, so the scan stops at the second checked entry: with
    // 7 checked the result is 2 and the question uses the plural text.
    for (int row = 0; row < list->count() && checked < 2; ++row) {
        if (const CellHistory* cell = cellOf(list->item(row)); cell && cell->isChecked()) {
            ++checked;
        }
    }
    ui.BUTTON_suppr->setVisible(checked > 0);
    ui.TXT_suppr->setVisible(checked > 0);
    ui.TXT_sure->setText(translate(checked < 2 ? QStringLiteral("HistoryDeleteConfirm")
                                               : QStringLiteral("HistoriesDeleteConfirm")));
    return checked;
}

void PageHistory::openSure(bool) {
    form_->ZONE_sure->show();
}

void PageHistory::closeSure(bool) {
    form_->ZONE_sure->hide();
}

void PageHistory::eraseThem(bool) {
    form_->ZONE_sure->hide();
    std::vector<std::uint64_t> ids;
    QListWidget* list = form_->LIST_list_history;
    for (int row = 0; row < list->count(); ++row) {
        if (const CellHistory* cell = cellOf(list->item(row)); cell && cell->isChecked()) {
            ids.push_back(cell->resultId());
        }
    }
    // With nothing checked or no controller, only the confirmation closes.
    if (ids.empty() || controller_ == nullptr) {
        return;
    }
    // The action and its ids must be in place before runPendingAction, which takes no arguments.
    // The entries stay listed here; removeCheckedCells takes them out according to
    // deletedResultIds.
    controller_->pendingAction = app::ApplicationController::Delete_Ids;
    controller_->pendingResultIds = std::move(ids);
    controller_->runPendingAction();
}

void PageHistory::removeCheckedCells() {
    // Only the entries whose rows the database deleted go: one whose row
    // stayed stays listed and checked.
    const std::vector<std::uint64_t> deleted =
        controller_ != nullptr ? controller_->deletedResultIds : std::vector<std::uint64_t>{};
    QListWidget* list = form_->LIST_list_history;
    // The row advances only when an entry stays. After a removal the next entry slides into the
    // same row: with row 1 taken out, the former row 2 is the new row 1 and would be missed by a
    // plain increment.
    for (int row = 0; row < list->count();) {
        QListWidgetItem* item = list->item(row);
        CellHistory* cell = cellOf(item);
        if (cell == nullptr ||
            std::find(deleted.begin(), deleted.end(), cell->resultId()) == deleted.end()) {
            ++row;
            continue;
        }
        // Both references to the entry are dropped before the deletion below: the pointer in the
        // opened list would otherwise dangle, and the card would stay on the map for a result that
        // is gone.
        openedItems_.removeAll(item);
        if (tooltipEntry() == cell) {
            clearTooltip();
        }
        // takeItem hands the item to the caller, who must delete it. The entry was looked up
        // beforehand because its row no longer leads to it now.
        delete list->takeItem(row);
        delete cell;
    }
    if (!openedItems_.isEmpty()) {
        // The removals may have shifted the index, so it is set anew: with A, B and C open and A
        // deleted, C moves from index 2 to 1.
        currentOpened_ = static_cast<int>(openedItems_.size()) - 1;
        QListWidgetItem* last = openedItems_.last();
        if (CellHistory* cell = cellOf(last)) {
            cell->setOpened();
        }
        scrollToItem(last);
    } else {
        currentOpened_ = -1;
    }
    // Striping restarts at false for the top row, as in a load, so that removed rows leave no two
    // neighbours alike.
    bool stripe = false;
    for (int row = 0; row < list->count(); ++row) {
        if (CellHistory* cell = cellOf(list->item(row))) {
            cell->setStripe(stripe);
            stripe = !stripe;
        }
    }
    refreshDeleteControls();
    // Builds the markers again from the remaining entries and schedules a new camera fit.
    placeMarkers();
}

// Opening and closing --------------------------------------------------------

void PageHistory::openCell(QListWidgetItem* item, CellHistory* cell) {
    // The previous entry is marked visited before the index changes, as it could not be found
    // afterwards. When the current entry is opened again it is marked visited here and set open
    // again below.
    if (currentOpened_ >= 0 && currentOpened_ < openedItems_.size()) {
        if (CellHistory* previous = cellOf(openedItems_[currentOpened_])) {
            previous->setVisited();
        }
    }
    item->setSizeHint(QSize(0, CellHistory::openedHeight));
    // An entry already open keeps its place, so the list holds no duplicates and its order stays
    // that of first opening. With A and B open and B current, opening A gives index 0 and the list
    // still has two items.
    currentOpened_ = static_cast<int>(openedItems_.indexOf(item));
    if (currentOpened_ < 0) {
        openedItems_.append(item);
        currentOpened_ = static_cast<int>(openedItems_.size()) - 1;
    }
    cell->setOpened();
    showTooltipFor(cell);
}

void PageHistory::closeCell(QListWidgetItem* item) {
    item->setSizeHint(QSize(0, CellHistory::closedHeight));
    openedItems_.removeAll(item);
    // The closed entry is current no more.
    currentOpened_ = -1;
    // With A, B and C open, closing B leaves A and C; C becomes current at index 1 and its card
    // replaces the one shown. Since the index was reset above, openCell does not use it on the
    // shortened list.
    if (openedItems_.isEmpty()) {
        clearTooltip();
        return;
    }
    QListWidgetItem* last = openedItems_.last();
    if (CellHistory* cell = cellOf(last)) {
        openCell(last, cell);
    }
    scrollToItem(last);
}

void PageHistory::scrollToItem(QListWidgetItem* item) {
    form_->LIST_list_history->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

// The map's side --------------------------------------------------------------

std::vector<CellHistory*> PageHistory::locatedEntries() const {
    std::vector<CellHistory*> entries;
    QListWidget* list = form_->LIST_list_history;
    for (int row = 0; row < list->count(); ++row) {
        if (CellHistory* cell = cellOf(list->item(row)); cell && cell->location()) {
            entries.push_back(cell);
        }
    }
    return entries;
}

void PageHistory::placeMarkers() {
    map_->placeMarkers(locatedEntries());
    // The camera fit belongs to the current load: if another showType comes within the 200 ms, it
    // is dropped.
    later(200, &PageHistory::refreshForMarkers);
}

std::vector<CellHistory*> PageHistory::markedEntries() const {
    return map_->markedEntries();
}

CellHistory* PageHistory::tooltipEntry() const {
    return map_->cardEntry();
}

void PageHistory::refreshForMarkers() {
    recenter();
    map_->refresh();
}

void PageHistory::recenter() {
    // Fits the entries listed now, not the markers placed, so it also works while a list is still
    // being filled.
    map_->fitAll(locatedEntries());
}

void PageHistory::recenter(bool) {
    recenter();
}

void PageHistory::showTooltipFor(CellHistory* cell) {
    // Any code other than 10, 20 and 30 gets the score wording, matching the default in
    // historyTestType.
    const QString kind = pageCode_ == 10   ? QStringLiteral("Download")
                         : pageCode_ == 20 ? QStringLiteral("Browsing")
                         : pageCode_ == 30 ? QStringLiteral("Streaming")
                                           : QStringLiteral("Score");
    map_->showCard(cell, translate(kind), translate(QStringLiteral("Test")));
}

void PageHistory::clearTooltip() {
    map_->clearCard();
}
