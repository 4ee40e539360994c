#include "pages/page_browse_test.h"

#include "app/bridge/live_view.h"
#include "app/controller/application_controller.h"

PageBrowseTest::PageBrowseTest(QWidget* parent, app::MainWindow*,
                               app::ApplicationController* controller)
    : QWidget(parent), controller_(controller) {
    setObjectName("PageBrowseTest");
    initGraphicaly();
}

PageBrowseTest::~PageBrowseTest() = default;

void PageBrowseTest::initGraphicaly() {
    if (usesExternalWindow || liveView_ != nullptr) {
        return;
    }
    liveView_ = new ui::LiveView(this);
    liveView_->setGeometry(0, 0, 640, 360);
    controller_->setBrowseView(liveView_);
}

void PageBrowseTest::setStatus(bool waiting, bool details, const QString& text) {
    record.add("setStatus", {boolText(waiting), boolText(details), text});
}

void PageBrowseTest::setUrls(QStringList urls) {
    record.add("setUrls", {urls.join(',')});
}

void PageBrowseTest::setProgress(double percentage) {
    record.add("setProgress", {QString::number(percentage)});
}

void PageBrowseTest::showUrlResults(const QList<std::uint64_t>& bytesTransferred,
                                    const QList<std::uint32_t>& loadingTimes,
                                    const QList<double>& performanceRates,
                                    const QStringList& statusNames, bool disabled) {
    QStringList bytes, times, rates;
    for (const auto value : bytesTransferred) {
        bytes.append(QString::number(value));
    }
    for (const auto value : loadingTimes) {
        times.append(QString::number(value));
    }
    for (const auto value : performanceRates) {
        rates.append(QString::number(value));
    }
    record.add("showUrlResults", {bytes.join(','), times.join(','), rates.join(','),
                                  statusNames.join(','), boolText(disabled)});
}

void PageBrowseTest::placeExternalWindow(QWidget*) {
    record.add("placeExternalWindow");
}
