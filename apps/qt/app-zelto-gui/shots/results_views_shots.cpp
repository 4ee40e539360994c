// The comparison and share views of the result page on their own, filled
// from recorded data: a full test beside five local and five national
// providers with both records, a browsing test with its rate legend, and the
// share view with a rendered picture.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <string>
#include <vector>

#include "app/window/main_window.h"
#include "engine/api/record/record_access.h"
#include "engine/api/test_result/test_result_record_data.h"
#include "engine/api/test_result/test_result_share_data.h"
#include "engine/api/test_result/test_result_stat_data.h"
#include "results/compare_view.h"
#include "results/share_view.h"
#include "shell/style/palette.h"
#include "shots/shot.h"

namespace shots {
namespace {

// A view on the page's light background, with the window its texts come
// from kept alive beside it.
class ResultsViewHolder : public QWidget {
public:
    ResultsViewHolder() : window(mainWindow()) {
        resize(664, 388);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, shell::colorLight);
        setPalette(colours);
    }
    std::unique_ptr<app::MainWindow> window;
};

zelto::TestResultStat providerRow(const std::string& isp, const std::string& colour, double score,
                                  double browse, quint32 samples) {
    zelto::TestResultStat stat;
    zelto::pimpl::TestResultStat& data = *zelto::pimpl::editable_data_of(stat);
    data.isp = isp;
    data.ispColor = colour;
    data.samples = samples;
    data.lastUpdate = 1765962000;  // 2025-12-17 09:00 UTC
    data.scoreAverage = score;
    data.browseAverage = browse;
    data.downloadAverage = score * 20;
    return stat;
}

zelto::TestResultRecord areaRecord(double value, const std::string& isp) {
    zelto::TestResultRecord held;
    zelto::pimpl::TestResultRecord& data = *zelto::pimpl::editable_data_of(held);
    data.value = value;
    data.lastUpdate = 1760000000;
    data.isp = isp;
    return held;
}

std::unique_ptr<QWidget> compareShot(app::PageCode type, const QString& valueText) {
    auto holder = std::make_unique<ResultsViewHolder>();
    auto* view = new Compare(holder.get(), holder->window.get());
    const std::vector<zelto::TestResultStat> local = {
        providerRow("Fibre Ouest", "#0C66AC", 14210, 81.5, 812),
        providerRow("Radio Plus", "#E20722", 12980, 77.2, 640),
        providerRow("Cable Nord", "#94C11C", 11020, 70.4, 402),
        providerRow("Ligne Verte", "#F39100", 9875, 62.0, 233),
        providerRow("Mobile Sud", "#5D5D5D", 7410, 48.9, 97)};
    const std::vector<zelto::TestResultStat> national = {
        providerRow("Fibre Ouest", "#0C66AC", 15020, 83.1, 48210),
        providerRow("Radio Plus", "#E20722", 13700, 79.9, 40112),
        providerRow("Cable Nord", "#94C11C", 12240, 72.6, 30987),
        providerRow("Ligne Verte", "#F39100", 10110, 64.3, 18220),
        providerRow("Mobile Sud", "#5D5D5D", 8030, 51.7, 9034)};
    view->fill(type, local, national,
               areaRecord(type == app::PageCode::FullResults ? 31870 : 99.1, "Fibre Ouest"),
               areaRecord(type == app::PageCode::FullResults ? 24400 : 97.8, "Radio Plus"),
               valueText);
    view->show();
    settle();  // the bars slide in
    return holder;
}

// The picture the web service would render for a result, written to a
// file removed at exit: the view downloads it like any other address.
QString sharePictureAddress() {
    QImage image(500, 271, QImage::Format_RGB32);
    image.fill(shell::colorBlue);
    QPainter painter(&image);
    painter.setPen(shell::colorLight);
    QFont font = painter.font();
    font.setPixelSize(48);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, "12,345");
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(0, 80, 0, 0), Qt::AlignCenter, "95.27 Mbps  |  87.25 %");
    painter.end();
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("result.png"));
    image.save(path, "PNG");
    return QUrl::fromLocalFile(path).toString();
}

std::unique_ptr<QWidget> shareShot() {
    auto holder = std::make_unique<ResultsViewHolder>();
    auto* view = new ShareView(holder.get(), holder->window.get(), holder->window->controller());
    zelto::TestResultShare share;
    zelto::pimpl::TestResultShare& data = *zelto::pimpl::editable_data_of(share);
    data.resultUrl = "https://www.zelto.example/result/1f2e3d";
    data.pictureUrl = sharePictureAddress().toStdString();
    data.facebookUrl = data.resultUrl;
    data.twitterUrl = "https://social2.example/share?u=1f2e3d";
    view->setShare(share, app::PageCode::FullResults);
    view->show();
    // The picture arrives through the event loop.
    QElapsedTimer waited;
    waited.start();
    auto* loading = view->form().TXT_loading;
    while (!loading->isHidden() && waited.elapsed() < 5000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return holder;
}

}  // namespace

void addResultsViewsShots(ShotList& shots) {
    shots.push_back(
        {"compare_full", [] { return compareShot(app::PageCode::FullResults, "12,345 zPoints"); }});
    shots.push_back(
        {"compare_browse", [] { return compareShot(app::PageCode::Browse, "87.25 %"); }});
    shots.push_back({"share_view", [] { return shareShot(); }});
}

}  // namespace shots
