// A main window on a scripted engine: the whole GUI core (controller, bars,
// overlay, pages) as the program builds it, with the engine's getters served
// by a RecordedEngine that the test fills. Each test has fresh data folders.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <memory>
#include <ostream>

#include "app/controller/application_controller.h"
#include "app/data_folders/app_paths.h"
#include "app/window/main_window.h"
#include "app/window/window_objects.h"
#include "apps/qt/app-zelto-gui/app/controller/recorded_engine.h"
#include "apps/support/qt_printers.h"
#include "shell/front_of_all.h"
#include "shell/root_menu_bottom.h"
#include "shell/root_menu_top.h"
#include "shell/root_menus.h"
#include "support/scoped_env.h"

namespace zelto_gui_test {

// Texts for some translation keys, as a translation file would give them.
class KeyTexts : public QTranslator {
public:
    explicit KeyTexts(QHash<QString, QString> texts) : texts_(std::move(texts)) {
        QCoreApplication::installTranslator(this);
    }
    ~KeyTexts() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* key, const char*, int) const override {
        return texts_.value(QString::fromUtf8(key));
    }

private:
    QHash<QString, QString> texts_;
};

// What `root` shows: the name, visibility, text and style of each label and
// button under it, one line each. Two equal lists mean nothing changed that a
// user could see in those widgets.
inline QStringList shownTexts(const QWidget& root) {
    QStringList lines;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
        } else {
            continue;
        }
        lines.append(widget->objectName() + (widget->isVisible() ? " shown " : " hidden ") + text +
                     " " + widget->styleSheet());
    }
    return lines;
}

class WindowFixture : public testing::Test {
protected:
    explicit WindowFixture(int threadCount = 0) {
        auto recorded = std::make_unique<RecordedEngine>();
        engine = recorded.get();
        window = std::make_unique<app::MainWindow>(threadCount, app::AppPaths::instance().dataDir(),
                                                   app::AppPaths::instance().tempDir(),
                                                   std::move(recorded));
        // The engine is bound when a test says so, not when a slow start lets
        // the window's own 100-ms bind fire inside some later event loop.
        if (auto* bind = window->findChild<QTimer*>("engineBindTimer")) {
            bind->stop();
        }
    }

    app::ApplicationController& controller() const { return *window->controller(); }
    static app::WindowObjects& objects() { return app::windowObjects(); }
    static FrontOfAll& overlay() { return *objects().overlay; }
    static RootMenuTop& topBar() { return *objects().topBar; }
    static RootMenuBottom& bottomBar() { return *objects().bottomBar; }
    static RootMenus& rootMenu() { return *objects().rootMenu; }
    // What the overlay's action button offers: its text, empty while hidden.
    static QString actionShown() {
        const QPushButton* action = overlay().form().action;
        return action->isHidden() ? QString() : action->text();
    }

    // Binds the engine as the program does 100 ms after the window.
    void bindEngine() { controller().initRefs(); }

    // No network: the connectivity check and the web service are closed
    // loopback ports, refused at once.
    zelto_test::ScopedEnv connectivityHost{"ZELTO_CONNECTIVITY_HOST", "127.0.0.1"};
    zelto_test::ScopedEnv connectivityPort{"ZELTO_CONNECTIVITY_PORT", "1"};
    zelto_test::ScopedEnv webService{"ZELTO_WEB_SERVICE_URL", "https://127.0.0.1:1/ruvoV2"};
    RecordedEngine* engine = nullptr;
    std::unique_ptr<app::MainWindow> window;
};

}  // namespace zelto_gui_test
