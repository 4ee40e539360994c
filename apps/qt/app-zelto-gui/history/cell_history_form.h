// Ui::CellHistory: the fixed widget tree of one history entry, built in code:
// the summary row (connection type, provider, date, main figure, latency or
// score, check box), and under it the details: the strip of five result
// blocks, the page table of a browsing result, the stream table of a
// streaming result, the network and location zones; the open button over the
// summary row and the separator line on top. One public pointer per widget
// or layout, named after its object name, in creation order. The form sets
// geometry, design fonts, placeholder texts and stacking; CellHistory fills
// and styles it.
#pragma once

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SVG;

namespace Ui {

class CellHistory {
public:
    // Rows of the detail tables, numbered from 1.
    static constexpr int browseRows = 5;
    static constexpr int streamRows = 3;

    // Builds the tree under `cell` (615 x 238); names it "CellHistory" unless
    // it already has a name.
    void setupUi(QWidget* cell);
    // The 34 detail-table labels show the placeholder of the context
    // "CellHistory".
    void retranslateUi(QWidget* cell);

    // Summary row.
    QWidget* ZONE_history = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* ZONE_type = nullptr;
    QHBoxLayout* horizontalLayout_8 = nullptr;
    QLabel* LOGO_typeCellHistory = nullptr;
    QLabel* TXT_type = nullptr;
    QWidget* ZONE_isp = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QFrame* LINE_isp = nullptr;
    QLabel* TXT_isp = nullptr;
    QWidget* ZONE_date = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QFrame* LINE_date = nullptr;
    QLabel* TXT_date = nullptr;
    QWidget* ZONE_down = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QFrame* LINE_down = nullptr;
    QLabel* TXT_res = nullptr;
    QWidget* ZONE_latOrScore = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QFrame* LINE_latOrScore = nullptr;
    QLabel* TXT_latOrScore = nullptr;
    QWidget* ZONE_selected = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QFrame* LINE_selected = nullptr;
    QCheckBox* BOX_selected = nullptr;

    // Details and the speed blocks of the result strip.
    QWidget* ZONE_details = nullptr;
    QWidget* ZONE_full = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QWidget* ZONE_resDown = nullptr;
    SVG* BACK_full_down = nullptr;
    QLabel* LOGO_full_down = nullptr;
    QLabel* TXT_title_full_down = nullptr;
    QLabel* TXT_title_full_down_peak = nullptr;
    QLabel* TXT_value_full_down_peak = nullptr;
    QLabel* TXT_title_full_down_avg = nullptr;
    QLabel* TXT_value_full_down_avg = nullptr;
    QWidget* ZONE_resUp = nullptr;
    SVG* BACK_full_up = nullptr;
    QLabel* LOGO_full_up = nullptr;
    QLabel* TXT_title_full_up = nullptr;
    QLabel* TXT_title_full_up_peak = nullptr;
    QLabel* TXT_value_full_up_peak = nullptr;
    QLabel* TXT_title_full_up_avg = nullptr;
    QLabel* TXT_value_full_up_avg = nullptr;
    QWidget* ZONE_resLat = nullptr;
    SVG* BACK_full_lat = nullptr;
    QLabel* LOGO_full_lat = nullptr;
    QLabel* TXT_title_full_lat = nullptr;
    QLabel* TXT_title_full_lat_peak = nullptr;
    QLabel* TXT_value_full_lat_peak = nullptr;
    QLabel* TXT_title_full_lat_avg = nullptr;
    QLabel* TXT_value_full_lat_avg = nullptr;
    QLabel* TXT_title_full_lat_gig = nullptr;
    QLabel* TXT_value_full_lat_gig = nullptr;

    // Browse and stream blocks.
    QWidget* ZONE_resBrowse = nullptr;
    QLabel* TXT_title_full_browse = nullptr;
    SVG* BACK_full_browse = nullptr;
    QLabel* TXT_value_full_browse = nullptr;
    QLabel* TXT_explain_full_browse = nullptr;
    QLabel* LOGO_full_browse = nullptr;
    QWidget* ZONE_resStream = nullptr;
    QLabel* LOGO_full_stream = nullptr;
    SVG* BACK_full_stream = nullptr;
    QLabel* TXT_title_full_stream = nullptr;
    QLabel* TXT_value_full_stream = nullptr;
    QLabel* TXT_explain_full_stream = nullptr;

