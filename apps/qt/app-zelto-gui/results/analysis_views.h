// The analyses the result page's analyse tab opens: AnalSpeed (speed and
// full tests; it reads the engine's last result itself), AnalBrowse and
// AnalStream (handed the result's part and the part's disabled flag). For
// now they keep what the page hands them; the views themselves come with the
// analysis work.
#pragma once

#include <QWidget>

#include "engine/api/test/test_browse.h"
#include "engine/api/test/test_stream.h"
#include "shell/call_record.h"

namespace app {
class MainWindow;
}

class AnalSpeed : public QWidget {
    Q_OBJECT

public:
    AnalSpeed(QWidget* parent, app::MainWindow* mainWindow);
    void fill();

    CallRecord record;
};

class AnalBrowse : public QWidget {
    Q_OBJECT

public:
    AnalBrowse(QWidget* parent, app::MainWindow* mainWindow);
    void setBrowse(const zelto::TestBrowse& browse, bool disabled);

    CallRecord record;
};

class AnalStream : public QWidget {
    Q_OBJECT

public:
    AnalStream(QWidget* parent, app::MainWindow* mainWindow);
    void setStream(const zelto::TestStream& stream, bool disabled);

    CallRecord record;
};
