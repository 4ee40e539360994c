// PageHistory: the results kept in the history database, one test type at a
// time, newest first. The list is built in timed batches behind a loading
// cover with a progress text and, from the 20th entry on, a skip button.
// Entries open to their details (several may be open, one is current), can
// be checked and deleted after a confirmation; the deletion runs through the
// controller, which calls removeCheckedCells back.
//
// The map beside the list (HistoryMap) shows a marker per located entry,
// fits its camera to them after every load and deletion, and centres on the
// current entry with its result card.
#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <vector>

#include "engine/api/test_result/test_result.h"
#include "history/cell_history.h"

class HistoryMap;
class QListWidgetItem;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

namespace Ui {
class PageHistory;
}

class PageHistory : public QWidget {
    Q_OBJECT

public:
    // Entries built per batch, and the entry from which the skip button shows.
    static constexpr int batchSize = 5;
    static constexpr int skipFromEntry = 20;

    PageHistory(QWidget* parent, app::MainWindow* mainWindow,
                app::ApplicationController* controller);
    ~PageHistory() override;

    const Ui::PageHistory& form() const { return *form_; }

    // Page code 10 speed, 20 browse, 30 streaming, 40 full: clears the list
    // and loads that type's results.
    void showType(int pageCode);
    // Removes the entries whose results the controller just deleted, then
    // makes the last opened entry current, re-stripes and refreshes the
    // delete controls and markers.
    void removeCheckedCells();
    // Shows the delete controls while an entry is checked; the number of
    // checked entries, counted up to 2.
    int refreshDeleteControls();
    void openCell(QListWidgetItem* item, CellHistory* cell);
    void closeCell(QListWidgetItem* item);
    void scrollToItem(QListWidgetItem* item);

    // The entry in `item`, or null.
    CellHistory* cellOf(QListWidgetItem* item) const;
    const QList<QListWidgetItem*>& openedItems() const { return openedItems_; }
    int currentOpened() const { return currentOpened_; }
    // What the map shows: the entries with a place, and the entry whose
    // result card floats over its marker (none when no located entry is open).
    std::vector<CellHistory*> markedEntries() const;
    CellHistory* tooltipEntry() const;
    const HistoryMap& map() const { return *map_; }

    // Set while the list is being filled.
    bool filling = false;

public slots:
    void recenter();
    void checkAll(int isSelected);
    void eraseThem(bool isReleased);
    void closeSure(bool isReleased);
    void openSure(bool isReleased);
    void recenter(bool isReleased);
    void refreshForMarkers();
    void temporizeListTraitment();
    void constructListWithTemporisation();
    void setIsFilled();
    void skipFill(bool isReleased);

private:
    void applyFonts();
    void applyStyles();
    void loadResults();
    void setHeaderTexts();
    void placeMarkers();
    void clearList();
    void showTooltipFor(CellHistory* cell);
    void clearTooltip();
    // The listed entries that have a place, top to bottom.
    std::vector<CellHistory*> locatedEntries() const;
    QString translate(const QString& key) const;
    // Runs `slot` after `ms` unless another load started meanwhile.
    void later(int ms, void (PageHistory::*slot)());

    std::unique_ptr<Ui::PageHistory> form_;
    app::MainWindow* mainWindow_;
    app::ApplicationController* controller_;
    int pageCode_ = 0;
    int testType_ = 0;
    std::vector<zelto::TestResult> results_;
    int nextIndex_ = 0;
    bool stripe_ = false;
    QList<QListWidgetItem*> openedItems_;
    int currentOpened_ = -1;
    // Counts loads: the timers of a load that another one replaced do nothing.
    int load_ = 0;
    std::unique_ptr<HistoryMap> map_;
};
