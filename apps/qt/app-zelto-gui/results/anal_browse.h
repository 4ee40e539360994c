// AnalBrowse: the analysis of a browsing result in the result page's
// content zone: the first five pages with their address, rate and graded
// bar, a card with the test's average in the colour of its grade, and the
// legend of the grades. Filled once; later results are not followed.
#pragma once

#include <QWidget>
#include <memory>

#include "engine/api/test/test_browse.h"

namespace app {
class MainWindow;
}

namespace Ui {
struct AnalBrowse;
}

class AnalBrowse : public QWidget {
    Q_OBJECT

public:
    AnalBrowse(QWidget* parent, app::MainWindow* mainWindow);
    ~AnalBrowse() override;

    // `disabled`: the browsing test of the run was disabled, so a rate of 0
    // means nothing was measured. Without a page nothing changes; rows
    // without a page are hidden.
    void setBrowse(const zelto::TestBrowse& browse, bool disabled);

    const Ui::AnalBrowse& form() const { return *ui; }

private:
    void translate();

    std::unique_ptr<Ui::AnalBrowse> ui;
    app::MainWindow* mainWindow;
};
