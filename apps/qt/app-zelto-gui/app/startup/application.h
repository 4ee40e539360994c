// app::Application: the program's QApplication. Its notify routes a handful
// of low-level events to the main window before delivering them: the hidden
// key sequence on the main window, the window's focus, the focus of the text
// inputs, the globe's mouse moves, the pointer leaving the window (panels and
// menu close, separate windows re-anchored), mouse presses and pointer
// entries (the hover dispatch). Nothing main-window related happens while
// there is no main window.
#pragma once

#include <QApplication>
#include <functional>

namespace app {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // notify's routing with the delivery passed in (QApplication::notify in
    // the program), so that tests can drive it under their own application.
    // An event without receiver is not delivered; the answer is true after a
    // normal delivery.
    static bool route(QObject* receiver, QEvent* event,
                      const std::function<bool(QObject*, QEvent*)>& deliver);
};

// How many keys of the hidden key sequence were typed in a row.
unsigned hiddenKeyPosition();

}  // namespace app
