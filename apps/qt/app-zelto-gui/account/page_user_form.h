// Ui_PageUser: the fixed widget tree of the user page, built in code. One
// public pointer per widget, named after its object name; the widgets belong
// to the page. The form sets geometry, design fonts (family "Webdings", whose
// point size the page turns into the pixel size of its own faces),
// placeholder texts, the two glyphs and stacking; the page does fonts,
// styles, texts and connections.
#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

class Ui_PageUser {
public:
    // Builds the tree under `page` (1000 x 550); names it "PageUser" unless it
    // already has a name.
    void setupUi(QWidget* page);

    QFrame* ZONE_main = nullptr;
    QWidget* ZONE_device = nullptr;
    QLabel* TXT_title_count_tests = nullptr;
    QLabel* TXT_title_device = nullptr;
    QLabel* TXT_title_tests_full = nullptr;
    QLabel* TXT_title_tests_speed = nullptr;
    QLabel* TXT_title_tests_browse = nullptr;
    QLabel* TXT_title_tests_stream = nullptr;
    QFrame* LINE_device = nullptr;
    QLabel* TXT_count_tests = nullptr;
    QLabel* TXT_count_tests_stream = nullptr;
    QLabel* TXT_count_tests_speed = nullptr;
    QLabel* TXT_count_tests_full = nullptr;
    QLabel* TXT_count_tests_browse = nullptr;
    QWidget* ZONE_data = nullptr;
    QLabel* TXT_title_data = nullptr;
    QLabel* TXT_title_informed = nullptr;
    QLabel* TXT_title_fuseau = nullptr;
    QLabel* TXT_title_email = nullptr;
    QLabel* TXT_fuseau = nullptr;
    QLabel* TXT_informed = nullptr;
    QLabel* TXT_email = nullptr;
    QWidget* ZONE_trick = nullptr;
    QFrame* LINE_trick_bottom = nullptr;
    QLabel* TXT_title_trick = nullptr;
    QFrame* LINE_trick_top = nullptr;
    QLabel* TXT_trick = nullptr;
    QLabel* LOGO_light = nullptr;
    QPushButton* BUTTON_synchronize = nullptr;
    QLabel* TXT_name = nullptr;
    QLabel* LOGO_me = nullptr;
    QLabel* TXT_count_tests_global_html = nullptr;
    QWidget* ZONE_background = nullptr;
};
