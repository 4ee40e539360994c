// Ui::HardwareInfos: the fixed widget tree of the device and network panel
// (971 x 200), built in code: the device rows on the left, the network rows
// with an IPv4 and an IPv6 block on the right, all in box layouts. One
// public pointer per named widget and layout; the widgets belong to the
// panel. The form sets sizes, layout stretches, design fonts (family
// "Webdings", whose point size the panel turns into its faces' pixel size)
// and placeholder texts; the panel does styles, faces and texts.
#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace Ui {

class HardwareInfos {
public:
    // Builds the tree under `panel`; names it "HardwareInfos" unless it
    // already has a name.
    void setupUi(QWidget* panel);

    QFrame* ZONE_hardwareInfos_border = nullptr;
    QFrame* ZONE_hardware_infos = nullptr;
    QVBoxLayout* VL_hard = nullptr;
    QWidget* ZONE_hardTitle = nullptr;
    QHBoxLayout* HL_hard_title = nullptr;
    QLabel* TXT_hardTitle = nullptr;
    QWidget* ZONE_hard_0 = nullptr;
    QHBoxLayout* HL_hard_0 = nullptr;
    QLabel* TITLE_hard_0 = nullptr;
    QLabel* LOGO_hard_0 = nullptr;
    QLabel* TXT_hard_0 = nullptr;
    QWidget* ZONE_hard_1 = nullptr;
    QHBoxLayout* HL_hard_1 = nullptr;
    QLabel* TITLE_hard_1 = nullptr;
    QLabel* TXT_hard_1 = nullptr;
    QWidget* ZONE_hard_2 = nullptr;
    QHBoxLayout* HL_hard_2 = nullptr;
    QLabel* TITLE_hard_2 = nullptr;
    QLabel* TXT_hard_2 = nullptr;
    QWidget* ZONE_hard_3 = nullptr;
    QHBoxLayout* HL_hard_3 = nullptr;
    QLabel* TITLE_hard_3 = nullptr;
    QLabel* TXT_hard_3 = nullptr;
    QWidget* ZONE_hard_4 = nullptr;
    QHBoxLayout* HL_hard_4 = nullptr;
    QLabel* TITLE_hard_4 = nullptr;
    QLabel* TXT_hard_4 = nullptr;
    QWidget* ZONE_hard_5 = nullptr;
    QHBoxLayout* HL_hard_5 = nullptr;
    QLabel* TITLE_hard_5 = nullptr;
    QLabel* TXT_hard_5 = nullptr;
    QWidget* ZONE_hard_6 = nullptr;
    QHBoxLayout* HL_hard_6 = nullptr;
    QLabel* TITLE_hard_6 = nullptr;
    QLabel* TXT_hard_6 = nullptr;

    QFrame* ZONE_network_infos = nullptr;
    QVBoxLayout* VL_net = nullptr;
    QWidget* ZONE_netTitle = nullptr;
    QHBoxLayout* HL_net_title = nullptr;
    QLabel* TXT_netTitle = nullptr;
    QWidget* ZONE_net_type = nullptr;
    QHBoxLayout* HL_net_0 = nullptr;
    QLabel* TITLE_net_type = nullptr;
    QLabel* LOGO_net_type = nullptr;
    QLabel* TXT_net_type = nullptr;
    QWidget* ZONE_net_interface = nullptr;
    QHBoxLayout* HL_net_1 = nullptr;
    QLabel* TITLE_net_interface = nullptr;
    QLabel* TXT_net_interface = nullptr;

    QWidget* ZONE_net_ipv4 = nullptr;
    QHBoxLayout* HL_net_ipv4 = nullptr;
    QWidget* ZONE_net_ipv4_title = nullptr;
    QHBoxLayout* HL_net_ipv4_title = nullptr;
    QLabel* LOGO_ipv4 = nullptr;
    QFrame* LINE_ipv4_title = nullptr;
    QWidget* ZONE_net_ipv4_left = nullptr;
    QVBoxLayout* VL_net_ipv4_left = nullptr;
    QWidget* ZONE_net_ipv4_isp = nullptr;
    QHBoxLayout* HL_net_ipv4_isp = nullptr;
    QLabel* TITLE_net_ipv4_isp = nullptr;
    QWidget* ZONE_net_ipv4_isp_details = nullptr;
    QHBoxLayout* HL_net_ipv4_isp_details = nullptr;
    QWidget* ZONE_net_ipv4_isp_flag = nullptr;
    QVBoxLayout* VL_net_ipv4_isp_flag = nullptr;
    QLabel* FLAG_net_ipv4_isp = nullptr;
    QLabel* TXT_net_ipv4_isp = nullptr;
    QWidget* ZONE_net_ipv4_asn = nullptr;
    QHBoxLayout* HL_net_ipv4_asn = nullptr;
    QLabel* TITLE_net_ipv4_asn = nullptr;
    QLabel* TXT_net_ipv4_asn = nullptr;
    QWidget* ZONE_net_ipv4_reverse = nullptr;
    QHBoxLayout* HL_net_ipv4_reverse = nullptr;
    QLabel* TITLE_net_ipv4_reverse = nullptr;
    QLabel* TXT_net_ipv4_reverse = nullptr;
    QWidget* ZONE_net_ipv4_right = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* ZONE_net_ipv4_local = nullptr;
    QHBoxLayout* HL_net_7 = nullptr;
    QLabel* TITLE_net_ipv4_local = nullptr;
    QLabel* TXT_net_ipv4_local = nullptr;
    QWidget* ZONE_net_ipv4_gateway = nullptr;
    QHBoxLayout* HL_net_ipv4_right = nullptr;
    QLabel* TITLE_net_ipv4_gateway = nullptr;
    QLabel* TXT_net_ipv4_gateway = nullptr;
    QWidget* ZONE_net_ipv4_ip = nullptr;
    QHBoxLayout* HL_net_4 = nullptr;
    QLabel* TITLE_net_ipv4_ip = nullptr;
    QLabel* TXT_net_ipv4_ip = nullptr;

    QWidget* ZONE_net_ipv6 = nullptr;
    QHBoxLayout* HL_net_ipv6 = nullptr;
    QWidget* ZONE_net_ipv6_title = nullptr;
    QHBoxLayout* HL_net_ipv6_title = nullptr;
    QLabel* LOGO_ipv6 = nullptr;
    QFrame* LINE_ipv6_title = nullptr;
    QWidget* ZONE_net_ipv6_details = nullptr;
    QVBoxLayout* VL_net_ipv4_left_2 = nullptr;
    QWidget* ZONE_net_ipv6_isp = nullptr;
    QHBoxLayout* HL_net_ipv6_isp = nullptr;
    QLabel* TITLE_net_ipv6_isp = nullptr;
    QWidget* ZONE_net_ipv6_isp_details = nullptr;
    QHBoxLayout* HL_net_ipv4_isp_details_2 = nullptr;
    QWidget* ZONE_net_ipv6_isp_flag = nullptr;
    QVBoxLayout* VL_net_ipv4_isp_flag_2 = nullptr;
    QLabel* FLAG_net_ipv6_isp = nullptr;
    QLabel* TXT_net_ipv6_isp = nullptr;
    QWidget* ZONE_net_ipv6_asn = nullptr;
    QHBoxLayout* HL_net_ipv6_asn = nullptr;
    QLabel* TITLE_net_ipv6_asn = nullptr;
    QLabel* TXT_net_ipv6_asn = nullptr;
    QWidget* ZONE_net_ipv6_public = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* TITLE_net_ipv6_public = nullptr;
    QLabel* TXT_net_ipv6_public = nullptr;
};

}  // namespace Ui
