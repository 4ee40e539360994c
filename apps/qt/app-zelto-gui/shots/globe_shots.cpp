// The globe window over the server choice, with the compact list of a
// cluster's pools above its pin. The shots render offscreen, where there is
// no OpenGL: the globe itself is not drawn, its zone stays empty.
#include <QPainter>
#include <QPointer>
#include <string>
#include <vector>

#include "account/globe/compact_list_server.h"
#include "account/globe/globe.h"
#include "account/globe_window.h"
#include "account/pool_cell_view.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "engine/api/info/info_pool.h"
#include "shots/shot.h"

namespace shots {
namespace {

std::vector<zelto::InfoPool> clusterPools() {
    const struct {
        const char* name;
        const char* type;
        const char* city;
        int bandwidth;
    } kPools[] = {
        {"Paris - Example Hosting", "cs", "Paris", 10000},
        {"Paris Est IX", "ips", "Paris", 2000},
        {"Ile-de-France Fibre", "ps", "Nanterre", 800},
    };
    std::vector<zelto::InfoPool> pools;
    std::uint32_t id = 1;
    for (const auto& p : kPools) {
        zelto::InfoPool pool;
        (void)pool.fromJson(std::string(R"({"poolId":)") + std::to_string(id++) + R"(,"name":")" +
                            p.name + R"(","type":")" + p.type + R"(","locationCity":")" + p.city +
                            R"(","locationCountry":"fr","hoster":"Example Hosting",)" +
                            R"("globalBandwidth":)" + std::to_string(p.bandwidth) +
                            R"(,"locationLatitude":48.85,"locationLongitude":2.35,"ipV6":true})");
        pools.push_back(pool);
    }
    return pools;
}

// The globe window is a window of its own beside the main window, which owns
// it: the shot keeps the main window and paints the globe window.
class GlobeWindowShot : public QWidget {
public:
    GlobeWindowShot() : main_(mainWindow()) {
        anchor_ = new QWidget(main_.get());
        anchor_->setGeometry(0, 50, 571, 551);
        QWidget* zone = main_->openGlobeWindow(main_.get(), anchor_);
        globeWindow_ = app::windowObjects().globeWindow;
        main_->serverChoiceOpen = true;
        pools_ = clusterPools();
        globe_ = new GLsphere(main_.get(), pools_, zone, nullptr);

        CompactListServer& list = *globeWindow_->compactList();
        list.setRows(static_cast<int>(pools_.size()));
        list.clear();
        for (std::size_t i = 0; i < pools_.size(); ++i) {
            auto* cell = new PoolCellView(&list);
            cell->setObjectName("compactList_" + QString::number(i));
            cell->setPool(pools_[i], 399);
            cell->setContext(main_->controller(), main_.get(), -1);
            list.addCell(cell);
            cell->show();
        }
        // Above the pin of a cluster in the middle of the globe.
        list.placeAt(anchor_, {285, 330});
        list.setShown(true);
        resize(globeWindow_->size());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        globeWindow_->render(&painter);
    }

private:
    std::unique_ptr<app::MainWindow> main_;
    QWidget* anchor_ = nullptr;
    QPointer<NoBorder3D> globeWindow_;
    std::vector<zelto::InfoPool> pools_;
    GLsphere* globe_ = nullptr;
};

}  // namespace

void addGlobeShots(ShotList& shots) {
    shots.push_back({"globe_window_compact_list", [] {
                         auto shot = std::make_unique<GlobeWindowShot>();
                         settle();
                         return std::unique_ptr<QWidget>(std::move(shot));
                     }});
}

}  // namespace shots
