// The codes by which the main window shows a page in its content area. The
// test pages' codes are also the test type codes of the results views: the
// result page opens its tabs by them.
#pragma once

namespace app {

enum class PageCode : int {
    None = 0,          // no page: start-up, or the page left for a panel
    LastTestType = 5,  // the page of the test type the settings start with
    Speed = 10,
    Browse = 20,
    Streaming = 30,
    FullResults = 40,  // the full test's summary
    History = 50,
    Account = 60,
    Contact = 70,
    About = 80,
    Settings = 90,
    Results = 100,  // the result page over the test page
};

}  // namespace app
