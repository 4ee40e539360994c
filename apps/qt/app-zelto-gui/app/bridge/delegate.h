// Delegate: the program's side of the engine's host callbacks. Every event
// goes to the application controller, on the GUI thread (the engine runs on
// the Qt loop); view requests get containers over the controller's browse and
// stream views. The main window owns it; the engine must have stopped before
// it goes.
#pragma once

#include <QObject>

#include "engine/api/engine/delegate.h"

Q_DECLARE_INTERFACE(zelto::Delegate, "ZeltoDelegate")

namespace app {

class ApplicationController;

class Delegate : public QObject, public zelto::Delegate {
    Q_OBJECT
    Q_INTERFACES(zelto::Delegate)

public:
    explicit Delegate(ApplicationController* controller);
    ~Delegate() override;

    // Over the controller's browse view: the requested size, a zero width
    // taken as 1280 and a zero height as 720.
    zelto::ViewContainer* createBrowseViewContainer(unsigned width, unsigned height) override;
    // Over the controller's stream view at its current size, whatever was
    // requested.
    zelto::ViewContainer* createStreamViewContainer(unsigned width, unsigned height) override;
    // Never throws: the engine ends the process on an exception.
    void onEvent(zelto::EventType code) override;

private:
    ApplicationController* controller_;
};

}  // namespace app
