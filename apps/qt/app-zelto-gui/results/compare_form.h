// Ui::Compare: the fixed widget tree of the comparison view, built in code.
// Two blocks side by side (national on the left, local on the right), each
// with a title, a description, five rows of a bar with a value and a name
// above it, and a record line with its medal; a score line above them, two
// background pictures and a central message label over everything. One
// public pointer per widget, named after its object name, in creation order;
// the widgets belong to the view. The form sets geometry, design fonts
// (family "Webdings", whose point size the view turns into the pixel size
// of its own faces), placeholder texts and stacking.
#pragma once

#include <array>

class ProgressBar;
class QLabel;
class QWidget;
class SVG;

namespace Ui {

class Compare {
public:
    // One row of a block: a bar with the value and the name above it.
    struct Row {
        QWidget* zone = nullptr;
        ProgressBar* bar = nullptr;
        QLabel* value = nullptr;
        QLabel* name = nullptr;
    };

    // Builds the tree under `view` (664 x 388); names the view "Compare"
    // unless it already has a name.
    void setupUi(QWidget* view);

    // The five rows of the national and of the local block, top to bottom.
    std::array<Row, 5> natRows() const;
    std::array<Row, 5> locRows() const;

    SVG* GRAPH_ZWRT = nullptr;
    QWidget* ZONE_nat = nullptr;
    QLabel* TXT_nat_desc = nullptr;
    QLabel* TXT_nat_title = nullptr;
    QWidget* ZONE_nat_0 = nullptr;
    ProgressBar* BAR_nat_0 = nullptr;
    QLabel* TXT_nat_val_0 = nullptr;
    QLabel* TXT_nat_name_0 = nullptr;
    QWidget* ZONE_nat_1 = nullptr;
    ProgressBar* BAR_nat_1 = nullptr;
    QLabel* TXT_nat_val_1 = nullptr;
    QLabel* TXT_nat_name_1 = nullptr;
    QWidget* ZONE_nat_2 = nullptr;
    ProgressBar* BAR_nat_2 = nullptr;
    QLabel* TXT_nat_val_2 = nullptr;
    QLabel* TXT_nat_name_2 = nullptr;
    QWidget* ZONE_nat_3 = nullptr;
    ProgressBar* BAR_nat_3 = nullptr;
    QLabel* TXT_nat_val_3 = nullptr;
    QLabel* TXT_nat_name_3 = nullptr;
    QWidget* ZONE_nat_4 = nullptr;
    ProgressBar* BAR_nat_4 = nullptr;
    QLabel* TXT_nat_val_4 = nullptr;
    QLabel* TXT_nat_name_4 = nullptr;
    QLabel* TXT_nat_record = nullptr;
    QLabel* LOGO_nat = nullptr;
    QWidget* ZONE_loc = nullptr;
    QLabel* TXT_loc_desc = nullptr;
    QLabel* TXT_loc_title = nullptr;
    QWidget* ZONE_loc_0 = nullptr;
    ProgressBar* BAR_loc_0 = nullptr;
    QLabel* TXT_loc_val_0 = nullptr;
    QLabel* TXT_loc_name_0 = nullptr;
    QWidget* ZONE_loc_1 = nullptr;
    ProgressBar* BAR_loc_1 = nullptr;
    QLabel* TXT_loc_val_1 = nullptr;
    QLabel* TXT_loc_name_1 = nullptr;
    QWidget* ZONE_loc_2 = nullptr;
    ProgressBar* BAR_loc_2 = nullptr;
    QLabel* TXT_loc_val_2 = nullptr;
    QLabel* TXT_loc_name_2 = nullptr;
    QWidget* ZONE_loc_3 = nullptr;
    ProgressBar* BAR_loc_3 = nullptr;
    QLabel* TXT_loc_val_3 = nullptr;
    QLabel* TXT_loc_name_3 = nullptr;
    QWidget* ZONE_loc_4 = nullptr;
    ProgressBar* BAR_loc_4 = nullptr;
    QLabel* TXT_loc_val_4 = nullptr;
    QLabel* TXT_loc_name_4 = nullptr;
    QLabel* TXT_loc_record = nullptr;
    QLabel* LOGO_loc = nullptr;
    QLabel* TXT_desc_stats = nullptr;
    QLabel* TXT_score_full = nullptr;
    SVG* GRAPH_ZWRB = nullptr;
    QLabel* TXT_results_info = nullptr;
};

}  // namespace Ui
