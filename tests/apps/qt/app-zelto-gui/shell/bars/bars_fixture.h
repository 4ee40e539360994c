// The bars and the root menu inside a main window on a scripted engine
// (WindowFixture), with a clock the test moves by hand and the override
// cursors the bars push cleared after each test. Form checks build the
// widgets alone and compare them with a table (checkForm).
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "apps/qt/app-zelto-gui/app/controller/window_fixture.h"
#include "apps/support/form_check.h"

namespace zelto_gui_test {

class BarsFixture : public WindowFixture {
protected:
    BarsFixture() {
        topBar().setClock([this] { return now; });
        bottomBar().setClock([this] { return now; });
        // The start-up screen covers the window until the start-up ends.
        overlay().showPanel(OverlayMode::Closed, "test");
    }
    ~BarsFixture() override {
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
    }

    void setTestsActive(bool active) {
        if (!engineBound_) {
            bindEngine();
            engineBound_ = true;
        }
        engine->infoRecord = RecordedEngine::fromJson<zelto::Info>(
            active ? R"({"testsActive":true})" : R"({"testsActive":false})");
    }
    void advance(qint64 ms) { now = now.addMSecs(ms); }

    // Enters an element twice, just under and then exactly 300 ms apart:
    // only the later second entry opens its panel again.
    void checkRepeatedEntries(const std::function<void()>& enter,
                              const std::function<bool()>& isOpen,
                              const std::function<void()>& close) {
        struct Case {
            qint64 gap;
            bool reopens;
        };
        for (const Case& c : {Case{299, false}, Case{300, true}}) {
            SCOPED_TRACE(c.gap);
            advance(5000);
            enter();
            EXPECT_TRUE(isOpen());
            close();
            advance(c.gap);
            enter();
            EXPECT_EQ(isOpen(), c.reopens);
            close();
        }
    }

    template <typename Widget = QWidget>
    static Widget* part(const QWidget& root, const char* name) {
        auto* found = root.findChild<Widget*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QDateTime now{QDate(2024, 5, 1), QTime(12, 0)};

private:
    bool engineBound_ = false;
};

}  // namespace zelto_gui_test
