// Ui::PageHistory: the fixed widget tree of the history page, built in code:
// the column header and the list on the right, the map on the left, the
// delete button with its confirmation panel, the loading cover with its
// loader, progress text and skip button. One public pointer per widget or
// layout, named after its object name, in creation order; the widgets belong
// to the page. The form sets geometry, design fonts (family "Webdings", whose
// point size the page turns into the pixel size of its own faces),
// placeholder texts and stacking; the page does fonts, styles and texts.
#pragma once

class Loader;
class QGVMap;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace Ui {

class PageHistory {
public:
    // Builds the tree under `page` (1000 x 550); names the page "PageHistory"
    // unless it already has a name.
    void setupUi(QWidget* page);

    QWidget* ZONE_title_history = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* ZONE_title_type = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* LOGO_type = nullptr;
    QLabel* TXT_type = nullptr;
    QWidget* ZONE_title_isp = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QFrame* LINE_isp = nullptr;
    QLabel* LOGO_isp = nullptr;
    QLabel* TXT_isp = nullptr;
    QWidget* ZONE_title_date = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QFrame* LINE_date = nullptr;
    QLabel* LOGO_date = nullptr;
    QLabel* TXT_date = nullptr;
    QWidget* ZONE_title_speed = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QFrame* LINE_speed = nullptr;
    QLabel* LOGO_speed = nullptr;
    QLabel* TXT_speed = nullptr;
    QWidget* ZONE_title_latOrScore = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QFrame* LINE_latOrScore = nullptr;
    QLabel* LOGO_latOrScore = nullptr;
    QLabel* TXT_latOrScore = nullptr;
    QWidget* ZONE_title_selected = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QFrame* LINE_selected = nullptr;
    QCheckBox* BOX_selected = nullptr;
    QListWidget* LIST_list_history = nullptr;
    QPushButton* BUTTON_suppr = nullptr;
    QGVMap* MAP_google = nullptr;
    QPushButton* BUTTON_swap_back = nullptr;
    QFrame* ZONE_sure = nullptr;
    QLabel* TXT_sure = nullptr;
    QPushButton* BUTTON_sure_yes = nullptr;
    QPushButton* BUTTON_sure_no = nullptr;
    QLabel* TXT_suppr = nullptr;
    QWidget* ZONE_loading = nullptr;
    Loader* LOADER_history = nullptr;
    QLabel* TXT_loading = nullptr;
    QLabel* TXT_copyright = nullptr;
    QPushButton* BUTTON_skip = nullptr;
};

}  // namespace Ui
