// Ui::PageServersList: the fixed widget tree of the server choice page, built
// in code. One public pointer per widget, named after its object name; the
// widgets belong to the page. The form sets geometry, design fonts (family
// "Webdings", whose point size the page turns into the pixel size of its own
// faces), placeholder texts and stacking; the page does the styling, texts
// and connections.
#pragma once

#include <array>

class PoolCellView;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace Ui {

class PageServersList {
public:
    // Builds the tree under `page` (1000 x 550); names the page
    // "PageServersList" unless it already has a name.
    void setupUi(QWidget* page);

    QWidget* ZONE_background = nullptr;
    QWidget* ZONE_filter = nullptr;
    QFrame* ZONE_filter_background = nullptr;
    QLineEdit* EDIT_filter = nullptr;
    QLabel* TXT_filter_title = nullptr;
    QLabel* TXT_filter_loading = nullptr;
    ::PoolCellView* CELL_auto = nullptr;
    QListWidget* LIST_servers = nullptr;
    QWidget* ZONE_loading = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* TXT_loading = nullptr;
    QFrame* FRAME_legend = nullptr;
    QWidget* ZONE_legend = nullptr;
    QGridLayout* gridLayout = nullptr;
    // Index N: the automatic choice, then the kinds os, ps, cs, ios, ips.
    std::array<QWidget*, 6> legend{};
    std::array<QLabel*, 6> PICT_legendServer{};
    std::array<QLabel*, 6> TXT_legendServer{};
    // The anchor of the globe window.
    QWidget* ZONE_popup = nullptr;
    QLabel* PICT_3DView = nullptr;
    // Never shown: the server choice has no map.
    QWidget* MAP_google = nullptr;
    QLabel* TXT_copyright = nullptr;
    QFrame* ZONE_desc = nullptr;
    QLabel* TXT_desc_title = nullptr;
    QLabel* TXT_desc_subTitle = nullptr;
    QLabel* TXT_desc_FAI = nullptr;
    QPushButton* BUTTON_FAI = nullptr;
    QWidget* ZONE_compactList = nullptr;
};

}  // namespace Ui
