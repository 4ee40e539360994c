// AnalStream: the analysis of a streaming result in the result page's
// content zone: the first three resolutions played with their rate and
// graded bar, a badge with the test's average in the colour of its grade,
// and the legend of the grades. Filled once; later results are not followed.
#pragma once

#include <QWidget>
#include <memory>

#include "engine/api/test/test_stream.h"

namespace app {
class MainWindow;
}

namespace Ui {
struct AnalStream;
}

class AnalStream : public QWidget {
    Q_OBJECT

public:
    AnalStream(QWidget* parent, app::MainWindow* mainWindow);
    ~AnalStream() override;

    // `disabled`: the streaming test of the run was disabled, so a rate of 0
    // means nothing was measured. Without a video nothing changes; rows
    // without a video are hidden.
    void setStream(const zelto::TestStream& stream, bool disabled);

    const Ui::AnalStream& form() const { return *ui; }

private:
    void setTexts();

    std::unique_ptr<Ui::AnalStream> ui;
    app::MainWindow* mainWindow;
};