    // Browse detail table.
    QFrame* ZONE_browseDetails = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* ZONE_title_browseDetails = nullptr;
    QHBoxLayout* horizontalLayout_9 = nullptr;
    QLabel* TXT_title_browseDetails_url = nullptr;
    QLabel* TXT_title_browseDetails_time = nullptr;
    QLabel* TXT_title_browseDetails_perf = nullptr;
    QWidget* ZONE_browseDetails_1 = nullptr;
    QHBoxLayout* horizontalLayout_11 = nullptr;
    QLabel* TXT_browse_url_1 = nullptr;
    QLabel* TXT_browse_time_1 = nullptr;
    QLabel* TXT_browse_perf_1 = nullptr;
    QWidget* ZONE_browseDetails_2 = nullptr;
    QHBoxLayout* horizontalLayout_12 = nullptr;
    QLabel* TXT_browse_url_2 = nullptr;
    QLabel* TXT_browse_time_2 = nullptr;
    QLabel* TXT_browse_perf_2 = nullptr;
    QWidget* ZONE_browseDetails_3 = nullptr;
    QHBoxLayout* horizontalLayout_14 = nullptr;
    QLabel* TXT_browse_url_3 = nullptr;
    QLabel* TXT_browse_time_3 = nullptr;
    QLabel* TXT_browse_perf_3 = nullptr;
    QWidget* ZONE_browseDetails_4 = nullptr;
    QHBoxLayout* horizontalLayout_15 = nullptr;
    QLabel* TXT_browse_url_4 = nullptr;
    QLabel* TXT_browse_time_4 = nullptr;
    QLabel* TXT_browse_perf_4 = nullptr;
    QWidget* ZONE_browseDetails_5 = nullptr;
    QHBoxLayout* horizontalLayout_16 = nullptr;
    QLabel* TXT_browse_url_5 = nullptr;
    QLabel* TXT_browse_time_5 = nullptr;
    QLabel* TXT_browse_perf_5 = nullptr;

    // Stream detail table.
    QFrame* ZONE_streamDetails = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QWidget* ZONE_title_streamDetails = nullptr;
    QHBoxLayout* horizontalLayout_10 = nullptr;
    QLabel* TXT_title_streamDetails_quality = nullptr;
    QLabel* TXT_title_streamDetails_initial = nullptr;
    QLabel* TXT_title_streamDetails_buff = nullptr;
    QLabel* TXT_title_streamDetails_perf = nullptr;
    QWidget* ZONE_streamDetails_1 = nullptr;
    QHBoxLayout* horizontalLayout_13 = nullptr;
    QLabel* TXT_stream_quality_1 = nullptr;
    QLabel* TXT_stream_initial_1 = nullptr;
    QLabel* TXT_stream_buff_1 = nullptr;
    QLabel* TXT_stream_perf_1 = nullptr;
    QWidget* ZONE_streamDetails_2 = nullptr;
    QHBoxLayout* horizontalLayout_17 = nullptr;
    QLabel* TXT_stream_quality_2 = nullptr;
    QLabel* TXT_stream_initial_2 = nullptr;
    QLabel* TXT_stream_buff_2 = nullptr;
    QLabel* TXT_stream_perf_2 = nullptr;
    QWidget* ZONE_streamDetails_3 = nullptr;
    QHBoxLayout* horizontalLayout_18 = nullptr;
    QLabel* TXT_stream_quality_3 = nullptr;
    QLabel* TXT_stream_initial_3 = nullptr;
    QLabel* TXT_stream_buff_3 = nullptr;
    QLabel* TXT_stream_perf_3 = nullptr;

    // Network and location zones.
    QWidget* ZONE_network = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* ZONE_server = nullptr;
    QHBoxLayout* horizontalLayout_19 = nullptr;
    QLabel* TXT_title_server = nullptr;
    QLabel* TXT_server = nullptr;
    QWidget* ZONE_isp_2 = nullptr;
    QHBoxLayout* horizontalLayout_20 = nullptr;
    QLabel* TXT_title_isp = nullptr;
    QLabel* TXT_isp_bis = nullptr;
    QWidget* ZONE_techno = nullptr;
    QHBoxLayout* horizontalLayout_21 = nullptr;
    QLabel* TXT_title_techno = nullptr;
    QLabel* TXT_techno = nullptr;
    QWidget* ZONE_geo = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QWidget* ZONE_addr = nullptr;
    QHBoxLayout* horizontalLayout_22 = nullptr;
    QLabel* TXT_title_address = nullptr;
    QLabel* TXT_address = nullptr;
    QWidget* ZONE_coos = nullptr;
    QHBoxLayout* horizontalLayout_23 = nullptr;
    QLabel* TXT_title_coos = nullptr;
    QLabel* TXT_coos = nullptr;

    QPushButton* BUTTON_history_open = nullptr;
    QFrame* LINE_cellHistory = nullptr;

private:
    void setupSummaryRow(QWidget* cell);
    void setupSpeedBlocks();
    void setupRateBlocks();
    void setupBrowseTable();
    void setupStreamTable();
    void setupNetworkAndPlace();
};

}  // namespace Ui
