// The hover-sensitive button: what it reports to its target, in which order
// against its own click, and that it reports only to a mouse-aware widget.
#include "shell/hover_sensitive_button.h"

#include <gtest/gtest.h>

#include <QHoverEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <memory>

#include "apps/support/qt_printers.h"
#include "shell/widget_with_mouse.h"

namespace {

// Writes down every report, and the buttons' clicks, in order.
class RecordingPanel : public QWidgetWithMouse {
public:
    // The list is borrowed, not owned, and must outlive the panel. Panels given the same list
    // write into one sequence, so a test can compare the order of their entries.
    explicit RecordingPanel(QStringList* calls) : calls_(calls) {}
    void mouseEnter(QString name) override { calls_->append("enter:" + name); }
    void mouseLeave(QString name) override { calls_->append("leave:" + name); }
    void mouseClick(QString name) override { calls_->append("click:" + name); }

private:
    QStringList* calls_;
};

// A failing case is traced by its number here, from 0 for Enter to 4 for RightRelease.
enum class Action { Enter, Leave, Click, SpaceKey, RightRelease };

// Each event is delivered before this returns, so a test can read the recorded calls right after
// it without running an event loop.
void act(QHoverSensitiveButton& button, Action action) {
    const QPointF inside(5, 5);
    switch (action) {
        case Action::Enter:
        case Action::Leave: {
            // The hover event is built by hand and sent straight to the button, so no window has
            // to be shown and no real pointer moved. The old position (-1, -1) lies outside the
            // button.
            QHoverEvent event(action == Action::Enter ? QEvent::HoverEnter : QEvent::HoverLeave,
                              inside, button.mapToGlobal(inside), QPointF(-1, -1));
            QCoreApplication::sendEvent(&button, &event);
            break;
        }
        case Action::Click:
            QTest::mouseClick(&button, Qt::LeftButton, {}, inside.toPoint());
            break;
        case Action::SpaceKey:
            QTest::keyClick(&button, Qt::Key_Space);
            break;
        case Action::RightRelease:
            // A release with no press before it: the button emits no clicked signal, so whatever
            // is recorded comes from the release alone.
            QTest::mouseRelease(&button, Qt::RightButton, {}, inside.toPoint());
            break;
    }
}

class HoverButtonTest : public testing::Test {
protected:
    // A button in `parent`, its clicks written down with the reports.
    QHoverSensitiveButton* buttonIn(QWidget* parent) {
        auto* button = new QHoverSensitiveButton(parent);
        button->resize(20, 20);
        // The lambda writes to the fixture's list, so the button must not outlive the fixture. Its
        // parent, a local of the test body, deletes it in time.
        QObject::connect(button, &QPushButton::clicked, [this] { calls.append("clicked"); });
        return button;
    }

    QStringList calls;
};

TEST_F(HoverButtonTest, EveryReportCarriesTheButtonsNameAndPrecedesTheClick) {
    struct Case {
        Action action;
        QStringList expected;
    };
    const Case cases[] = {
        {Action::Enter, {"enter:BUTTON_result_share"}},
        {Action::Leave, {"leave:BUTTON_result_share"}},
        {Action::Click, {"click:BUTTON_result_share", "clicked"}},
        {Action::SpaceKey, {"clicked"}},  // only a mouse release reports a click
        {Action::RightRelease, {"click:BUTTON_result_share"}},
    };
    RecordingPanel page(&calls);
    QHoverSensitiveButton* button = buttonIn(&page);
    button->setHoverTarget(&page, "BUTTON_result_share");
    // One button serves all cases in turn, so the list is emptied before each action.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        calls.clear();
        act(*button, c.action);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(HoverButtonTest, TheParentIsTheTargetWithAnEmptyNameUntilReplaced) {
    RecordingPanel cell(&calls);
    QHoverSensitiveButton* button = buttonIn(&cell);
    act(*button, Action::Enter);
    EXPECT_EQ(calls, QStringList{"enter:"});

    // Both new targets share this list, so a report still reaching the replaced one would add
    // "leave:first" and fail the comparison.
    QStringList otherCalls;
    RecordingPanel first(&otherCalls);
    RecordingPanel last(&otherCalls);
    button->setHoverTarget(&first, "first");
    button->setHoverTarget(&last, "last");
    act(*button, Action::Leave);
    EXPECT_EQ(otherCalls, QStringList{"leave:last"});
}

TEST_F(HoverButtonTest, ATargetThatIsNotMouseAwareHearsNothing) {
    QWidget tabBar;
    QHoverSensitiveButton* button = buttonIn(&tabBar);
    for (Action action : {Action::Enter, Action::Click, Action::Leave})
        act(*button, action);
    EXPECT_EQ(calls, QStringList{"clicked"}) << "the button itself still works";

    // Given its target later, it reports; once the target is gone, it stops.
    calls.clear();
    // The panel is not the button's parent, so destroying it leaves the button alive to receive
    // the last Leave, which must add no entry.
    auto page = std::make_unique<RecordingPanel>(&calls);
    button->setHoverTarget(page.get(), "BUTTON_result_score");
    act(*button, Action::Enter);
    page.reset();
    act(*button, Action::Leave);
    EXPECT_EQ(calls, QStringList{"enter:BUTTON_result_score"});
}

}  // namespace
