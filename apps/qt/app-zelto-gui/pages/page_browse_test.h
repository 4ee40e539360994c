// PageBrowseTest: the browsing test page (page code 20). It starts the test
// when the user opened it from the menu, shows the engine's browser live in
// its browser zone, the configuration status over the page, the overall
// progress on a curved arc and one card per tested web page, graded by
// colour. It measures nothing: the application controller calls it on the
// engine's events.
//
// The live view and its layout that the page makes are the controller's
// browse view and layout while the page lives; they go with the page, and the
// controller's guarded pointers to them clear themselves, so that the engine
// never gets a view container on a destroyed view.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "pages/page_browse_test_form.h"

class QLabel;

namespace app {
class ApplicationController;
class MainWindow;
}  // namespace app

class PageBrowseTest : public QWidget {
    Q_OBJECT

public:
    PageBrowseTest(QWidget* parent, app::MainWindow* mainWindow,
                   app::ApplicationController* controller);
    ~PageBrowseTest() override;

    // The status overlay: raised, its loader turning while `text` is not
    // empty, the white masks over the page with `showMasks`, shown with
    // `showOverlay`.
    void setStatus(bool showOverlay, bool showMasks, const QString& text);
    // The addresses of the tested pages, in test order, on the first five
    // cards; switches to the running look.
    void setUrls(QStringList urls);
    // Overall progress in percent; the arc stops full above 100.
    void setProgress(double percent);
    // Draws the card of the newest page: the one at the index of the last
    // rate. The lists hold one entry per page measured so far.
    void showUrlResults(const QList<std::uint64_t>& bytesTransferred,
                        const QList<std::uint32_t>& loadingTimes,
                        const QList<double>& performanceRates, const QStringList& statuses,
                        bool browseDisabled);
    // The pages ended: no card is being measured any more.
    void endCards();
    // Anchors the separate web-view window over the browser zone.
    void placeExternalWindow(QWidget* window);
    // The idle look (false, at construction) or the running look (true).
    void initGraphicaly(bool running);
    void retranslate();
    // A status name shown in place of a performance rate.
    static void styleStatusText(QLabel* label);

    const Ui::BrowseTest& form() const { return *ui; }

    // True once the page shows a running test; the main window anchors its
    // web-view window over the page only then.
    bool testShown = false;

public slots:
    // The start button: starts the prepared tests unless a series runs.
    void startTest();

private:
    // Loads the card drawing into card `index` with `finds` recoloured.
    void loadCard(int index, const QStringList& finds, const QColor& colour);
    // Hides or shows the texts and icon of every card.
    void setCardTextsVisible(bool visible);

    std::unique_ptr<Ui::BrowseTest> ui;
    app::ApplicationController* controller;
    app::MainWindow* mainWindow;
};
