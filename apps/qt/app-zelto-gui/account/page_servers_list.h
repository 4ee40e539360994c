// PageServersList: the server choice, in the speed page's zone over the speed
// page. Its right column holds the legend of the server kinds, the filter,
// the automatic cell and the list of pools (one PoolCellView per row); its
// left part is covered by the globe window, which the main window keeps over
// ZONE_popup. The page turns the globe to the pool under the mouse and fills
// the globe window's compact list with the pools of the cluster under the
// cursor.
//
// The controller drives it, on the GUI thread:
//   pools ready (31000)      setPools, setWaiting(true), fillList,
//                            setLoadingText("... \n<count>")
//   pools reset (31010)      setWaiting(false), showChoice
//   a cell clicked, or the   the speed page calls stop(), the main window
//   choice closed            releases the globe, the page is deleted later
//
// Row i of the list always shows pool i. Cell widgets are costly, so they
// are built lazily: at fill time for the first screenful and one more row,
// later for the rows scrolled into view or shown by a filter.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "engine/api/info/info_pool.h"

class CompactListServer;
class GLsphere;
class QLabel;

namespace Ui {
class PageServersList;
}

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageServersList : public QWidget {
    Q_OBJECT

public:
    PageServersList(QWidget* parent, app::MainWindow* mainWindow,
                    app::ApplicationController* controller);
    ~PageServersList() override;

    // A new list: the rows already listed are rebuilt from it.
    void setPools(std::vector<zelto::InfoPool> pools);
    // While waiting, the band covers the filter, typing in the filter is
    // undone, hovering a row turns nothing and the compact list stays hidden.
    void setWaiting(bool waiting);
    // Lists the pools not listed yet, in batches of 100.
    void fillList();
    // An empty text hides the loading zone.
    void setLoadingText(const QString& text);
    int count() const;
    // Opens the globe window over ZONE_popup, facing the first pool.
    void showChoice();
    void stop();
    void placeGlobeWindow(QWidget* globeWindow);
    void releaseGlobe();
    // Repaints the globe, so that it picks the cluster under a moved cursor.
    void updateGlobe();

    // A delayed turn of the globe to `row`'s pool (row -1: none); only the
    // last row hovered within 500 ms counts.
    void scheduleRing(int row);
    void cancelRing();
    // The globe's report of the cluster under the cursor: shows its pools
    // (at most ten, rebuilt only for a new cluster) above the point (x, y)
    // of ZONE_popup, or hides the compact list.
    void showCompactList(bool hovering, int x, int y, bool rebuild, QList<zelto::InfoPool> list);

    bool waiting() const { return waiting_; }
    GLsphere* globe() const;
    const Ui::PageServersList& form() const { return *ui; }

    // PICT_3DView: the globe window's still picture goes there while a
    // panel or the menu slides over the page.
    QLabel* globeZone = nullptr;

protected:
    // A released Return key, wherever the focus is, filters at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void filterMe();
    void getFAI(bool is);
    void temporizeRing();
    void sliderMoved(int rank);
    void filterChange(QString s);

private:
    void retranslate();
    QString translate(const QString& key) const;
    void clearRows();
    void appendRows();
    void buildCell(int row);
    bool matches(int row, const QString& filter) const;

    std::unique_ptr<Ui::PageServersList> ui;
    app::ApplicationController* controller;
    app::MainWindow* mainWindow;
    int cellWidth = 0;
    std::vector<zelto::InfoPool> pools;
    // One flag per listed row: the row has its cell.
    std::vector<bool> rowBuilt;
    // The globe and the compact list belong to the globe window.
    QPointer<GLsphere> globe_;
    QPointer<CompactListServer> compactList;
    int batchSize = 100;
    // The end (exclusive) of the batch being listed.
    int fillLimit = 0;
    // Rows shown by the last fill or filter.
    int shownCount = 0;
    // The first pool not listed yet.
    int nextIndex = 0;
    QTimer ringTimer;
    int ringRow = -1;
    // Rows that fit in the list.
    int visibleRows = 0;
    QTimer filterTimer;
    bool waiting_ = false;
};
